/*
 * Converts contacts to and from vCard text. Writing emits one version 4.0 card per record through
 * CardWriter, which reads each field as text, escapes it and folds long lines. Fields without a
 * standard property are written under an extension prefix so that import can restore them. Reading
 * takes the cards from VCardReader::parse, and CardReader fills one ContactValues per card,
 * keeping the first value given for each field. All rows are then appended at once, and a refused
 * value or a failed append aborts the import and removes the photos added to the store during it.
 */
#include "vcard.h"

#include "contactinsert.h"
#include "photostore.h"
#include "vcardreader.h"

#include "storage/dataset.h"
#include "storage/gbtext.h"
#include "storage/tdm.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSaveFile>

namespace VCard {

namespace {

// The fields that have a vCard property of their own; the initials are derived from the name.
const QStringList MappedFields { QStringLiteral("name"), QStringLiteral("ShortName"), QStringLiteral("nickname"),
    QStringLiteral("Mobil"), QStringLiteral("HomeTel"), QStringLiteral("OTel"), QStringLiteral("ofax"),
    QStringLiteral("hfax"), QStringLiteral("pager"), QStringLiteral("Email"), QStringLiteral("street"),
    QStringLiteral("city"), QStringLiteral("province"), QStringLiteral("postcode"), QStringLiteral("nation"),
    QStringLiteral("ostreet"), QStringLiteral("ocity"), QStringLiteral("oProvince"), QStringLiteral("opostcode"),
    QStringLiteral("onation"), QStringLiteral("company"), QStringLiteral("dept"), QStringLiteral("duty"),
    QStringLiteral("BirthDay"), QStringLiteral("MemoDay"), QStringLiteral("memo"), QStringLiteral("hpage"),
    QStringLiteral("opage"), QStringLiteral("relate"), QStringLiteral("photo") };

// card() appends the upper-cased field name to this prefix for each field missing from
// MappedFields, and take() strips it off again on import.
const QString Extension = QStringLiteral("X-ORLIPANE-");

QString escaped(QString text)
{
    // The backslash is escaped first; otherwise the backslashes added before commas and semicolons
    // would be doubled again.
    text.replace(u'\\', QStringLiteral("\\\\")).replace(u',', QStringLiteral("\\,")).replace(u';', QStringLiteral("\\;"));
    // CRLF is replaced before a lone LF or CR, so one line break becomes one \n rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\\n")).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\n"));
    return text;
}

// Folds a content line at 75 bytes without splitting a UTF-8 sequence.
QByteArray folded(const QByteArray &line)
{
    QByteArray out;
    qsizetype start = 0;
    int limit = 75;
    while (line.size() - start > limit) {
        qsizetype end = start + limit;
        // Steps back while the byte at the cut is a UTF-8 continuation byte (10xxxxxx), so the cut
        // falls before the lead byte of its sequence.
        while (end > start && (uchar(line[end]) & 0xC0) == 0x80)
            --end;
        out += line.mid(start, end - start) + "\r\n ";
        start = end;
        limit = 74; // the leading blank counts
    }
    return out + line.mid(start) + "\r\n";
}

class CardWriter
{
public:
    CardWriter(const TDataSet &contacts, int row)
        : m_contacts(contacts)
        , m_row(row)
    {
    }

    [[nodiscard]] QString text(const QString &field) const
    {
        const int column = m_contacts.fieldIndex(field);
        if (column < 0)
            return {};
        const FieldDef &def = m_contacts.fields()[column];
        const QVariant stored = m_contacts.storedAt(m_row, column);
        if (def.type == FieldType::Date)
            return stored.isNull() ? QString() : QString(stored.toString()).remove(u'.');
        return Fields::storedToText(def, stored);
    }

    void line(const QString &property, const QString &value)
    {
        // Empty values write nothing, so a field without content produces no property at all.
        if (!value.isEmpty())
            m_out += folded((property + u':' + value).toUtf8());
    }

    void simple(const QString &property, const QString &field) { line(property, escaped(text(field))); }

    // A structured value, written when any of its parts has a value.
    void structured(const QString &property, const QStringList &fields, int leadingEmpty = 0)
    {
        // This begins with leadingEmpty empty parts. ADR passes 2 for the post office box and
        // extended address, so the street lands in the third component.
        QStringList parts(leadingEmpty);
        bool any = false;
        for (const QString &field : fields) {
            parts << escaped(text(field));
            any = any || !parts.last().isEmpty();
        }
        if (any)
            line(property, parts.join(u';'));
    }

