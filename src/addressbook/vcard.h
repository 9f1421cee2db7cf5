#pragma once

#include "contactinsert.h"

#include <QByteArray>
#include <QString>

class PhotoStore;
class TDataSet;
class Tdm;

// Contacts as vCards. Written as vCard 4.0 in UTF-8, lines folded at 75
// bytes; read from 2.1, 3.0 and 4.0. Name, telephones, e-mail, addresses,
// company, post, birthday, memorial day, notes, web pages, relation and
// picture go to their vCard properties; every other field with a value goes
// to an "X-ORLIPANE-" property named after it, so a round trip loses nothing.
namespace VCard {

// Every record of the data set, with the pictures `photos` holds.
[[nodiscard]] QByteArray write(const TDataSet &contacts, const PhotoStore *photos);
// Replaces the file only once it is wholly written.
[[nodiscard]] bool exportFile(const TDataSet &contacts, const PhotoStore *photos, const QString &path, QString *error);

// Why an import took nothing; the line is where the refused card begins.
using ImportError = ContactImportError;

// Appends one contact per card, all or nothing; pictures are stored in `photos`.
// The number of contacts added, or -1.
[[nodiscard]] int import(Tdm &data, const QByteArray &bytes, const PhotoStore *photos, ImportError *error);
[[nodiscard]] int importFile(Tdm &data, const QString &path, const PhotoStore *photos, ImportError *error);

} // namespace VCard
