/*
 * Checks that ZipArchive reads AES-encrypted zip entries produced by libzip, both whole into a
 * buffer and streamed through a callback in pieces, and that it refuses a wrong password, changed
 * ciphertext, a changed authentication code and a shortened size. Each archive is written by
 * libzip and then patched directly: the test finds the last central directory record
 * ("PK\x01\x02") and rewrites little-endian fields at fixed offsets of that record and of the
 * local header at offset 0. A refused entry must leave the output empty and the file unchanged.
 */
#include "crashpayload.h"

#include "storage/ziparchive.h"

#include <QFile>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <zip.h>
#include <zlib.h>

// The reader of AES entries that works without libzip: it must give back what
// libzip and other tools encrypted, and refuse what libzip refuses.
namespace {

const char Password[] = "right password";

// A compressible text and incompressible bytes, `size` bytes in all.
QByteArray payload(int size)
{
    // Half compressible text, then incompressible bytes, cut to exactly `size`: for 100000 the
    // loop adds lines until the text reaches 50000 bytes, and the random tail is trimmed so the
    // sum is 100000.
    QByteArray text;
    for (int line = 0; text.size() < size / 2; ++line)
        text += "line " + QByteArray::number(line) + " of the table\n";
    return (text + CrashPayload::bytes(3, size)).left(size);
}

// An archive holding `data` as the one entry "entry", written by libzip.
bool writeWithLibzip(const QString &path, const QByteArray &data, zip_int32_t method, zip_uint16_t encryption)
{
    int code = 0;
    // ZIP_TRUNCATE throws away any archive already at the path, so each call starts from an empty
    // archive.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive)
        return false;
    // With freep 0, libzip neither copies nor frees the buffer, so `data` must stay alive until
    // zip_close, where the entry is actually written.
    zip_source_t *source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    const zip_int64_t index = zip_file_add(archive, "entry", source, ZIP_FL_OVERWRITE);
    const bool set = index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), method, 0) == 0
        && zip_file_set_encryption(archive, zip_uint64_t(index), encryption, Password) == 0;
    // On any failure the archive is discarded, so nothing at all is written to the path.
    if (!set) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void putFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The entry read in pieces of an odd size, as a table is read.
ZipArchive::Result readInPieces(const QString &path, const QString &password, QByteArray *data)
{
    data->clear();
    return ZipArchive::readEntry(
        path, QStringLiteral("entry"), password, [data](QIODevice *device, QString *) {
            // 997 does not divide by 16, so the pieces straddle AES block boundaries instead of
            // lining up with them.
            char piece[997];
            for (qint64 n = 0; (n = device->read(piece, sizeof piece)) > 0;)
                data->append(piece, n);
            // Accepting everything it was given; the refusing reader further down shows the
            // opposite path.
            return true;
        });
}

} // namespace

class TestAesEntry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsWhatLibzipWrote_data();
    void readsWhatLibzipWrote();
    void aeOneEntryChecksItsCrc_data();
    void aeOneEntryChecksItsCrc();
    void damageIsRefused_data();
    void damageIsRefused();
    void readerThatStopsEarlyStillGetsTheChecks();

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The temporary folder is shared by all the tests, so the previous test's archive is removed
// before each one.
void TestAesEntry::init()
{
    m_path = m_dir.filePath(QStringLiteral("a.zip"));
    QFile::remove(m_path);
}

