/*
 * Reads each password from the Security section of Orlipane.ini in appDir. When the key is absent,
 * the built-in default is returned.
 */
#include "secrets.h"

#include <QSettings>

namespace Secrets {

namespace {
QString setting(const QString &appDir, const QString &key, const QString &fallback)
{
    // appDir is joined to the file name with no separator, so it must already end in one. The file
    // is read afresh on every call.
    const QSettings settings(appDir + QStringLiteral("Orlipane.ini"), QSettings::IniFormat);
    return settings.value(QStringLiteral("Security/") + key, fallback).toString();
}
} // namespace

QString sharedArchivePassword(const QString &appDir)
{
    return setting(appDir, QStringLiteral("SharedArchivePassword"), QStringLiteral("hzqwmvtrke"));
}

QString userKeyPrefix(const QString &appDir)
{
    return setting(appDir, QStringLiteral("UserKeyPrefix"), QStringLiteral("pxolrtanq"));
}

QString messageContainerPassword(const QString &appDir)
{
    return setting(appDir, QStringLiteral("MessageContainerPassword"), QStringLiteral("vkmedqrwjxsob"));
}

} // namespace Secrets
