#pragma once

#include <QString>

#include <functional>

// What went wrong in the store, with enough to tell the user which table and
// which archive are concerned.
struct StoreError
{
    enum Kind {
        None,
        Busy,          // the archive lock could not be had in time
        WrongPassword, // the password does not open the archive's entries
        Damaged,       // not a readable zip archive, or an entry that fails its checks
        Io,            // the file could not be read or written
        BadPacket,     // an entry whose content is not a table
        NoFields,      // a table opened without field definitions
        DuplicateKey,  // a record that a unique index refuses
        InvalidValue,  // a value that does not fit its field
        NotActive,     // an operation on a closed table
        Sql,           // an SQL statement failed
    };

    Kind kind = None;
    QString table;   // component name of the table, when one is concerned
    QString archive; // path of the archive file, when one is concerned
    QString detail;  // what the library said, for the log

    [[nodiscard]] bool isError() const { return kind != None; }
    // The language key of the message a person is shown for this kind.
    [[nodiscard]] QString messageKey() const;
    // An English sentence for logs and for tests.
    [[nodiscard]] QString describe() const;
};

// Failures to read or write an archive are reported here as well as returned:
// a caller that forgets to look still leaves the user informed. The shell
// installs a handler that shows a message box; the default writes to the log.
using StoreErrorHandler = std::function<void(const StoreError &)>;
void setStoreErrorHandler(StoreErrorHandler handler);
void reportStoreError(const StoreError &error);
