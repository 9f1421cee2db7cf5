/*
 * Wraps libzip for the archive code. It maps libzip error codes to Result statuses, opens
 * archives, checks a password by opening one encrypted entry, and builds a whole zip in memory.
 * packEntries() opens an archive on a growable buffer source, adds each entry through addEntry()
 * and closes it. readSource() then copies the written bytes out. writeAt() and readAt() loop over
 * pwrite and pread until every byte is transferred, and the sync helpers fsync a file or its
 * folder.
 */
#include "zipsupport.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace ZipSupport {

using ZipArchive::Result;
using ZipArchive::Status;

QString codeText(int code)
{
    zip_error_t error;
    // The error made from the code is freed only after its text has been copied into a QString.
    zip_error_init_with_code(&error, code);
    QString text = errorText(&error);
    zip_error_fini(&error);
    return text;
}

namespace {

Status statusOfOpenError(int code)
{
    switch (code) {
    // These codes mean the file is not a readable zip, so they count as damage; every other code
    // counts as I/O.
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

void syncPath(const QString &path)
{
    // A read-only descriptor is enough for fsync and also opens a folder; any failure is ignored.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Frees a source that no archive has taken over.
struct FreeSource
{
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using SourcePtr = std::unique_ptr<zip_source_t, FreeSource>;

Result sourceError(zip_source_t *source)
{
    return fail(Status::Io, errorText(zip_source_error(source)));
}

// The bytes a closed in-memory archive wrote into its source.
Result readSource(zip_source_t *source, QByteArray *bytes)
{
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known before the source is opened for reading.
    if (zip_source_stat(source, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(source) != 0)
        return sourceError(source);
    // The buffer is sized first so that the read fills it in place.
    bytes->resize(qsizetype(st.size));
    const zip_int64_t n = zip_source_read(source, bytes->data(), st.size);
    zip_source_close(source);
    if (n != zip_int64_t(st.size))
        return sourceError(source);
    return {};
}

} // namespace

Result fail(Status status, const QString &detail)
{
    return {status, detail};
}

QString errorText(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

Result archiveError(zip_t *archive, Status status)
{
    return fail(status, errorText(zip_get_error(archive)));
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
        return fail(statusOfOpenError(code), codeText(code));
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

// Opening an entry checks the password verifier.
Result checkPassword(zip_t *archive, const QByteArray &password, const QByteArray &anchor)
{
    // ZIP_FL_NOCASE matches the anchor without regard to case, as ZipDirectory::find does.
    const zip_int64_t anchorAt = anchor.isEmpty() ? -1 : zip_name_locate(archive, anchor.constData(), ZIP_FL_NOCASE);
    const bool anchored = anchorAt >= 0 && isEncrypted(archive, zip_uint64_t(anchorAt));
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // When the anchor is encrypted, the scan starts at it; otherwise it starts at 0. Either way,
    // the first encrypted entry reached decides the result.
    for (zip_int64_t i = anchored ? anchorAt : 0; i < count; ++i) {
        if (!isEncrypted(archive, zip_uint64_t(i)))
            continue;
        zip_file_t *file = zip_fopen_index_encrypted(archive, zip_uint64_t(i), 0, password.constData());
        if (file) {
            zip_fclose(file);
            return {};
        }
        // The failed open's code is mapped as encrypted, so a CRC or data error also reads as a
        // wrong password.
        const int code = zip_error_code_zip(zip_get_error(archive));
        return archiveError(archive, statusOfEntryError(code, true));
    }
    // An archive with no encrypted entry accepts any password.
    return {};
}

Result addEntry(zip_t *archive, const QByteArray &name, const QByteArray &data, const QByteArray &secret)
{
    // With freep at 0, libzip reads `data` without owning it, so `data` must outlive zip_close.
    zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    if (!source)
        return archiveError(archive);
    const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
    // The source was not taken over, so it is freed here.
    if (index < 0) {
        zip_source_free(source);
        return archiveError(archive);
    }
    const auto at = zip_uint64_t(index);
    if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 1) != 0
        || zip_file_set_mtime(archive, at, std::time(nullptr), 0) != 0
        || (!secret.isEmpty() && zip_file_set_encryption(archive, at, ZIP_EM_AES_256, secret.constData()) != 0))
        return archiveError(archive);
    return {};
}

Result packEntries(const ZipArchive::Entries &entries, const QList<QByteArray> &secrets, QByteArray *zip)
{
    zip_error_t error;
    zip_error_init(&error);
    // An empty growable buffer that the archive writes into.
    SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!buffer) {
        const Result result = fail(Status::Io, errorText(&error));
        zip_error_fini(&error);
        return result;
    }
    ArchivePtr archive(zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error));
    if (!archive) {
        const Result result = fail(Status::Io, errorText(&error));
        zip_error_fini(&error);
        return result;
    }
    // The archive owns the source now; the extra reference keeps it past zip_close.
    zip_source_keep(buffer.get());
    // `secrets` is indexed alongside `entries`, so it needs at least as many items.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (Result added = addEntry(archive.get(), entries[i].first.toUtf8(), entries[i].second, secrets[i]); !added.ok())
            return added;
    }
    // If the close fails, the archive is still owned and ArchivePtr discards it.
    if (zip_close(archive.get()) != 0)
        return archiveError(archive.get());
    // A successful zip_close has already freed the archive, so it must not be discarded again.
    archive.release();
    return readSource(buffer.get(), zip);
}

bool writeAt(int fd, const QByteArray &bytes, quint64 offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // A short write continues from `done`, EINTR is retried, and a return of 0 fails so the
        // loop cannot spin.
        const ssize_t n = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool readAt(int fd, char *data, qsizetype size, quint64 offset)
{
    qsizetype done = 0;
    while (done < size) {
        // A return of 0 means the file ended before `size` bytes, which gives false.
        const ssize_t n = ::pread(fd, data + done, size_t(size - done), off_t(offset + quint64(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

void syncFile(const QString &path)
{
    syncPath(path);
}

void syncFolderOf(const QString &path)
{
    syncPath(QFileInfo(path).absolutePath());
}

} // namespace ZipSupport
