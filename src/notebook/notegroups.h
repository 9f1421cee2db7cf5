#pragma once

#include <QList>
#include <QString>

class Tdm;

// A notebook as the window lists it.
struct NoteGroup
{
    int grpNo = 0;
    QString name;
    int count = 0; // notes in it

    // The list's caption: name followed by the count in brackets.
    [[nodiscard]] QString caption() const;
};

// The notebooks (rows of `NoteGrp`) and the notes' ties to them. Notes are
// keyed by the notebook's `GrpNo`, so removing or reordering notebooks never
// moves a note into another one.
class NoteGroups
{
public:
    explicit NoteGroups(Tdm &data);

    // Opens `NoteGrp` and `NoteBook` (every row visible), gives an empty list
    // the three default notebooks, and ties notes that only know their
    // notebook's former position in the list (`Group`) to that notebook's
    // number, once. False when a table could not be opened.
    bool open();

    // The notebooks in the order of their numbers, with their note counts.
    [[nodiscard]] QList<NoteGroup> list() const;
    [[nodiscard]] int noteCount(int grpNo) const;
    // Adds a notebook numbered one above the highest; its number.
    int add(const QString &name);
    // Removes an empty notebook; a notebook that holds notes stays (false).
    bool remove(int grpNo);

private:
    void addDefaults();
    bool adoptPositions();

    Tdm &m_data;
};