void TestAesEntry::readsWhatLibzipWrote_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("encryption");
    // Sizes around the 16-byte AES block: empty, one byte, exactly one block and one block plus a
    // byte; the large rows need many reads, and the last two cover the 128- and 192-bit keys.
    QTest::newRow("empty") << 0 << int(ZIP_CM_DEFLATE) << int(ZIP_EM_AES_256);
    QTest::newRow("one byte") << 1 << int(ZIP_CM_DEFLATE) << int(ZIP_EM_AES_256);
    QTest::newRow("one block stored") << 16 << int(ZIP_CM_STORE) << int(ZIP_EM_AES_256);
    QTest::newRow("a block and a byte stored") << 17 << int(ZIP_CM_STORE) << int(ZIP_EM_AES_256);
    QTest::newRow("many pieces deflated") << 1500 * 1000 << int(ZIP_CM_DEFLATE) << int(ZIP_EM_AES_256);
    QTest::newRow("many pieces stored") << 700 * 1000 + 5 << int(ZIP_CM_STORE) << int(ZIP_EM_AES_256);
    QTest::newRow("128 bits") << 40000 << int(ZIP_CM_DEFLATE) << int(ZIP_EM_AES_128);
    QTest::newRow("192 bits") << 40000 << int(ZIP_CM_STORE) << int(ZIP_EM_AES_192);
}

void TestAesEntry::readsWhatLibzipWrote()
{
    QFETCH(int, size);
    QFETCH(int, method);
    QFETCH(int, encryption);
    const QByteArray data = payload(size);
    QVERIFY(writeWithLibzip(m_path, data, method, zip_uint16_t(encryption)));
    QByteArray whole;
    QVERIFY(
        ZipArchive::readEntry(m_path, QStringLiteral("ENTRY"), QString::fromLatin1(Password), &whole).ok());
    QCOMPARE(whole, data);
    QByteArray pieces;
    QVERIFY(readInPieces(m_path, QString::fromLatin1(Password), &pieces).ok());
    QCOMPARE(pieces, data);
}

void TestAesEntry::aeOneEntryChecksItsCrc_data()
{
    QTest::addColumn<bool>("rightCrc");
    QTest::newRow("right checksum") << true;
    QTest::newRow("wrong checksum") << false;
}

// AE-1 entries, as other tools write them, carry the CRC of the plain data:
// libzip writes AE-2, so its entry is turned into one.
void TestAesEntry::aeOneEntryChecksItsCrc()
{
    QFETCH(bool, rightCrc);
    const QByteArray data = payload(50000);
    QVERIFY(writeWithLibzip(m_path, data, ZIP_CM_DEFLATE, ZIP_EM_AES_256));
    QByteArray bytes = fileBytes(m_path);
    // CRC-32 of the plain data, one too high in the wrong-checksum row.
    const quint32 crc
        = quint32(crc32(0, reinterpret_cast<const Bytef *>(data.constData()), uInt(data.size())))
        + (rightCrc ? 0 : 1);
    const qsizetype central = bytes.lastIndexOf("PK\x01\x02");
    // The central record's fixed part is 46 bytes, with the name length at offset 28, so the extra
    // field starts right after the name: for "entry", at central + 51.
    const qsizetype extra = central + 46 + qFromLittleEndian<quint16>(bytes.constData() + central + 28);
    // 0x9901 is the header ID of the AES extra field; the test relies on it coming first.
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + extra), quint16(0x9901));
    // Bytes 4-5 of that field hold the vendor version: 1 turns the entry into AE-1, whose CRC must
    // then match the plain data.
    qToLittleEndian<quint16>(1, bytes.data() + extra + 4);
    // The CRC sits at offset 16 of the central record and at offset 14 of the local header, which
    // begins at file offset 0 because the archive holds a single entry.
    qToLittleEndian<quint32>(crc, bytes.data() + central + 16);
    qToLittleEndian<quint32>(crc, bytes.data() + 14); // the local header of the one entry
    putFileBytes(m_path, bytes);

    QByteArray read;
    const ZipArchive::Result result = readInPieces(m_path, QString::fromLatin1(Password), &read);
    // Only the right CRC lets the AE-1 entry through; the wrong one must fail even though the
    // decryption itself succeeds.
    QCOMPARE(result.ok(), rightCrc);
    if (rightCrc)
        QCOMPARE(read, data);
}

