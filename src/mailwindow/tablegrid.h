#pragma once

#include <QStringList>

class QDialog;
class QPushButton;
class QString;
class QTableView;
class QWidget;
class TDataSet;

// A read-only grid over a table showing only the given fields, in that order;
// the language file titles the columns by field name ("field.c").
[[nodiscard]] QTableView *tableGrid(const char *name, TDataSet *dataSet, const QStringList &fields, QWidget *parent);

// Lays a dialog out as the grid above a row of its command button, Close and
// Help (which shows the help topic).
void layOutGridDialog(QDialog *dialog, QTableView *grid, QPushButton *command, const QString &helpTopic);
