#include "notebook/notesearch.h"

#include "storage/dates.h"

namespace {

// The text as a LIKE pattern that matches it anywhere, its own "%" and "_" taken literally.
QString containing(const QString &text)
{
    QString escaped = text;
    escaped.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    return u'%' + escaped + u'%';
}

} // namespace

bool NoteSearch::isEmpty() const
{
    return title.isEmpty() && !begin.isValid() && !end.isValid();
}

QString NoteSearch::condition(QVariantList *binds) const
{
    QStringList parts;
    if (!title.isEmpty()) {
        parts << QStringLiteral("Title LIKE ? ESCAPE '\\'");
        *binds << containing(title);
    }
    if (grpNo) {
        parts << QStringLiteral("GrpNo = ?");
        *binds << *grpNo;
    }
    if (begin.isValid()) {
        parts << QStringLiteral("workdate >= ?");
        *binds << Dates::toText(begin);
    }
    if (end.isValid()) {
        parts << QStringLiteral("workdate <= ?");
        *binds << Dates::toText(end);
    }
    return parts.join(QStringLiteral(" AND "));
}
