#pragma once

#include "quoterow.h"

#include <QDate>
#include <QString>

// One refresh's reading step: which files the chosen program's reader takes, whether
// they changed since the last read, and the quote rows they hold. Writing is separate.
struct QuoteFetch
{
    enum class Status {
        NotSet,    // no program chosen
        Unknown,   // a name that is none of the known programs: nothing is read
        Missing,   // a file the program needs is not there
        Unchanged, // the checked file has the time of the last read
        Read,
    };
    Status status = Status::NotSet;
    QuoteReadResult result;
    bool gatedByDate = false;          // unknown codes are added only once a day
    bool setsLastStockAddDate = false; // this read counts as the day's adding read
    QString fileTime;                  // the new last-read time; empty when it stays
    QString progressKey;               // language key of the record-counter status text
};

// Reads the quotes of `program` installed in `folder`, given the last-read time.
[[nodiscard]] QuoteFetch fetchQuotes(const QString &program, const QString &folder, const QString &lastFileTime,
                                     const QDate &today);
