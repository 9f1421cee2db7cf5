#include "serverports.h"

namespace ServerPorts {

int standardPort(MailProtocol protocol, TransportSecurity security)
{
    switch (security) {
    case TransportSecurity::None:
        break;
    case TransportSecurity::StartTls:
        // POP3 upgrades on its plain port; mail is submitted with STARTTLS on 587.
        return protocol == MailProtocol::Pop3 ? 110 : 587;
    case TransportSecurity::Tls:
        return protocol == MailProtocol::Pop3 ? 995 : 465;
    }
    return MailServers::defaultPort(protocol);
}

int portAfterSecurityChange(
    MailProtocol protocol, int port, TransportSecurity oldSecurity, TransportSecurity newSecurity)
{
    return port == standardPort(protocol, oldSecurity) ? standardPort(protocol, newSecurity) : port;
}

} // namespace ServerPorts
