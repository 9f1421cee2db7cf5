/*
 * Builds the SQL condition of a note search over `NoteBook`. Each set criterion adds one clause,
 * joined by AND, and appends its value to `binds` right away, so values follow the order of the
 * `?` placeholders.
 */
#include "notebook/notesearch.h"

#include "storage/dates.h"
#include "storage/likepattern.h"

bool NoteSearch::isEmpty() const
{
    return title.isEmpty() && !begin.isValid() && !end.isValid();
}

QString NoteSearch::condition(QVariantList *binds) const
{
    QStringList parts;
    if (!title.isEmpty()) {
        // ESCAPE makes the backslash escape the pattern's wildcards.
        parts << QStringLiteral("Title LIKE ? ESCAPE '\\'");
        *binds << LikePattern::containing(title);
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
