/*
 * Carries out each archive operation inside one call, opening and closing the file every time.
 * Reads go through EntryReader: it parses a plain directory itself, checks just the local headers
 * of the requested entries, then streams an AES entry with ZipAesEntry or opens libzip once and
 * streams through EntryDevice, and consumeEntry drains the device so its CRC or authentication
 * code is checked. Writes and removals first roll back an interrupted write, try ZipAppend's
 * in-place path, and otherwise let libzip rewrite the whole archive via rewrite and closeArchive.
 * entryNames likewise prefers its own directory read to libzip's.
 */
#include "ziparchive.h"

#include "zipaesentry.h"
#include "zipappend.h"
#include "zipdirectory.h"
#include "zipjournal.h"
#include "zipsupport.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace ZipArchive {

namespace {

using namespace ZipSupport;

// 1 << 31 is 2147483648 bytes; readOpened and readAesEntry refuse entries whose size is larger.
constexpr zip_uint64_t MaxEntrySize = zip_uint64_t(1) << 31; // a table beyond 2 GiB is damage

Result closeArchive(ArchivePtr archive, const QString &path)
{
    // On failure the error is read from the handle before the unique_ptr frees it.
    if (zip_close(archive.get()) != 0)
        return archiveError(archive.get()); // the unique_ptr discards it
    // libzip has freed the handle once zip_close succeeds, so the pointer must not free it again.
    archive.release();
    // The file libzip wrote and then its folder are synced.
    syncFile(path);
    syncFolderOf(path);
    return {};
}

// The whole archive written anew beside the old one and renamed over it. This
// also compacts the dead space that appends leave.
Result rewrite(ArchivePtr archive, const QString &path, const Entries &entries, const QList<QByteArray> &secrets)
{
    // secrets runs parallel to entries: writeEntries builds one per entry, in the same order.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto &[entry, data] = entries[i];
        const QByteArray name = entry.toUtf8();
        // A replaced entry would keep the old compression level: remove, then add.
        const zip_int64_t old = zip_name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE);
        if (old >= 0 && zip_delete(archive.get(), zip_uint64_t(old)) != 0)
            return archiveError(archive.get());
        if (Result added = addEntry(archive.get(), name, data, secrets[i]); !added.ok())
            return added;
    }
    return closeArchive(std::move(archive), path);
}

zip_file_t *openEntry(zip_t *archive, zip_uint64_t index, const QByteArray &password)
{
    // The password is only given to libzip for an entry that is encrypted.
    if (isEncrypted(archive, index))
        return zip_fopen_index_encrypted(archive, index, 0, password.constData());
    return zip_fopen_index(archive, index, 0);
}

