#pragma once

#include <QString>

// The shared reference archive "dat/public.gdb" as delivered, built from UTF-8
// sources. The source folder holds "public.ini", whose section [Entries] names
// each entry of the archive and the table whose layout it has (for example
// "AddrFlden=AddrFld"), and one file per entry, the entry name + ".csv": a header
// line of field names, then one line per row. Adding an entry is adding its
// line and its file.
namespace PublicArchive {

// "reference" beside the program, else the installed share folder.
[[nodiscard]] QString sourceFolder();

// Builds `appDir` + "dat/public.gdb" from the sources when the archive does not
// exist. An existing archive keeps what it holds and gains each listed entry it
// lacks or holds empty, so a newer delivery adds its tables without undoing the
// user's edits. On failure nothing is written (entries already added stay),
// false is returned and `error` says which file and line are at fault.
bool ensure(const QString &appDir, const QString &sourceFolder, QString *error);

// Writes the archive `archive` + ".gdb" from the sources with the password,
// replacing one that exists only once every entry was built.
bool build(const QString &archive, const QString &password, const QString &sourceFolder, QString *error);

} // namespace PublicArchive