void TestAesEntry::damageIsRefused_data()
{
    QTest::addColumn<QString>("damage");
    QTest::addColumn<int>("status"); // -1: any failure
    QTest::newRow("wrong password") << "password" << int(ZipArchive::Status::WrongPassword);
    QTest::newRow("encrypted data") << "data" << -1;
    QTest::newRow("authentication code") << "code" << -1;
    QTest::newRow("cut short") << "cut" << int(ZipArchive::Status::Damaged);
}

void TestAesEntry::damageIsRefused()
{
    QFETCH(QString, damage);
    QFETCH(int, status);
    QVERIFY(writeWithLibzip(m_path, payload(100000), ZIP_CM_DEFLATE, ZIP_EM_AES_256));
    QByteArray bytes = fileBytes(m_path);
    const qsizetype central = bytes.lastIndexOf("PK\x01\x02");
    QString password = QString::fromLatin1(Password);
    if (damage == u"password") {
        password = QStringLiteral("wrong password");
    } else if (damage == u"data") {
        // With 100000 bytes of payload, half of the directory's offset lies inside the encrypted
        // data; one bit is flipped there.
        bytes[central / 2] = char(bytes[central / 2] ^ 0x20);
    } else if (damage == u"code") {
        // The 10-byte authentication code ends the entry's data just before the central directory,
        // so central - 3 falls inside it.
        bytes[central - 3] = char(bytes[central - 3] ^ 0x01);
    } else {
        // The directory and the local header say the entry is 20 bytes shorter than it is.
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + central + 20) - 20;
        qToLittleEndian<quint32>(size, bytes.data() + central + 20);
        qToLittleEndian<quint32>(size, bytes.data() + 18);
    }
    putFileBytes(m_path, bytes);

    QByteArray read;
    const ZipArchive::Result result = readInPieces(m_path, password, &read);
    // Both ways of reading must fail, the buffer version must leave nothing behind, and neither
    // may touch the file.
    QVERIFY(!result.ok());
    if (status >= 0)
        QCOMPARE(int(result.status), status);
    QByteArray whole;
    QVERIFY(!ZipArchive::readEntry(m_path, QStringLiteral("entry"), password, &whole).ok());
    QVERIFY(whole.isEmpty());
    QCOMPARE(fileBytes(m_path), bytes);
}

// The checks at the end are made whatever the reader took: a consumer that has
// what it needs early still learns that the entry is damaged.
void TestAesEntry::readerThatStopsEarlyStillGetsTheChecks()
{
    QVERIFY(writeWithLibzip(m_path, payload(100000), ZIP_CM_DEFLATE, ZIP_EM_AES_256));
    // Takes only 100 bytes and accepts; the read is still expected to succeed, so the unread rest
    // is processed and checked.
    const auto firstBytes = [](QIODevice *device, QString *) { return device->read(100).size() == 100; };
    QVERIFY(ZipArchive::readEntry(m_path, QStringLiteral("entry"), QString::fromLatin1(Password), firstBytes)
                .ok());
    const auto refuses = [](QIODevice *, QString *why) {
        *why = QStringLiteral("not a table");
        return false;
    };
    const ZipArchive::Result refused
        = ZipArchive::readEntry(m_path, QStringLiteral("entry"), QString::fromLatin1(Password), refuses);
    // The reader's refusal is passed back as Refused, carrying the reason the callback wrote.
    QCOMPARE(int(refused.status), int(ZipArchive::Status::Refused));
    QCOMPARE(refused.detail, QStringLiteral("not a table"));

    QByteArray bytes = fileBytes(m_path);
    const qsizetype central = bytes.lastIndexOf("PK\x01\x02");
    // Damaging the authentication code makes even the reader that stops after 100 bytes fail,
    // because the check at the end is still made.
    bytes[central - 3] = char(bytes[central - 3] ^ 0x01);
    putFileBytes(m_path, bytes);
    QVERIFY(!ZipArchive::readEntry(m_path, QStringLiteral("entry"), QString::fromLatin1(Password), firstBytes)
                 .ok());
}

QTEST_GUILESS_MAIN(TestAesEntry)
#include "tst_aesentry.moc"
