#pragma once

#include "serverports.h"

#include <QObject>

class QComboBox;
class QSpinBox;
class QWidget;
class TFieldBinder;

// A server's port box and transport-security box for one protocol. A port left
// at the usual value of the security choice follows a new choice.
class TServerPortBox : public QObject
{
    Q_OBJECT

public:
    // Creates the two boxes in `parent`, named `portName` and `securityName`.
    // The security box's three items get their texts from the language file.
    TServerPortBox(
        QWidget *parent, MailProtocol protocol, const QString &portName, const QString &securityName);

    [[nodiscard]] QSpinBox *portBox() const { return m_port; }
    [[nodiscard]] QComboBox *securityBox() const { return m_security; }
    [[nodiscard]] int port() const;
    [[nodiscard]] TransportSecurity security() const;
    // Shows stored values without reporting a change.
    void setValues(int port, TransportSecurity security);

signals:
    // The user changed the port or the security choice.
    void changed();

private:
    void securityChosen(int choice);

    MailProtocol m_protocol;
    QSpinBox *m_port;
    QComboBox *m_security;
    TransportSecurity m_shownSecurity = TransportSecurity::None;
};

// Binds the boxes to a port field and a security field of the binder's table.
void bindServerPort(TFieldBinder &fields, TServerPortBox *box, MailProtocol protocol, const QString &portField,
    const QString &securityField);