// One entry as a sequential device, read straight from the archive.
class EntryDevice : public QIODevice
{
public:
    EntryDevice(zip_file_t *file, zip_uint64_t size, bool encrypted)
        : m_file(file)
        , m_size(size)
        , m_encrypted(encrypted)
    {
        // Unbuffered, so each consumer read goes straight to readData and m_done counts exactly
        // what was taken.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    // Bytes left in the entry plus any QIODevice keeps buffered, as after a peek.
    qint64 bytesAvailable() const override { return qint64(m_size - m_done) + QIODevice::bytesAvailable(); }

    // Reads what is left and once past the end, where the checks take place.
    Result finish()
    {
        // Example: size 100 with 40 read by the consumer: the loop reads the other 60 here, then
        // one more read must return 0.
        char sink[1 << 14];
        while (m_result.ok() && m_done < m_size) {
            if (readData(sink, sizeof sink) < 0)
                break;
        }
        if (m_result.ok()) {
            // This last read past the end is where a failed check shows as n < 0, and surplus data
            // as n > 0.
            const zip_int64_t n = zip_fread(m_file, sink, 1);
            if (n < 0)
                fail();
            else if (n > 0)
                m_result = ZipSupport::fail(Status::Damaged, QStringLiteral("entry longer than its recorded size"));
        }
        return m_result;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Once failed, every later read fails too, so finish keeps the first error.
        if (!m_result.ok())
            return -1;
        if (m_done >= m_size || maxSize <= 0)
            return 0;
        // Never asks for more than the recorded size leaves, so extra data is only detected in
        // finish.
        const zip_int64_t n = zip_fread(m_file, data, std::min<zip_uint64_t>(zip_uint64_t(maxSize), m_size - m_done));
        if (n < 0) {
            fail();
            return -1;
        }
        // Zero before the recorded size is reached means the entry ended early.
        if (n == 0) {
            m_result = ZipSupport::fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
            return -1;
        }
        m_done += zip_uint64_t(n);
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    void fail()
    {
        zip_error_t *error = zip_file_get_error(m_file);
        // The status depends on libzip's code and on whether the entry is encrypted.
        m_result = ZipSupport::fail(statusOfEntryError(zip_error_code_zip(error), m_encrypted), errorText(error));
    }

    zip_file_t *m_file;
    zip_uint64_t m_size;
    zip_uint64_t m_done = 0;
    bool m_encrypted;
    Result m_result;
};

// Undoes an interrupted write; Missing when there is no archive then.
Result recoverExisting(const QString &path)
{
    // The rollback runs before the existence check, so a file restored or removed by it is judged
    // as it is afterwards.
    if (Result rolledBack = recover(path); !rolledBack.ok())
        return rolledBack;
    if (!QFileInfo::exists(path))
        return fail(Status::Missing, QString());
    return {};
}

// Works for EntryDevice and ZipAesEntry alike, both of which offer finish.
template<typename Device>
Result consumeEntry(Device &device, const EntryConsumer &consume)
{
    QString why;
    const bool accepted = consume(&device, &why);
    // finish runs even when the consumer refused, so damage or a password error wins over Refused.
    Result result = device.finish();
    if (result.ok() && !accepted)
        result = fail(Status::Refused, why);
    return result;
}

Result readAesEntry(QFile &file, const ZipDirectory::Record &record, const QString &password,
                    const EntryConsumer &consume)
{
    ZipAesEntry device(file, record);
    // The size is checked before the password is tried.
    if (device.entrySize() > MaxEntrySize)
        return fail(Status::Damaged, QStringLiteral("entry larger than 2 GiB"));
    if (Result started = device.start(password.toUtf8()); !started.ok())
        return started;
    return consumeEntry(device, consume);
}

// Reads one entry of an open archive.
Result readOpened(zip_t *archive, const QByteArray &name, const QString &password, const EntryConsumer &consume)
{
    const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
    // A missing entry is Missing, which readEntries turns into an empty slot.
    if (index < 0)
        return fail(Status::Missing, QString());
    zip_stat_t st;
    zip_stat_init(&st);
    // Without a known size the device could not tell a short entry from a complete one.
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(Status::Damaged, errorText(zip_get_error(archive)));
    if (st.size > MaxEntrySize)
        return fail(Status::Damaged, QStringLiteral("entry larger than 2 GiB"));
    const bool encrypted = isEncrypted(archive, zip_uint64_t(index));
    zip_file_t *file = openEntry(archive, zip_uint64_t(index), password.toUtf8());
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        return fail(statusOfEntryError(code, encrypted), errorText(zip_get_error(archive)));
    }
    EntryDevice device(file, st.size, encrypted);
    const Result result = consumeEntry(device, consume);
    // Closed only after finish has drained and checked the entry.
    zip_fclose(file);
    return result;
}

// An existing archive opened to read entries. The directory of a plain archive
// is read here and only the local headers of the entries to read checked
// against it: libzip's check of every entry would read each header of a
// container that holds thousands. The entry's CRC or authentication code
// guards its data. An AES entry of a plain archive is read without libzip
// (ZipAesEntry); libzip opens the archive for the others.
class EntryReader
{
public:
    Result open(const QString &path, const QList<QByteArray> &entries)
    {
        // An interrupted write is undone before anything is read.
        if (Result existing = recoverExisting(path); !existing.ok())
            return existing;
        m_path = path;
        m_file.setFileName(path);
        // m_plain false leaves every entry to libzip.
        m_plain = m_file.open(QIODevice::ReadOnly) && m_directory.read(m_file);
        for (const QByteArray &entry : entries) {
            // Names not in the directory are skipped here and reported Missing by read.
            ZipDirectory::Record *record = m_plain ? m_directory.find(entry) : nullptr;
            if (record && !m_directory.checkLocalHeader(m_file, *record))
                return fail(Status::Damaged, QStringLiteral("a local header disagrees with the central directory"));
        }
        return {};
    }

