#pragma once

#include <QList>
#include <QString>

class Tdm;

// The words of the stored messages, for the search window: an SQLite FTS5
// table with the trigram tokenizer, which finds Chinese words without
// segmenting them. It lives in a database of its own attached to the data
// module's connection and is kept whole as one entry of the user's archive.
// A row's number is the message's `MailID`. User-interface thread only.
class MailTextIndex
{
public:
    static QString entryName() { return QStringLiteral("MailText"); }

    explicit MailTextIndex(Tdm &data);

    // Attaches the index of the current user, reading it from the archive when
    // another user's (or none) is attached. False when it cannot be read.
    bool open();
    // Adds or replaces the text of a message.
    bool add(qint64 mailId, const QString &text);
    // Drops the texts of messages no longer in the message list; how many, or -1 on failure.
    int prune();
    // Writes the index into the user's archive.
    bool save();

    // The messages whose text holds every blank-separated word, letter case ignored.
    [[nodiscard]] QList<qint64> find(const QString &words) const;
    // The messages of the list that have no text in the index yet.
    [[nodiscard]] QList<qint64> missing() const;

private:
    [[nodiscard]] bool isAttached() const;
    [[nodiscard]] QString loadedArchive() const;
    bool attach(const QByteArray &stored);

    Tdm &m_data;
};
