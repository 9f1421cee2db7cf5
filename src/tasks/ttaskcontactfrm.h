#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class Tdm;

// Picks contacts of the address book by relation group. The chosen names are added
// to the text the picker was given, each followed by ";"; unticking removes none.
class TTaskContactFrm : public QDialog
{
    Q_OBJECT

public:
    TTaskContactFrm(Tdm &data, const QString &contacters, QWidget *parent = nullptr);

    // The text with the ticked names added; valid after OK.
    [[nodiscard]] QString contacters() const { return m_text; }

    void accept() override;

private:
    void showGroup(int row);
    void tickAll(Qt::CheckState (*state)(Qt::CheckState));

    Tdm &m_data;
    QString m_text;
    QListWidget *m_groups;
    QListWidget *m_names;
    QLabel *m_empty;
};
