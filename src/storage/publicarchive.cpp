/*
 * Creates or tops up the shared archive from CSV sources named in a manifest. ensure builds a new
 * archive when none exists; otherwise it delivers only the entries the archive lacks or holds
 * empty. Either way, each entry's CSV is read as UTF-8 and its header is mapped to the table's
 * fields. Its rows are then appended and posted through a TGnTbl on an in-memory SQLite connection
 * into a staging archive beside the target. A fresh build is renamed over the target; a top-up
 * copies the staged entries' bytes into the existing archive and deletes the staging file.
 */
#include "publicarchive.h"

#include "csvreader.h"
#include "gbtext.h"
#include "schema.h"
#include "secrets.h"
#include "tgndb.h"
#include "tgntbl.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace PublicArchive {

namespace {

// The manifest's file name inside the source folder; its [Entries] group maps each entry name to a
// schema table name.
const QString ManifestFile = QStringLiteral("public.ini");

// One manifest key: the entry name, used both as the CSV base name and as the archive entry, with
// the schema spec of the table it fills.
struct EntrySource
{
    QString entry;
    const Schema::TableSpec *spec = nullptr;
};

// Lets a unique_ptr close the SQLite handle on every return path.
struct ConnectionCloser
{
    void operator()(sqlite3 *handle) const { sqlite3_close_v2(handle); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

// Stores the message and returns false, so that callers can write "return fail(...)"; error must
// not be null.
bool fail(QString *error, const QString &why)
{
    *error = why;
    return false;
}

bool readManifest(const QString &folder, QList<EntrySource> *entries, QString *error)
{
    const QString path = QDir(folder).filePath(ManifestFile);
    if (!QFileInfo(path).isFile())
        return fail(error, QStringLiteral("%1 is missing").arg(path));
    QSettings manifest(path, QSettings::IniFormat);
    if (manifest.status() != QSettings::NoError)
        return fail(error, QStringLiteral("%1 cannot be read").arg(path));
    manifest.beginGroup(QStringLiteral("Entries"));
    QStringList seen;
    // Every key of [Entries] is checked in turn; the first key that is invalid, unknown, outside
    // the shared archive or repeated stops the whole read.
    for (const QString &entry : manifest.childKeys()) {
        const QString table = manifest.value(entry).toString();
        const Schema::TableSpec *spec = Schema::find(table);
        if (!Fields::isValidName(entry))
            return fail(error, QStringLiteral("%1: \"%2\" is not an entry name").arg(ManifestFile, entry));
        if (!spec || spec->archive != Schema::Archive::Public)
            return fail(error,
                QStringLiteral("%1: %2 names no table of the shared archive").arg(ManifestFile, table));
        // The archive matches entry names without letter case.
        if (seen.contains(entry, Qt::CaseInsensitive))
            return fail(error, QStringLiteral("%1: the entry %2 is listed twice").arg(ManifestFile, entry));
        seen << entry;
        entries->append({entry, spec});
    }
    // An empty or absent [Entries] group is an error rather than an empty archive.
    if (entries->isEmpty())
        return fail(error, QStringLiteral("%1 lists no entries").arg(path));
    return true;
}

bool readRecords(const QString &path, QList<Csv::Record> *records, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(error, QStringLiteral("%1 cannot be read").arg(path));
    // Reference sources must be UTF-8; unlike GbText::decodeFile there is no fallback to GB18030.
    QStringDecoder decoder(QStringConverter::Utf8);
    const QString text = decoder(file.readAll());
    if (decoder.hasError())
        return fail(error, QStringLiteral("%1 is not UTF-8 text").arg(path));
    QString why;
    if (!Csv::parse(text, records, &why))
        return fail(error, QStringLiteral("%1: %2").arg(path, why));
    // The first record is the header, so a file needs at least one record; a header alone gives an
    // entry with no rows.
    if (records->isEmpty())
        return fail(error, QStringLiteral("%1 has no header line").arg(path));
    return true;
}

// The field of each column of the header line.
bool mapHeader(const QString &path, const Csv::Record &header, const QList<FieldDef> &fields,
               QList<FieldDef> *columns, QString *error)
{
    for (const QString &name : header.fields) {
        const auto field = std::find_if(fields.begin(), fields.end(), [&](const FieldDef &candidate) {
            // Header names match after trimming and without letter case, so " CODE " finds the
            // field "code". The schema's own FieldDef is what gets stored.
            return candidate.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (field == fields.end())
            return fail(error, QStringLiteral("%1: the table has no field \"%2\"").arg(path, name));
        // Comparing whole FieldDefs catches a field named twice under a different case or spacing.
        if (columns->contains(*field))
            return fail(error, QStringLiteral("%1: the field %2 appears twice").arg(path, field->name));
        columns->append(*field);
    }
    return true;
}

bool addRow(TGnTbl &table, const QList<FieldDef> &columns, const Csv::Record &record, QString *why)
{
    // Each line must carry exactly as many values as the header has columns.
    if (record.fields.size() != columns.size())
        return fail(
            why, QStringLiteral("%1 values for %2 fields").arg(record.fields.size()).arg(columns.size()));
    // The values are set between append and post. A failure returns before post, and buildEntry
    // then calls cancel on the table.
    table.append();
    for (int i = 0; i < columns.size(); ++i) {
        const QString &value = record.fields[i];
        if (value.isEmpty())
            continue; // an empty value leaves the field empty
        // A source must fit its layout: cutting it here would ship data nobody wrote.
        if (columns[i].type == FieldType::String && GbText::byteLength(value) > columns[i].size)
            return fail(
                why, QStringLiteral("%1 is longer than %2 bytes").arg(columns[i].name).arg(columns[i].size));
        // The text is handed over as it stands; a false return is reported with the value and the
        // field name.
        if (!table.setValue(columns[i].name, value))
            return fail(why, QStringLiteral("\"%1\" does not fit the field %2").arg(value, columns[i].name));
    }
    if (!table.post())
        return fail(why, table.lastError().describe());
    return true;
}

bool buildEntry(sqlite3 *handle, TGnDb *archive, const EntrySource &source, const QString &folder,
                QString *error)
{
    // Each entry reads <entry>.csv from the source folder.
    const QString path = QDir(folder).filePath(source.entry + QStringLiteral(".csv"));
    QList<Csv::Record> records;
    if (!readRecords(path, &records, error))
        return false;
    QList<FieldDef> columns;
    // records.first() exists because readRecords refuses a file without records.
    if (!mapHeader(path, records.first(), source.spec->fields, &columns, error))
        return false;

    TGnTbl table(source.spec->name, handle);
    table.setFields(source.spec->fields);
    table.setIndexes(source.spec->indexes);
    table.setDatabase(archive);
    table.setFileName(source.entry);
    if (!table.Open())
        return fail(error, table.lastError().describe());
    // Data lines follow the header. Errors name the file and the CSV line number that the parser
    // recorded for the record.
    for (qsizetype i = 1; i < records.size(); ++i) {
        QString why;
        if (!addRow(table, columns, records[i], &why)) {
            table.cancel();
            return fail(error, QStringLiteral("%1, line %2: %3").arg(path).arg(records[i].line).arg(why));
        }
    }
    // Only a successful Close counts the entry as built; its error ends the whole build.
    if (!table.Close())
        return fail(error, table.lastError().describe());
    return true;
}

// Builds the entries into a fresh archive beside `target`; `staged` is its
// DatabaseFile. Nothing is left behind on failure.
bool buildAside(const QFileInfo &target, const QString &password, const QList<EntrySource> &entries,
                const QString &folder, QString *staged, QString *error)
{
    TGnDb building;
    // The staging name is the target's base name with a leading dot and "-building", in the
    // target's folder, so dat/public.gdb stages as dat/.public-building.
    building.setDatabaseFile(
        target.dir().filePath(u'.' + target.completeBaseName() + QStringLiteral("-building")));
    building.setPassword(password);
    // A staging archive left by an earlier failed run is removed first, so the build does not
    // start on its leftovers.
    QFile::remove(building.archivePath());

    sqlite3 *raw = nullptr;
    // One in-memory connection serves as scratch space for the tables of every entry.
    sqlite3_open(":memory:", &raw);
    const Connection handle(raw);
    for (const EntrySource &source : entries) {
        if (!buildEntry(handle.get(), &building, source, folder, error)) {
            // Entries already built are discarded along with the failed one.
            QFile::remove(building.archivePath());
            return false;
        }
    }
    *staged = building.databaseFile();
    return true;
}

// An entry the archive lacks, or holds without a single row (as an earlier
// version left a table it opened but had no data for), is one to deliver.
bool needsDelivery(sqlite3 *handle, TGnDb *archive, const QStringList &present, const EntrySource &source,
                   bool *needed, QString *error)
{
    *needed = !present.contains(source.entry, Qt::CaseInsensitive);
    if (*needed)
        return true;
    // An entry that is present is opened on the scratch connection only to count its rows.
    TGnTbl table(source.spec->name, handle);
    table.setFields(source.spec->fields);
    table.setDatabase(archive);
    table.setFileName(source.entry);
    if (!table.Open())
        return fail(error, table.lastError().describe());
    *needed = table.recordCount() == 0;
    return true; // the table is dropped unsaved
}

// Adds to an existing archive the entries it is missing; what it holds stays.
bool deliverMissing(const QString &archive, const QString &password, const QString &sourceFolder,
                    QString *error)
{
    QList<EntrySource> entries;
    if (!readManifest(sourceFolder, &entries, error))
        return false;
    TGnDb target;
    target.setDatabaseFile(archive);
    target.setPassword(password);
    QStringList present;
    // A failure to list the archive's entries stops the top-up before anything is built.
    if (const StoreError read = target.entryNames(&present); read.isError())
        return fail(error, read.describe());

    sqlite3 *raw = nullptr;
    sqlite3_open(":memory:", &raw);
    const Connection handle(raw);
    QList<EntrySource> missing;
    for (const EntrySource &source : std::as_const(entries)) {
        bool needed = false;
        if (!needsDelivery(handle.get(), &target, present, source, &needed, error))
            return false;
        if (needed)
            missing << source;
    }
    // An archive that already holds every entry with rows is left untouched.
    if (missing.isEmpty())
        return true;

    QString staged;
    // Only the missing entries are staged, each from its CSV.
    if (!buildAside(QFileInfo(target.archivePath()), password, missing, sourceFolder, &staged, error))
        return false;
    TGnDb building;
    building.setDatabaseFile(staged);
    building.setPassword(password);
    bool delivered = true;
    // Entries are copied one at a time as raw bytes. The first failure stops the loop, and any
    // entries copied before it stay in the target.
    for (const EntrySource &source : std::as_const(missing)) {
        QByteArray bytes;
        StoreError moved = building.readEntry(source.entry, &bytes);
        if (!moved.isError())
            moved = target.writeEntry(source.entry, bytes);
        if (moved.isError()) {
            delivered = fail(error, moved.describe());
            break;
        }
    }
    // The staging file is removed whether or not the copying succeeded.
    QFile::remove(building.archivePath());
    return delivered;
}

} // namespace

QString sourceFolder()
{
    // A reference folder next to the executable takes precedence over the installed share
    // location.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/reference");
    if (QFileInfo(beside).isDir())
        return beside;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/orlipane/reference");
}

bool ensure(const QString &appDir, const QString &sourceFolder, QString *error)
{
    const QString archive = QDir(appDir).filePath(QStringLiteral("dat/public"));
    const QString password = Secrets::sharedArchivePassword(QDir(appDir).path() + u'/');
    // An existing dat/public.gdb is topped up; otherwise the dat folder is created and the archive
    // is built whole.
    if (QFileInfo::exists(archive + QStringLiteral(".gdb")))
        return deliverMissing(archive, password, sourceFolder, error);
    QDir().mkpath(QFileInfo(archive).path());
    return build(archive, password, sourceFolder, error);
}

bool build(const QString &archive, const QString &password, const QString &sourceFolder, QString *error)
{
    QList<EntrySource> entries;
    if (!readManifest(sourceFolder, &entries, error))
        return false;

    // Built aside and renamed over the archive, so that a failure or a crash never
    // leaves a half-built archive that a later start would take as complete.
    const QFileInfo target(archive + QStringLiteral(".gdb"));
    QString staged;
    if (!buildAside(target, password, entries, sourceFolder, &staged, error))
        return false;
    const QString built = staged + QStringLiteral(".gdb");
    // The rename is done on the encoded native paths; where the C library replaces an existing
    // file, as on POSIX, the old archive is swapped out in one step.
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(target.filePath()).constData())
        != 0) {
        // On failure the staged file is removed, so only the previous archive, if there was one,
        // remains.
        QFile::remove(built);
        return fail(error, QStringLiteral("%1 cannot be written").arg(target.filePath()));
    }
    return true;
}

} // namespace PublicArchive
