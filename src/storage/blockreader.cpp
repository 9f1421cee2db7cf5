/*
 * Serves reads from a sequential source out of one block of up to BlockSize bytes, refilling the
 * block whenever the previous one is used up.
 */
#include "blockreader.h"

#include <cstring>

BlockReader::BlockReader(QIODevice *source)
    : m_source(source)
{
    // Unbuffered stops QIODevice from keeping a second buffer on top of m_block.
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

qint64 BlockReader::bytesAvailable() const
{
    // Sums the unread rest of the block, what the source still holds and anything QIODevice itself
    // keeps.
    return m_block.size() - m_at + m_source->bytesAvailable() + QIODevice::bytesAvailable();
}

qint64 BlockReader::readData(char *data, qint64 maxSize)
{
    // A short read would look like the end of the data to a reader: fill the
    // request across blocks.
    qint64 done = 0;
    while (done < maxSize) {
        if (m_at == m_block.size()) {
            m_block.resize(BlockSize);
            const qint64 read = m_source->read(m_block.data(), BlockSize);
            // A failed read returns -1, so the block is emptied rather than given a negative size.
            m_block.resize(std::max<qint64>(read, 0));
            m_at = 0;
            if (read < 0)
                return -1;
            if (read == 0)
                break;
        }
        const qint64 size = std::min(maxSize - done, m_block.size() - m_at);
        std::memcpy(data + done, m_block.constData() + m_at, size_t(size));
        m_at += size;
        done += size;
    }
    return done;
}
