#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class Tdm;

// Picks contacts of the address book by relation group. For the task editor the
// chosen names are added to the text the picker was given, each followed by ";";
// for a message, only contacts with a mail address are offered and their
// addresses are added to the recipients' text. Unticking removes nothing.
class TTaskContactFrm : public QDialog
{
    Q_OBJECT

public:
    enum class Case { Editor, Compose };

    TTaskContactFrm(Tdm &data, const QString &contacters, QWidget *parent = nullptr, Case use = Case::Editor);

    // The text with the ticked names (or their addresses) added; valid after OK.
    [[nodiscard]] QString contacters() const { return m_text; }

    void accept() override;

private:
    void showGroup(int row);
    void tickAll(Qt::CheckState (*state)(Qt::CheckState));

    Tdm &m_data;
    Case m_case;
    QString m_text;
    QListWidget *m_groups;
    QListWidget *m_names;
    QLabel *m_empty;
};
