#include "csvreader.h"

namespace Csv {

namespace {

// Parses comma-separated text with one cursor, m_pos, and one line counter, which run() advances
// through readRecord() and readField(). Quoted fields follow the Strict or Mended rules, and the
// first failure stops the parse, reporting the line its record started on. quoted() does the
// reverse and turns a value into a field.
class Parser
{
public:
    Parser(QStringView text, Quoting quoting)
        : m_text(text)
        , m_quoting(quoting)
    {
    }

    bool run(QList<Record> *records, QString *error)
    {
        while (m_pos < m_text.size()) {
            Record record;
            // The line is taken before reading, because a quoted field may span lines and move
            // m_line on.
            record.line = m_line;
            if (!readRecord(&record.fields)) {
                *error = QStringLiteral("line %1: %2").arg(record.line).arg(m_error);
                return false;
            }
            const bool blank = record.fields.size() == 1 && record.fields.first().isEmpty();
            if (!blank)
                records->append(record);
        }
        return true;
    }

private:
    // Reads one record up to and including its line end.
    bool readRecord(QStringList *fields)
    {
        for (;;) {
            QString field;
            if (!readField(&field))
                return false;
            fields->append(field);
            // The end of the text also ends a record, so a last line without a line end still
            // counts.
            if (m_pos >= m_text.size())
                return true;
            const QChar separator = m_text[m_pos++];
            if (separator == u',')
                continue;
            // CR LF counts as one line end, and a lone CR or LF ends the record as well.
            if (separator == u'\r' && m_pos < m_text.size() && m_text[m_pos] == u'\n')
                ++m_pos;
            ++m_line;
            return true;
        }
    }

    // Reads one field and stops at the separator or line end after it.
    bool readField(QString *field)
    {
        // An unquoted field runs up to a comma or line end, and quotes inside it are kept as text.
        if (m_pos >= m_text.size() || m_text[m_pos] != u'"') {
            while (m_pos < m_text.size() && !isBoundary(m_text[m_pos]))
                field->append(m_text[m_pos++]);
            return true;
        }
        ++m_pos;
        const qsizetype start = m_pos;
        const int line = m_line;
        for (;;) {
            if (m_pos >= m_text.size()) {
                if (m_quoting == Quoting::Strict)
                    return fail(QStringLiteral("a quote is not closed"));
                // The value is the rest of the line the quote opened.
                m_pos = start;
                // The rescan stops at the first line break, so breaks already counted inside the
                // unclosed quote are uncounted again.
                m_line = line;
                field->clear();
                while (m_pos < m_text.size() && m_text[m_pos] != u'\n' && m_text[m_pos] != u'\r')
                    field->append(m_text[m_pos++]);
                return true;
            }
            const QChar c = m_text[m_pos++];
            if (c == u'"') {
                // A doubled quote stands for one quote and keeps the field open, so "a""b" gives
                // a"b.
                if (m_pos < m_text.size() && m_text[m_pos] == u'"') {
                    field->append(u'"');
                    ++m_pos;
                    continue;
                }
                // Mended keeps the text after the closing quote, so "ab"cd gives abcd.
                if (m_pos < m_text.size() && !isBoundary(m_text[m_pos])) {
                    if (m_quoting == Quoting::Strict)
                        return fail(QStringLiteral("text after a closing quote"));
                    while (m_pos < m_text.size() && !isBoundary(m_text[m_pos]))
                        field->append(m_text[m_pos++]);
                }
                return true;
            }
            // Line breaks inside quotes belong to the value but still advance the line numbers of
            // later records.
            if (c == u'\n')
                ++m_line;
            field->append(c);
        }
    }

    static bool isBoundary(QChar c) { return c == u',' || c == u'\n' || c == u'\r'; }

    bool fail(const QString &why)
    {
        m_error = why;
        return false;
    }

    QStringView m_text;
    Quoting m_quoting;
    qsizetype m_pos = 0;
    int m_line = 1;
    QString m_error;
};

} // namespace

bool parse(QStringView text, QList<Record> *records, QString *error, Quoting quoting)
{
    records->clear();
    return Parser(text, quoting).run(records, error);
}

QString quoted(const QString &value)
{
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    QString text = value;
    // For example, say "hi", you becomes "say ""hi"", you".
    return u'"' + text.replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace Csv
