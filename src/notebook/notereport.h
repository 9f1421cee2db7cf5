#pragma once

#include "taskwindow/taskreport.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

class QTextDocument;

// One note as the report prints it.
struct ReportNote
{
    QString group; // the notebook's name
    QDate date;
    QString title;
    QString html; // the note's rich text
};

// The printed notes: for each, its notebook, date and title over its text.
namespace NoteReport {

using Layout = TaskReport::Layout;

[[nodiscard]] QString title(Layout layout);
// The text under each page: ". 1 .", ". 2 .", ...
[[nodiscard]] QString pageLabel(int page);
[[nodiscard]] std::unique_ptr<QTextDocument> build(const QList<ReportNote> &notes, Layout layout);

} // namespace NoteReport