    void raw(const QByteArray &bytes) { m_out += bytes; }
    [[nodiscard]] QByteArray result() const { return m_out; }

private:
    const TDataSet &m_contacts;
    int m_row;
    QByteArray m_out;
};

QString imageMime(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    const QByteArray format = QImageReader(&buffer).format().toLower();
    // QImageReader names such as "jpg" are mapped to the "jpeg" subtype; any other format name is
    // used lower-cased as it stands.
    return QStringLiteral("image/") + QString::fromLatin1(format == "jpg" ? QByteArray("jpeg") : format);
}

QByteArray card(const TDataSet &contacts, int row, const PhotoStore *photos)
{
    CardWriter card(contacts, row);
    card.raw("BEGIN:VCARD\r\nVERSION:4.0\r\n");
    const QString name = escaped(card.text(QStringLiteral("name")));
    card.line(QStringLiteral("FN"), name);
    // The name field is not split, so N carries the whole name as the family name, followed by
    // four empty components.
    card.line(QStringLiteral("N"), name.isEmpty() ? QString() : name + QStringLiteral(";;;;"));
    card.simple(QStringLiteral("NICKNAME"), QStringLiteral("nickname"));
    card.simple(QStringLiteral("TEL;TYPE=cell"), QStringLiteral("Mobil"));
    card.simple(QStringLiteral("TEL;TYPE=\"home,voice\""), QStringLiteral("HomeTel"));
    card.simple(QStringLiteral("TEL;TYPE=\"work,voice\""), QStringLiteral("OTel"));
    card.simple(QStringLiteral("TEL;TYPE=\"work,fax\""), QStringLiteral("ofax"));
    card.simple(QStringLiteral("TEL;TYPE=\"home,fax\""), QStringLiteral("hfax"));
    card.simple(QStringLiteral("TEL;TYPE=pager"), QStringLiteral("pager"));
    card.simple(QStringLiteral("EMAIL"), QStringLiteral("Email"));
    card.structured(QStringLiteral("ADR;TYPE=home"), { QStringLiteral("street"), QStringLiteral("city"),
        QStringLiteral("province"), QStringLiteral("postcode"), QStringLiteral("nation") }, 2);
    card.structured(QStringLiteral("ADR;TYPE=work"), { QStringLiteral("ostreet"), QStringLiteral("ocity"),
        QStringLiteral("oProvince"), QStringLiteral("opostcode"), QStringLiteral("onation") }, 2);
    card.structured(QStringLiteral("ORG"), { QStringLiteral("company"), QStringLiteral("dept") });
    card.simple(QStringLiteral("TITLE"), QStringLiteral("duty"));
    // Dates go straight to line() without escaping, because text() already reduces date fields to
    // digits.
    card.line(QStringLiteral("BDAY"), card.text(QStringLiteral("BirthDay")));
    card.line(QStringLiteral("ANNIVERSARY"), card.text(QStringLiteral("MemoDay")));
    card.simple(QStringLiteral("NOTE"), QStringLiteral("memo"));
    card.simple(QStringLiteral("URL;TYPE=home"), QStringLiteral("hpage"));
    card.simple(QStringLiteral("URL;TYPE=work"), QStringLiteral("opage"));
    card.simple(QStringLiteral("CATEGORIES"), QStringLiteral("relate"));
    // The picture is looked up by the text of the photo field. Without a store, or without bytes,
    // no PHOTO line is written. The data URI is folded like any other line.
    if (const QByteArray picture = photos ? photos->bytes(card.text(QStringLiteral("photo"))) : QByteArray();
        !picture.isEmpty()) {
        card.line(QStringLiteral("PHOTO"),
            QStringLiteral("data:") + imageMime(picture) + QStringLiteral(";base64,") + QString::fromLatin1(picture.toBase64()));
    }
    for (const FieldDef &field : contacts.fields()) {
        // The comparison ignores case, so a field whose name differs from an entry only in letter
        // case is not also written as an extension.
        if (!MappedFields.contains(field.name, Qt::CaseInsensitive)) {
            const int column = contacts.fieldIndex(field.name);
            card.line(Extension + field.name.toUpper(), escaped(Fields::storedToText(field, contacts.storedAt(row, column))));
        }
    }
    card.raw("END:VCARD\r\n");
    return card.result();
}

// Turns one card into the values of a new contact.
class CardReader
{
public:
    CardReader(const TGnTbl &table, const PhotoStore *photos, QStringList *addedPhotos)
        : m_table(table)
        , m_photos(photos)
        , m_addedPhotos(addedPhotos)
    {
    }

