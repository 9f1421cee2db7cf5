/*
 * Keeps a port spin box and a security combo box for one protocol in step with each other and with
 * two fields of a table. setValues shows stored values silently and remembers the shown security.
 * securityChosen moves a standard port along with a new choice. bindServerPort adds a loader that
 * fills the boxes from the table and writes both fields back on each user change.
 */
#include "serverportbox.h"

#include "storage/fieldbinder.h"
#include "storage/tgntbl.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QSpinBox>

TServerPortBox::TServerPortBox(
    QWidget *parent, MailProtocol protocol, const QString &portName, const QString &securityName)
    : QObject(parent)
    , m_protocol(protocol)
    , m_port(new QSpinBox(parent))
    , m_security(new QComboBox(parent))
{
    m_port->setObjectName(portName);
    m_port->setRange(1, 65535);
    m_security->setObjectName(securityName);
    // One empty item per stored security value, in the order of those values.
    for (int i = 0; i < ServerPorts::SecurityChoices; ++i)
        m_security->addItem(QString());
    setValues(MailServers::defaultPort(protocol), TransportSecurity::None);
    connect(m_port, &QSpinBox::valueChanged, this, &TServerPortBox::changed);
    connect(m_security, &QComboBox::currentIndexChanged, this, &TServerPortBox::securityChosen);
}

int TServerPortBox::port() const
{
    return m_port->value();
}

TransportSecurity TServerPortBox::security() const
{
    return MailServers::securityFrom(m_security->currentIndex());
}

void TServerPortBox::setValues(int port, TransportSecurity security)
{
    const QSignalBlocker portBlocker(m_port);
    const QSignalBlocker securityBlocker(m_security);
    m_port->setValue(port);
    m_security->setCurrentIndex(int(security));
    // Remembered so the next choice knows which security the shown port belongs to.
    m_shownSecurity = security;
}

void TServerPortBox::securityChosen(int choice)
{
    const TransportSecurity security = MailServers::securityFrom(choice);
    // Example for Pop3: going from Tls to StartTls with port 995 gives 110; a port of 1995 stays
    // as it is.
    const int port
        = ServerPorts::portAfterSecurityChange(m_protocol, m_port->value(), m_shownSecurity, security);
    m_shownSecurity = security;
    {
        // Blocked so the port change emits no second changed; the one changed below covers both
        // boxes.
        const QSignalBlocker blocker(m_port);
        m_port->setValue(port);
    }
    emit changed();
}

void bindServerPort(TFieldBinder &fields, TServerPortBox *box, MailProtocol protocol, const QString &portField,
    const QString &securityField)
{
    TGnTbl *table = fields.table();
    fields.addLoader([table, box, protocol, portField, securityField] {
        box->setValues(MailServers::portFrom(table->value(portField), protocol),
            MailServers::securityFrom(table->value(securityField)));
    });
    QObject::connect(box, &TServerPortBox::changed, &fields, [&fields, table, box, portField, securityField] {
        // Skips changes caused by the binder's own loading, so showing a record never posts it.
        if (fields.isLoading() || !table)
            return;
        // Both fields are set and posted together; any failure cancels the edit.
        if (!table->setValue(portField, box->port()) || !table->setValue(securityField, int(box->security()))
            || !table->post())
            table->cancel();
    });
}
