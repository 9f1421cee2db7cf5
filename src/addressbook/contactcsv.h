#pragma once

#include "contactinsert.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class ContactFieldList;
class PhotoStore;
class TDataSet;
class Tdm;

// Contacts as comma-separated text: a header of the fields' captions, then one
// line per contact with every field in table order, each followed by ",". Line
// breaks inside a value are written as "<br>"; a value holding a comma or a
// quote is put in double quotes.
namespace ContactCsv {

inline const QString LineBreak = QStringLiteral("<br>");

[[nodiscard]] QByteArray write(const TDataSet &contacts, const ContactFieldList &fields);
// Replaces the file only once it is wholly written.
[[nodiscard]] bool exportFile(
    const TDataSet &contacts, const ContactFieldList &fields, const QString &path, QString *error);

// One column of an import file and the caption of the field that takes it ("" skips it).
struct MapRow
{
    QString source;
    QString target;
    friend bool operator==(const MapRow &, const MapRow &) = default;
};

using ImportError = ContactImportError;

// The records of an import file: UTF-8 when valid, else GB18030; broken quotes
// are mended. The first record is the header.
struct ImportFile
{
    QStringList header;
    QList<QStringList> rows;
    QList<int> lines; // line of each row
};
[[nodiscard]] bool readFile(const QString &path, ImportFile *file, ImportError *error);
[[nodiscard]] ImportFile parse(const QString &text);

// The proposed mapping: each column to the field whose caption is the
// column's name without blanks; no match maps to nothing.
[[nodiscard]] QList<MapRow> propose(const QStringList &header, const ContactFieldList &fields);

// Appends one contact per row; all or nothing. A value its field refuses (a
// date that is none, a text longer than the field) stops the import. The
// initials are given to contacts whose name is imported; a picture named by an
// entry that `photos` holds is copied to an entry of the new contact's own.
// The number of contacts added, or -1.
[[nodiscard]] int import(Tdm &data, const ImportFile &file, const QList<MapRow> &mapping,
    const ContactFieldList &fields, const PhotoStore *photos, ImportError *error);

} // namespace ContactCsv