    // One reader serves every card; the per-card state is reset here at each call.
    bool read(const VCardReader::Card &card, ContactValues *row, ImportError *error)
    {
        m_row = row;
        m_error = error;
        m_line = card.line;
        QString nameFromN;
        for (const VCardReader::Property &property : card.properties) {
            if (!take(property, &nameFromN))
                return false;
        }
        // The N-derived name is stored only after all properties, so under the first-value rule an
        // FN anywhere in the card wins over it.
        return nameFromN.isEmpty() || put(QStringLiteral("name"), nameFromN);
    }

private:
    bool take(const VCardReader::Property &p, QString *nameFromN)
    {
        const QString &name = p.name;
        const bool work = p.types.contains(QStringLiteral("work"));
        if (name == u"FN")
            return put(QStringLiteral("name"), p.value());
        if (name == u"N") {
            const QStringList parts = p.components();
            const QString family = parts.value(0), given = parts.value(1);
            // An ASCII given name goes first with a space, e.g. N:Smith;John gives "John Smith".
            // Otherwise, or if either part is empty, the two are joined family-first with no
            // space.
            const bool latin = std::all_of(given.begin(), given.end(), [](QChar c) { return c.unicode() < 0x80; });
            *nameFromN = latin && !given.isEmpty() && !family.isEmpty() ? given + u' ' + family : family + given;
            return true;
        }
        if (name == u"NICKNAME")
            return put(QStringLiteral("nickname"), p.value());
        if (name == u"TEL") {
            QString number = p.value();
            // vCard 4 allows the number as a tel: URI; the scheme is stripped so only the number
            // is stored.
            if (number.startsWith(u"tel:", Qt::CaseInsensitive))
                number = number.mid(4);
            return put(telField(p.types), number);
        }
        if (name == u"EMAIL")
            return put(QStringLiteral("Email"), p.value());
        if (name == u"ADR") {
            const QStringList parts = p.components();
            const QStringList fields = work
                ? QStringList { QStringLiteral("ostreet"), QStringLiteral("ocity"), QStringLiteral("oProvince"),
                      QStringLiteral("opostcode"), QStringLiteral("onation") }
                : QStringList { QStringLiteral("street"), QStringLiteral("city"), QStringLiteral("province"),
                      QStringLiteral("postcode"), QStringLiteral("nation") };
            // The extended address (suite, floor) goes with the street.
            const QString street = QStringList { parts.value(1), parts.value(2) }.filter(QRegularExpression(QStringLiteral("\\S"))).join(u' ');
            for (int i = 0; i < fields.size(); ++i) {
                // After the street, field i takes component i+2: city from 3, region from 4,
                // postcode from 5 and country from 6.
                if (!put(fields[i], i == 0 ? street : parts.value(i + 2)))
                    return false;
            }
            return true;
        }
        if (name == u"ORG") {
            const QStringList parts = p.components();
            return put(QStringLiteral("company"), parts.value(0)) && put(QStringLiteral("dept"), parts.value(1));
        }
        if (name == u"TITLE")
            return put(QStringLiteral("duty"), p.value());
        if (name == u"BDAY" || name == u"ANNIVERSARY")
            return putDate(name == u"BDAY" ? QStringLiteral("BirthDay") : QStringLiteral("MemoDay"), p.value());
        if (name == u"NOTE")
            return put(QStringLiteral("memo"), p.value());
        if (name == u"URL")
            return put(work ? QStringLiteral("opage") : QStringLiteral("hpage"), p.value());
        if (name == u"CATEGORIES")
            return put(QStringLiteral("relate"), p.value());
        if (name == u"PHOTO")
            return putPhoto(p.binary);
        // The rest of the name after the prefix is used as the field name; put skips it if the
        // table has no such field.
        if (name.startsWith(Extension))
            return put(name.mid(Extension.size()), p.value());
        return true; // a property the address book has no field for
    }

    QString telField(const QSet<QString> &types) const
    {
        const bool work = types.contains(QStringLiteral("work"));
        // Fax is tested before the other types, so a number typed both work and fax goes to ofax,
        // not OTel.
        if (types.contains(QStringLiteral("fax")))
            return work ? QStringLiteral("ofax") : QStringLiteral("hfax");
        if (types.contains(QStringLiteral("pager")))
            return QStringLiteral("pager");
        if (types.contains(QStringLiteral("cell")))
            return QStringLiteral("Mobil");
        if (work)
            return QStringLiteral("OTel");
        if (types.contains(QStringLiteral("home")))
            return QStringLiteral("HomeTel");
        // An untyped number takes the first free telephone.
        for (const QString &field : { QStringLiteral("Mobil"), QStringLiteral("HomeTel"), QStringLiteral("OTel") }) {
            if (const int column = m_table.fieldIndex(field); column >= 0 && !m_row->has(column))
                return field;
        }
        return QStringLiteral("Mobil");
    }

