#pragma once

#include "mailfetch/mailserver.h"

// The port a mail server row offers for a transport-security choice.
namespace ServerPorts {

// The choices of a security box, in the order of their stored values.
inline constexpr int SecurityChoices = 3;

// The port a server of that protocol usually listens on with that security.
[[nodiscard]] int standardPort(MailProtocol protocol, TransportSecurity security);
// The port to offer after the security choice changed: a port that was the
// usual one of the old choice follows the new choice; one the user set stays.
[[nodiscard]] int portAfterSecurityChange(
    MailProtocol protocol, int port, TransportSecurity oldSecurity, TransportSecurity newSecurity);

} // namespace ServerPorts
