#pragma once

#include "storage/money.h"

#include <QList>
#include <QString>
#include <QVariantList>

class Tdm;

// The first `columns` columns of the first result row of a statement of sums
// over money columns (stored as ten-thousandths). An empty sum, and every sum of
// a statement that cannot run (its table is closed), is 0.
[[nodiscard]] QList<Money> sumsOf(const Tdm &data, int columns, const QString &statement,
                                  const QVariantList &binds = {});
