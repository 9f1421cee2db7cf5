#include "secrets.h"

#include <QSettings>

namespace Secrets {

QString sharedArchivePassword(const QString &appDir)
{
    const QSettings settings(appDir + QStringLiteral("Orlipane.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("Security/SharedArchivePassword"), QStringLiteral("hzqwmvtrke")).toString();
}

} // namespace Secrets
