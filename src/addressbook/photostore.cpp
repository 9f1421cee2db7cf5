/*
 * Keeps contact pictures as separate entries in a side archive whose file the data module names,
 * and every access goes through archive(), which sets the password again first. add checks that
 * the bytes decode as a picture and writes them under a fresh random name. replace links that
 * entry to the current contact row, and it removes the old entry only after the row is saved.
 */
#include "photostore.h"

#include "storage/tdm.h"
#include "storage/tgndb.h"

#include <QBuffer>
#include <QImageReader>
#include <QUuid>

namespace {

// The format's usual suffix, so the entry tells what it holds.
QString pictureSuffix(const QByteArray &bytes)
{
    // The reader guesses the format from the bytes themselves, so an unrecognised picture gives an
    // empty format and therefore an empty suffix, which add treats as a rejection.
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return QString::fromLatin1(reader.format()).toLower();
}

} // namespace

PhotoStore::PhotoStore(const Tdm &data)
    : m_data(data)
    , m_archive(std::make_unique<TGnDb>())
{
    m_archive->setDatabaseFile(data.photoDatabaseFile());
}

PhotoStore::~PhotoStore() = default;

TGnDb &PhotoStore::archive() const
{
    m_archive->setPassword(m_data.sideArchivePassword());
    return *m_archive;
}

QString PhotoStore::archivePath() const
{
    return m_archive->archivePath();
}

QByteArray PhotoStore::bytes(const QString &entry) const
{
    QByteArray data;
    // An empty name never reaches the archive, and a failed read gives an empty array, which
    // QImage::fromData turns into a null image.
    if (entry.isEmpty() || archive().readEntry(entry, &data).isError())
        return {};
    return data;
}

QImage PhotoStore::image(const QString &entry) const
{
    return QImage::fromData(bytes(entry));
}

QString PhotoStore::add(const QByteArray &bytes, QString *error) const
{
    const QString suffix = pictureSuffix(bytes);
    // Both checks are needed: a known header does not guarantee that the data decodes.
    if (suffix.isEmpty() || QImage::fromData(bytes).isNull()) {
        *error = QStringLiteral("not a picture");
        return {};
    }
    // The name is a brace-less UUID plus the suffix, for example "….png" for PNG bytes.
    const QString entry = QUuid::createUuid().toString(QUuid::WithoutBraces) + u'.' + suffix;
    if (const StoreError written = archive().writeEntry(entry, bytes); written.isError()) {
        *error = written.describe();
        return {};
    }
    return entry;
}

void PhotoStore::remove(const QString &entry) const
{
    if (!entry.isEmpty())
        (void)archive().removeEntry(entry);
}

bool PhotoStore::replace(TGnTbl &contacts, const QByteArray &bytes, QString *error) const
{
    // recNo() below zero means there is no current row to give a picture to.
    if (contacts.fieldIndex(u"photo") < 0 || contacts.recNo() < 0) {
        *error = QStringLiteral("the contact table has no picture field");
        return false;
    }
    const QString old = contacts.text(u"photo");
    const QString entry = add(bytes, error);
    if (entry.isEmpty())
        return false;
    // If any step fails, the edit is cancelled and the new entry is deleted, so the contact keeps
    // its old picture and no unreferenced entry is left behind.
    if (!contacts.setValue(u"photo", entry) || !contacts.post() || !contacts.Save()) {
        *error = contacts.lastError().describe();
        contacts.cancel();
        remove(entry);
        return false;
    }
    // The old entry goes last, so any earlier failure leaves the previous picture intact.
    remove(old);
    return true;
}
