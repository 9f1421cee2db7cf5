#pragma once

#include "storage/money.h"

#include <QList>
#include <QString>

#include <optional>

// One quote taken from a quote program's file: what the common update writes into
// the quote table. Fields a layout does not supply stay empty and are not written.
struct QuoteRow
{
    QString code;
    // Empty when the layout writes no name, or writes it only when not empty and it is.
    std::optional<QString> name;
    Money close;
    std::optional<Money> last;
    std::optional<Money> open;
    std::optional<Money> high;
    std::optional<Money> low;
    std::optional<double> endQty;
    std::optional<double> endMny;
};

// What a reader made of one record: a quote, a record skipped by the format's own
// rules (suspended, unused slot), or a damaged record.
enum class RecordOutcome { Row, Skip, Damaged };

// The rows of one file, and how many records were refused as damaged (bad code,
// field outside the record, price not a finite plausible number).
struct QuoteReadResult
{
    QList<QuoteRow> rows;
    int damaged = 0;

    void take(RecordOutcome outcome, const QuoteRow &row)
    {
        if (outcome == RecordOutcome::Row)
            rows.append(row);
        else if (outcome == RecordOutcome::Damaged)
            ++damaged;
    }
};
