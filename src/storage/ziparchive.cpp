#include "ziparchive.h"

#include <QFile>
#include <QFileInfo>

#include <zip.h>

#include <fcntl.h>
#include <unistd.h>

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

} // namespace

Result readEntry(const QString &path, const QString &entry, const QString &password, QByteArray *data)
{
    data->clear();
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
    // Read until the library reports the end: only then are CRC and MAC checked.
    data->resize(qsizetype(st.size));
    zip_uint64_t done = 0;
    Result result;
    for (;;) {
        char spare[1];
        char *target = done < st.size ? data->data() + done : spare;
        const zip_uint64_t room = done < st.size ? st.size - done : 1;
        const zip_int64_t n = zip_fread(file, target, room);
        if (n < 0) {
            result = fail(statusOfEntryError(zip_error_code_zip(zip_file_get_error(file)), encrypted),
                          errorText(zip_file_get_error(file)));
            break;
        }
        if (n == 0)
            break;
        if (done >= st.size) {
            result = fail(Status::Damaged, QStringLiteral("entry longer than its recorded size"));
            break;
        }
        done += zip_uint64_t(n);
    }
    zip_fclose(file);
    if (result.ok() && done != st.size)
        result = fail(Status::Damaged, QStringLiteral("entry shorter than its recorded size"));
    if (!result.ok())
        data->clear();
    return result;
}

Result writeEntry(const QString &path, const QString &entry, const QString &password, const QByteArray &data)
{
    ArchivePtr archive;
    if (Result opened = openArchive(path, ZIP_CREATE | ZIP_CHECKCONS, &archive); !opened.ok())
        return opened;
    const QByteArray secret = password.toUtf8();
    if (!password.isEmpty()) {
        if (Result checked = checkPassword(archive.get(), secret); !checked.ok())
            return checked;
    }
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
    }
    return StoreError::Io;
}

} // namespace ZipArchive
