#pragma once

#include <QStringList>

class QTableView;
class QWidget;
class TDataSet;

// A read-only grid over a table showing only the given fields, in that order;
// the language file titles the columns by field name ("field.c").
[[nodiscard]] QTableView *tableGrid(const char *name, TDataSet *dataSet, const QStringList &fields, QWidget *parent);
