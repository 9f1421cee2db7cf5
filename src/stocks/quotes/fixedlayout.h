#pragma once

#include "quoterow.h"

#include <QByteArrayView>

// Where one family of single-file quote layouts keeps its fields. Offsets are
// within a record; -1 marks a field the layout does not have.
struct FixedLayout
{
    enum class Price { Float32, Thousandths32 };

    qsizetype start = 0;       // bytes before the first record
    qsizetype recordSize = 0;  // distance between records
    qsizetype minRead = 0;     // a final record shorter than this ends the file
    qsizetype codeOffset = 0;
    qsizetype codeWidth = 6;
    bool codeShortWhenFifthByteZero = false; // four-character code when byte codeOffset+4 is 0
    bool trimCode = false;
    qsizetype nameOffset = 0;
    qsizetype nameWidth = 8;
    bool nameOnlyWhenNotEmpty = false;
    bool skipWhenFirstByteZero = false; // unused slot of a fixed table
    Price price = Price::Float32;
    qsizetype closeOffset = 0;
    qsizetype lastOffset = -1;
    qsizetype openOffset = -1;
    qsizetype highOffset = -1;
    qsizetype lowOffset = -1;
    qsizetype qtyOffset = -1;  // float64
    qsizetype mnyOffset = -1;  // float64
};

// Two files read in step: record i of the names file (code and name) goes with
// record i of the prices file. The loop runs while the driving file's read is long enough.
struct PairedFraming
{
    qsizetype textStart = 0;
    qsizetype textRecordSize = 0;
    qsizetype priceStart = 0;
    qsizetype priceRecordSize = 0;
    qsizetype minRead = 0;
    bool drivenByPrices = true;
};

// Walks `file` record by record under `layout`: codes must pass the code rule,
// prices below one cent are skipped, damaged records are counted and skipped.
[[nodiscard]] QuoteReadResult readFixedLayout(QByteArrayView file, const FixedLayout &layout);
// As readFixedLayout over two files read in step; `layout` gives code and name
// offsets within the names records and price offsets within the price records.
[[nodiscard]] QuoteReadResult readPairedLayout(QByteArrayView textFile, QByteArrayView priceFile,
                                               const PairedFraming &framing, const FixedLayout &layout);
