/*
 * Turns a StoreError into a message key for the user and an English sentence for the log, and
 * passes every reported error to one process-wide handler. The handler sits in a function-local
 * static guarded by its own mutex, so setStoreErrorHandler may run on any thread. reportStoreError
 * falls back to a warning in the log while no handler is set.
 */
#include "storeerror.h"

#include <QDebug>
#include <QMutex>

namespace {

QMutex &handlerMutex()
{
    static QMutex mutex;
    return mutex;
}

StoreErrorHandler &handler()
{
    static StoreErrorHandler current;
    return current;
}

} // namespace

QString StoreError::messageKey() const
{
    // BadPacket shares the damaged message, and the three internal kinds share one key. A kind
    // outside the enum falls through to the empty key after the switch.
    switch (kind) {
    case None:
        return {};
    case Busy:
        return QStringLiteral("StoreBusy");
    case WrongPassword:
        return QStringLiteral("StoreWrongPassword");
    case Damaged:
    case BadPacket:
        return QStringLiteral("StoreDamaged");
    case Io:
        return QStringLiteral("StoreIoError");
    case DuplicateKey:
        return QStringLiteral("StoreDuplicateKey");
    case InvalidValue:
        return QStringLiteral("PleaseInputValidNum");
    case NoFields:
    case NotActive:
    case Sql:
        return QStringLiteral("StoreInternalError");
    }
    return {};
}

QString StoreError::describe() const
{
    // Indexed by kind, so the entries must stay in the enum's order: Busy is entry 1 and Sql entry
    // 10.
    static const char *const what[] = {
        "no error",
        "the archive is in use and could not be locked",
        "the password does not open the archive",
        "the archive is damaged",
        "the archive could not be read or written",
        "the entry does not hold a table",
        "the table has no field definitions",
        "a record with the same key already exists",
        "the value does not fit the field",
        "the table is not open",
        "an SQL statement failed",
    };
    QString text = QString::fromLatin1(what[kind]);
    if (!table.isEmpty())
        text += QStringLiteral(" (table %1").arg(table) + (archive.isEmpty() ? QStringLiteral(")")
                                                              : QStringLiteral(", archive %1)").arg(archive));
    else if (!archive.isEmpty())
        text += QStringLiteral(" (archive %1)").arg(archive);
    if (!detail.isEmpty())
        text += QStringLiteral(": ") + detail;
    return text;
}

void setStoreErrorHandler(StoreErrorHandler newHandler)
{
    QMutexLocker locker(&handlerMutex());
    handler() = std::move(newHandler);
}

void reportStoreError(const StoreError &error)
{
    // The handler is copied under the lock and called after the lock is released, so a handler
    // that reports again or installs another handler does not block on the mutex.
    StoreErrorHandler current;
    {
        QMutexLocker locker(&handlerMutex());
        current = handler();
    }
    if (current)
        current(error);
    else
        qWarning().noquote() << error.describe();
}