    // One of the entries given to open().
    Result read(const QByteArray &name, const QString &password, const EntryConsumer &consume)
    {
        const ZipDirectory::Record *record = m_plain ? m_directory.find(name) : nullptr;
        // ZipAesEntry reads only entries of a plain archive, since it needs their record.
        if (record && ZipAesEntry::reads(*record))
            return readAesEntry(m_file, *record, password, consume);
        if (!m_archive) {
            // libzip is opened lazily and once for all reads; it checks consistency only when the
            // own parser failed, since otherwise the needed headers were checked in open.
            if (Result opened = openArchive(m_path, m_plain ? ZIP_RDONLY : ZIP_RDONLY | ZIP_CHECKCONS, &m_archive);
                !opened.ok())
                return opened;
        }
        return readOpened(m_archive.get(), name, password, consume);
    }

private:
    QString m_path;
    QFile m_file;
    ZipDirectory m_directory;
    bool m_plain = false;
    ArchivePtr m_archive;
};

// A consumer that keeps the whole entry.
EntryConsumer into(QByteArray *data)
{
    // Always accepts, so only damage or a password error can fail the read.
    return [data](QIODevice *device, QString *) {
        *data = device->readAll();
        return true;
    };
}

// The names of a plain archive's directory, without libzip reading every local
// header; false when libzip is to list them (another layout, or names it
// would convert from another encoding).
bool directoryNames(const QString &path, QStringList *names)
{
    QFile file(path);
    ZipDirectory directory;
    if (!file.open(QIODevice::ReadOnly) || !directory.read(file))
        return false;
    const QList<ZipDirectory::Record> &records = directory.records();
    // One name that is neither flagged UTF-8 nor plain ASCII sends the whole list to libzip.
    if (!std::all_of(records.cbegin(), records.cend(), ZipDirectory::isUtf8))
        return false;
    for (const ZipDirectory::Record &record : records)
        names->append(QString::fromUtf8(record.name));
    return true;
}

} // namespace

Result readEntry(const QString &path, const QString &entry, const QString &password,
                 const EntryConsumer &consume)
{
    const QByteArray name = entry.toUtf8();
    EntryReader reader;
    if (Result opened = reader.open(path, {name}); !opened.ok())
        return opened;
    return reader.read(name, password, consume);
}

Result readEntry(const QString &path, const QString &entry, const QString &password, QByteArray *data)
{
    // Cleared before and after a failure, so the caller never holds unchecked content.
    data->clear();
    const Result result = readEntry(path, entry, password, into(data));
    if (!result.ok())
        data->clear();
    return result;
}

Result readEntries(const QString &path, const QStringList &entries, const QString &password, QList<QByteArray> *data)
{
    data->clear();
    QList<QByteArray> names;
    for (const QString &entry : entries)
        names << entry.toUtf8();
    EntryReader reader;
    if (Result opened = reader.open(path, names); !opened.ok())
        return opened;
    QList<QByteArray> contents(names.size());
    for (qsizetype i = 0; i < names.size(); ++i) {
        const Result result = reader.read(names[i], password, into(&contents[i]));
        // A missing entry leaves an empty slot and the loop goes on; any other failure returns
        // with *data still empty.
        if (result.status == Status::Missing)
            contents[i].clear();
        else if (!result.ok())
            return result;
    }
    *data = std::move(contents);
    return {};
}

Result writeEntry(const QString &path, const QString &entry, const QString &password, const QByteArray &data)
{
    return writeEntries(path, {{entry, data}}, password);
}

QString Passwords::of(const QString &entry) const
{
    // Example: anchor "Main" puts "main" under archive and "other" under entries; without an
    // anchor every entry is under archive.
    const bool own = !anchor.isEmpty() && entry.compare(anchor, Qt::CaseInsensitive) != 0;
    return own ? entries : archive;
}