    // The first value of a field wins; a value its field refuses stops the import.
    bool put(const QString &field, const QString &text)
    {
        const int column = m_table.fieldIndex(field);
        // A missing column, empty text or an already filled column all return true without storing
        // anything, which is what makes the first value win.
        if (column < 0 || text.isEmpty() || m_row->has(column))
            return true;
        const FieldDef &def = m_table.fields()[column];
        bool ok = false;
        const QVariant stored = Fields::toStored(def, text, &ok);
        // String fields are limited by the byte length GbText measures, not by the number of
        // characters.
        if (!ok || (def.type == FieldType::String && GbText::byteLength(text) > def.size)) {
            *m_error = { m_line, def.name, text, {} };
            return false;
        }
        m_row->set(column, stored);
        return true;
    }

    bool putDate(const QString &field, const QString &text)
    {
        // Keeps only the date before any time part and drops the dashes: 1990-05-17T08:00 becomes
        // 19900517. The year-less --0517 becomes 0517, which fails to parse.
        QString digits = text.section(u'T', 0, 0);
        digits.remove(u'-');
        const QDate date = QDate::fromString(digits, QStringLiteral("yyyyMMdd"));
        if (!date.isValid())
            return true; // a birthday without its year has no place in a date field
        // Converted to dotted form before Fields::toStored checks it, like any other text.
        return put(field, date.toString(QStringLiteral("yyyy.MM.dd")));
    }

    bool putPhoto(const QByteArray &bytes)
    {
        const int column = m_table.fieldIndex(u"photo");
        if (!m_photos || column < 0 || bytes.isEmpty() || m_row->has(column))
            return true;
        QString why;
        // A photo the store does not accept leaves the field empty without stopping the import.
        const QString entry = m_photos->add(bytes, &why);
        if (!entry.isEmpty()) {
            *m_addedPhotos << entry;
            m_row->set(column, entry);
        }
        return true;
    }

    const TGnTbl &m_table;
    const PhotoStore *m_photos;
    QStringList *m_addedPhotos;
    ContactValues *m_row = nullptr;
    ImportError *m_error = nullptr;
    int m_line = 0;
};

} // namespace

QByteArray write(const TDataSet &contacts, const PhotoStore *photos)
{
    QByteArray out;
    for (int row = 0; row < contacts.recordCount(); ++row)
        out += card(contacts, row, photos);
    return out;
}

bool exportFile(const TDataSet &contacts, const PhotoStore *photos, const QString &path, QString *error)
{
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit, so a failed export leaves an existing file as
    // it was.
    if (file.open(QIODevice::WriteOnly) && file.write(write(contacts, photos)) >= 0 && file.commit())
        return true;
    *error = file.errorString();
    return false;
}

int import(Tdm &data, const QByteArray &bytes, const PhotoStore *photos, ImportError *error)
{
    QStringList addedPhotos;
    const auto dropPhotos = [&addedPhotos, photos] {
        for (const QString &entry : std::as_const(addedPhotos))
            photos->remove(entry);
    };
    CardReader reader(*data.AddrBook, photos, &addedPhotos);
    QList<ContactValues> rows;
    // Every card is read before anything is appended, so a bad value in the last card still leaves
    // the table unchanged.
    for (const VCardReader::Card &card : VCardReader::parse(bytes)) {
        ContactValues row;
        if (!reader.read(card, &row, error)) {
            dropPhotos();
            return -1;
        }
        rows << row;
    }
    // A failed append puts its message in error->detail, and the photos are dropped as for a bad
    // card.
    if (!ContactInsert::appendAll(data, rows, &error->detail)) {
        dropPhotos();
        return -1;
    }
    // The returned count equals the number of cards parsed, since each one produced a row.
    return int(rows.size());
}

int importFile(Tdm &data, const QString &path, const PhotoStore *photos, ImportError *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Only the detail is set, because no card line or field applies to an open failure.
        error->detail = file.errorString();
        return -1;
    }
    return import(data, file.readAll(), photos, error);
}

} // namespace VCard
