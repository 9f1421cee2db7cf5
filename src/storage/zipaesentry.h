#pragma once

#include "ziparchive.h"
#include "zipdirectory.h"
#include "zippassword.h"

#include <QIODevice>

#include <memory>

class QFile;

// An entry under WinZip AES encryption, deflated or stored, read straight from
// the file as a sequential device. libzip decrypts such an entry one block of
// 16 bytes per call to the processor's slowest AES code, which made that the
// larger part of loading a big table; here the key stream is made many blocks
// at a time. The checks are libzip's: the password verifier on start, then at
// the end the authentication code, the sizes and, for AE-1, the CRC.
class ZipAesEntry : public QIODevice
{
public:
    // Whether `record` is an entry this reads.
    [[nodiscard]] static bool reads(const ZipDirectory::Record &record);

    // `file` is open for reading and outlives the device.
    ZipAesEntry(QFile &file, const ZipDirectory::Record &record);
    ~ZipAesEntry() override;

    // Derives the keys and checks the password verifier; WrongPassword when it refuses.
    [[nodiscard]] ZipArchive::Result start(const QByteArray &password);
    // Reads what is left and checks the entry: only then is what was read to be trusted.
    [[nodiscard]] ZipArchive::Result finish();

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // The uncompressed size the directory gives.
    [[nodiscard]] quint64 entrySize() const { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    struct Crypto;

    // Reads, authenticates and decrypts the next piece of the encrypted data; false at its end or on failure.
    bool refill();
    qint64 fail(ZipArchive::Status status, const QString &detail);
    [[nodiscard]] ZipArchive::Result checkEnd();

    QFile &m_file;
    ZipPassword::AesField m_field;
    quint64 m_next = 0; // file offset of the encrypted data not read yet
    quint64 m_left = 0; // encrypted bytes not read yet
    quint64 m_block = 0; // blocks of key stream used so far
    quint32 m_crc = 0; // of the plain data, for AE-1
    quint32 m_expectedCrc = 0;
    quint64 m_size = 0; // uncompressed size the directory gives
    quint64 m_done = 0; // uncompressed bytes handed out
    bool m_ended = false; // the compressed stream came to its end
    QByteArray m_plain; // decrypted data not handed to the decompressor yet
    qsizetype m_used = 0;
    std::unique_ptr<Crypto> m_crypto;
    ZipArchive::Result m_result;
};