Result writeEntries(const QString &path, const Entries &entries, const QString &password)
{
    // One password serves both the archive and the entries, with no anchor.
    return writeEntries(path, entries, Passwords{password, {}, password});
}

Result writeEntries(const QString &path, const Entries &entries, const Passwords &passwords)
{
    if (Result rolledBack = recover(path); !rolledBack.ok())
        return rolledBack;
    const QByteArray secret = passwords.archive.toUtf8();
    const QByteArray anchor = passwords.anchor.toUtf8();
    QList<QByteArray> secrets;
    for (const auto &[entry, data] : entries)
        secrets << passwords.of(entry).toUtf8();
    // Without entries or without a file the in-place path is skipped and libzip creates or
    // rewrites.
    if (!entries.isEmpty() && QFileInfo::exists(path)) {
        QList<QByteArray> names;
        quint64 adding = 0;
        for (const auto &[entry, data] : entries) {
            names << entry.toUtf8();
            // The data size plus name length is the bound plan adds its margin to.
            adding += quint64(data.size()) + quint64(names.last().size());
        }
        ZipAppend append;
        bool inPlace = false;
        if (Result planned = append.plan(path, names, adding, {secret, anchor}, &inPlace); !planned.ok())
            return planned;
        if (inPlace) {
            QByteArray packed;
            if (Result packedOk = packEntries(entries, secrets, &packed); !packedOk.ok())
                return packedOk;
            // A false splice (too many entries, too large, bad packing) falls through to the
            // rewrite below.
            if (append.splice(packed))
                return append.commit();
        }
    }
    ArchivePtr archive;
    // ZIP_CREATE lets libzip create the file when it is missing.
    if (Result opened = openArchive(path, ZIP_CREATE | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    // Only with a secret is the password checked before the rewrite.
    if (!secret.isEmpty()) {
        if (Result checked = checkPassword(archive.get(), secret, anchor); !checked.ok())
            return checked;
    }
    return rewrite(std::move(archive), path, entries, secrets);
}

Result removeEntry(const QString &path, const QString &entry)
{
    if (Result rolledBack = recover(path); !rolledBack.ok())
        return rolledBack;
    if (!QFileInfo::exists(path))
        return fail(Status::Missing, QString());
    const QByteArray name = entry.toUtf8();
    ZipAppend append;
    bool inPlace = false;
    // Nothing is added and no secret is given, so removal needs no password.
    if (Result planned = append.plan(path, {name}, 0, {}, &inPlace); !planned.ok())
        return planned;
    if (inPlace) {
        // No record matched the name, so there is nothing to remove.
        if (!append.drops())
            return fail(Status::Missing, QString());
        // An empty splice writes just a new directory after the kept data.
        if (append.splice({}))
            return append.commit();
    }
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const zip_int64_t index = zip_name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return fail(Status::Missing, QString());
    if (zip_delete(archive.get(), zip_uint64_t(index)) != 0)
        return archiveError(archive.get());
    return closeArchive(std::move(archive), path);
}

Result entryNames(const QString &path, QStringList *names)
{
    // Cleared first; directoryNames only appends once every name has passed.
    names->clear();
    if (Result existing = recoverExisting(path); !existing.ok())
        return existing;
    if (directoryNames(path, names))
        return {};
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // libzip guesses the encoding and converts to UTF-8; names it returns as null are left
        // out.
        if (const char *name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names->append(QString::fromUtf8(name));
    }
    return {};
}

Result recover(const QString &path)
{
    return ZipJournal::rollBack(path);
}

StoreError::Kind errorKind(Status status)
{
    // A missing file or entry is no store error.
    switch (status) {
    case Status::Ok:
    case Status::Missing:
        return StoreError::None;
    case Status::WrongPassword:
        return StoreError::WrongPassword;
    case Status::Damaged:
        return StoreError::Damaged;
    case Status::Io:
        return StoreError::Io;
    case Status::Refused:
        return StoreError::BadPacket;
    }
    // Reached only for a value outside the enumerators.
    return StoreError::Io;
}

} // namespace ZipArchive
