#pragma once

#include <QObject>
#include <QStringList>

class QWidget;

// Keeps chosen properties of a window's components in "Orlipane.ini": restored
// when the window is first shown, stored when it closes. Each property is
// "component.Property" and has its own key in the window's section; the
// properties understood are Caption, Checked, Text, ColWidths, Width, Height,
// Items, ItemIndex and SelectedItem.
class FormState : public QObject
{
    Q_OBJECT

public:
    FormState(QWidget *window, const QString &iniPath, const QString &section, const QStringList &properties);

    void restore();
    void store() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    QString m_iniPath;
    QString m_section;
    QStringList m_properties;
    bool m_restored = false;
};
