#pragma once

#include <QByteArray>
#include <QIODevice>

// Reads a sequential device in large blocks. A stream parser that asks for a
// few bytes at a time then costs a copy from memory instead of a call down
// through the archive's decryption and decompression for every value.
class BlockReader : public QIODevice
{
public:
    static constexpr qint64 BlockSize = 1 << 20;

    // Opens itself for reading; `source` must stay open while it is read.
    explicit BlockReader(QIODevice *source);

    [[nodiscard]] bool isSequential() const override { return true; }
    [[nodiscard]] qint64 bytesAvailable() const override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_source;
    QByteArray m_block;
    qint64 m_at = 0;
};
