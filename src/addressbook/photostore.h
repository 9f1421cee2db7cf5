#pragma once

#include "storage/storeerror.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <memory>

class TGnDb;
class TGnTbl;
class Tdm;

// The pictures of the current user's contacts: one entry each in the archive
// "<user>Photo.gdb" beside the user's archive. A contact's `photo` field names
// its entry. Pictures are decoded in memory.
class PhotoStore
{
public:
    explicit PhotoStore(const Tdm &data);
    ~PhotoStore();

    [[nodiscard]] QString archivePath() const;

    // The picture of an entry; a null image when there is none or it cannot be decoded.
    [[nodiscard]] QImage image(const QString &entry) const;
    [[nodiscard]] QByteArray bytes(const QString &entry) const;

    // Stores picture bytes under a new entry name of their own, so two contacts
    // never share an entry; "" with the reason in `error` when the bytes are no
    // picture or cannot be written.
    [[nodiscard]] QString add(const QByteArray &bytes, QString *error) const;
    void remove(const QString &entry) const;

    // Gives the current contact a new picture: the new entry is stored, the
    // contact and the contact table saved, and only then the old entry removed.
    bool replace(TGnTbl &contacts, const QByteArray &bytes, QString *error) const;

private:
    // Under the user's current key: a change of password moves the archive.
    [[nodiscard]] TGnDb &archive() const;

    const Tdm &m_data;
    std::unique_ptr<TGnDb> m_archive;
};
