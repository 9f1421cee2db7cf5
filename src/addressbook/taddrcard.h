#pragma once

#include "contactfieldlist.h"

#include <QTabWidget>

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TFieldBinder;
class TGnTbl;

// The card of the current contact: main data, personal and home, office, and
// a read-only overview. Every box is bound to a field of the contact table; a
// box whose field the table lacks is disabled. Labels show the captions of the
// user's field list.
class TAddrCard : public QTabWidget
{
    Q_OBJECT

public:
    TAddrCard(TGnTbl *contacts, const ContactFieldList &fields, QWidget *parent = nullptr);

    [[nodiscard]] TFieldBinder *binder() const { return m_binder; }
    [[nodiscard]] QLineEdit *nameBox() const { return m_name; }
    [[nodiscard]] QLabel *photo() const { return m_photo; }
    [[nodiscard]] QComboBox *relationBox() const { return m_relation; }
    [[nodiscard]] QComboBox *groupBox() const { return m_group; }
    [[nodiscard]] QComboBox *dutyBox() const { return m_duty; }
    // Fills the overview page from the current contact.
    void showOverview();
    // Labels the boxes with the captions of another field list (another language's).
    void setFieldList(const ContactFieldList &fields);

signals:
    // The picture was double-clicked.
    void photoRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *page(const char *name);
    QLineEdit *edit(QFormLayout *form, const QString &field, const char *name);
    struct Box
    {
        const char16_t *field;
        const char *name;
    };
    void edits(QFormLayout *form, std::initializer_list<Box> boxes);
    // `numbered`: typing "1", "2" ... chooses that entry.
    QComboBox *choice(QFormLayout *form, const QString &field, const char *name, int presets, bool numbered = false);
    void addRow(QFormLayout *form, const QString &field, QWidget *box);
    void buildMain();
    void buildPersonal();
    void buildOffice();
    void buildOverview();

    TGnTbl *m_contacts;
    ContactFieldList m_fields;
    TFieldBinder *m_binder;
    QLineEdit *m_name = nullptr;
    QLabel *m_photo = nullptr;
    QComboBox *m_relation = nullptr;
    QComboBox *m_group = nullptr;
    QComboBox *m_duty = nullptr;
    QPlainTextEdit *m_overview[4] = {};
    QList<std::pair<QLabel *, QString>> m_labels; // and the field each names
};
