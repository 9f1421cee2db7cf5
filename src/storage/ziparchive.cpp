#include "ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <memory>

namespace ZipArchive {

namespace {

constexpr zip_uint64_t MaxEntrySize = zip_uint64_t(1) << 31; // a table beyond 2 GiB is damage

struct Discard
{
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ArchivePtr = std::unique_ptr<zip_t, Discard>;

Result fail(Status status, const QString &detail)
{
    return {status, detail};
}

QString errorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = errorText(&error);
    zip_error_fini(&error);
    return text;
}

Status statusOfOpenError(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_INCONS:
    case ZIP_ER_CRC:
    case ZIP_ER_COMPNOTSUPP:
    case ZIP_ER_EOF:
        return Status::Damaged;
    default:
        return Status::Io;
    }
}

Status statusOfEntryError(int code, bool encrypted)
{
    switch (code) {
    case ZIP_ER_WRONGPASSWD:
    case ZIP_ER_NOPASSWD:
        return Status::WrongPassword;
    case ZIP_ER_CRC:
    case ZIP_ER_COMPRESSED_DATA:
        // Traditional encryption checks one byte of the password: a wrong
        // password usually shows only as data that fails its checks.
        return encrypted ? Status::WrongPassword : Status::Damaged;
    case ZIP_ER_READ:
    case ZIP_ER_MEMORY:
        return Status::Io;
    default:
        return Status::Damaged;
    }
}

Result openArchive(const QString &path, int flags, ArchivePtr *archive)
{
    int code = 0;
    zip_t *opened = zip_open(QFile::encodeName(path).constData(), flags, &code);
    if (!opened)
        return fail(statusOfOpenError(code), openErrorText(code));
    archive->reset(opened);
    return {};
}

bool isEncrypted(zip_t *archive, zip_uint64_t index)
{
    zip_stat_t st;
    zip_stat_init(&st);
    return zip_stat_index(archive, index, 0, &st) == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD)
           && st.encryption_method != ZIP_EM_NONE;
}

zip_file_t *openEntry(zip_t *archive, zip_uint64_t index, const QByteArray &password)
{
    if (isEncrypted(archive, index))
        return zip_fopen_index_encrypted(archive, index, 0, password.constData());
    return zip_fopen_index(archive, index, 0);
}

// Whether the password opens the archive's first encrypted entry (an archive
// without one accepts any password). Opening checks the password verifier.
Result checkPassword(zip_t *archive, const QByteArray &password)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (!isEncrypted(archive, zip_uint64_t(i)))
            continue;
        zip_file_t *file = zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, password.constData());
        if (file) {
            zip_fclose(file);
            return {};
        }
        const int code = zip_error_code_zip(zip_get_error(archive));
        return fail(statusOfEntryError(code, true), errorText(zip_get_error(archive)));
    }
    return {};
}

void syncToDisk(const QString &path)
{
    for (const QString &name : {path, QFileInfo(path).absolutePath()}) {
        const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}

Result closeArchive(ArchivePtr archive, const QString &path)
{
    if (zip_close(archive.get()) != 0) {
        const QString detail = errorText(zip_get_error(archive.get()));
        return fail(Status::Io, detail); // the unique_ptr discards it
    }
    archive.release();
    syncToDisk(path);
    return {};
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
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return qint64(m_size - m_done) + QIODevice::bytesAvailable(); }

    // Reads what is left and once past the end, where the checks take place.
    Result finish()
    {
        char sink[1 << 14];
        while (m_result.ok() && m_done < m_size) {
            if (readData(sink, sizeof sink) < 0)
                break;
        }
        if (m_result.ok()) {
            const zip_int64_t n = zip_fread(m_file, sink, 1);
            if (n < 0)
                fail();
            else if (n > 0)
                m_result = ZipArchive::fail(Status::Damaged, QStringLiteral("entry longer than its recorded size"));
        }
        return m_result;
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (!m_result.ok())
            return -1;
        if (m_done >= m_size || maxSize <= 0)
            return 0;
        const zip_int64_t n = zip_fread(m_file, data, std::min<zip_uint64_t>(zip_uint64_t(maxSize), m_size - m_done));
        if (n < 0) {
            fail();
            return -1;
        }
        if (n == 0) {
            m_result = ZipArchive::fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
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
        m_result = ZipArchive::fail(statusOfEntryError(zip_error_code_zip(error), m_encrypted), errorText(error));
    }

    zip_file_t *m_file;
    zip_uint64_t m_size;
    zip_uint64_t m_done = 0;
    bool m_encrypted;
    Result m_result;
};

} // namespace

Result readEntry(const QString &path, const QString &entry, const QString &password,
                 const EntryConsumer &consume)
{
    if (!QFileInfo::exists(path))
        return fail(Status::Missing, QString());
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const zip_int64_t index = zip_name_locate(archive.get(), entry.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return fail(Status::Missing, QString());
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return fail(Status::Damaged, errorText(zip_get_error(archive.get())));
    if (st.size > MaxEntrySize)
        return fail(Status::Damaged, QStringLiteral("entry larger than 2 GiB"));
    const bool encrypted = isEncrypted(archive.get(), zip_uint64_t(index));
    zip_file_t *file = openEntry(archive.get(), zip_uint64_t(index), password.toUtf8());
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive.get()));
        return fail(statusOfEntryError(code, encrypted), errorText(zip_get_error(archive.get())));
    }
    EntryDevice device(file, st.size, encrypted);
    QString why;
    const bool accepted = consume(&device, &why);
    Result result = device.finish();
    zip_fclose(file);
    if (result.ok() && !accepted)
        result = fail(Status::Refused, why);
    return result;
}

Result readEntry(const QString &path, const QString &entry, const QString &password, QByteArray *data)
{
    data->clear();
    const Result result = readEntry(path, entry, password, [data](QIODevice *device, QString *) {
        *data = device->readAll();
        return true;
    });
    if (!result.ok())
        data->clear();
    return result;
}

Result writeEntry(const QString &path, const QString &entry, const QString &password, const QByteArray &data)
{
    return writeEntries(path, {{entry, data}}, password);
}

Result writeEntries(const QString &path, const Entries &entries, const QString &password)
{
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_CREATE | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const QByteArray secret = password.toUtf8();
    if (!password.isEmpty()) {
        if (Result checked = checkPassword(archive.get(), secret); !checked.ok())
            return checked;
    }
    for (const auto &[entry, data] : entries) {
        const QByteArray name = entry.toUtf8();
        // A replaced entry would keep the old compression level: remove, then add.
        const zip_int64_t old = zip_name_locate(archive.get(), name.constData(), ZIP_FL_NOCASE);
        if (old >= 0 && zip_delete(archive.get(), zip_uint64_t(old)) != 0)
            return fail(Status::Io, errorText(zip_get_error(archive.get())));
        zip_source_t *source = zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
        if (!source)
            return fail(Status::Io, errorText(zip_get_error(archive.get())));
        const zip_int64_t index = zip_file_add(archive.get(), name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return fail(Status::Io, errorText(zip_get_error(archive.get())));
        }
        const auto at = zip_uint64_t(index);
        if (zip_set_file_compression(archive.get(), at, ZIP_CM_DEFLATE, 1) != 0
            || zip_file_set_mtime(archive.get(), at, std::time(nullptr), 0) != 0
            || (!password.isEmpty()
                && zip_file_set_encryption(archive.get(), at, ZIP_EM_AES_256, secret.constData()) != 0))
            return fail(Status::Io, errorText(zip_get_error(archive.get())));
    }
    return closeArchive(std::move(archive), path);
}

Result removeEntry(const QString &path, const QString &entry)
{
    if (!QFileInfo::exists(path))
        return fail(Status::Missing, QString());
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const zip_int64_t index = zip_name_locate(archive.get(), entry.toUtf8().constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return fail(Status::Missing, QString());
    if (zip_delete(archive.get(), zip_uint64_t(index)) != 0)
        return fail(Status::Io, errorText(zip_get_error(archive.get())));
    return closeArchive(std::move(archive), path);
}

Result entryNames(const QString &path, QStringList *names)
{
    names->clear();
    if (!QFileInfo::exists(path))
        return fail(Status::Missing, QString());
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_RDONLY | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char *name = zip_get_name(archive.get(), zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            names->append(QString::fromUtf8(name));
    }
    return {};
}

StoreError::Kind errorKind(Status status)
{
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
    return StoreError::Io;
}

} // namespace ZipArchive
