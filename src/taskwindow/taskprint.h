#pragma once

class QWidget;
class TDataSet;

// The list report on paper and on screen, in the layout of the current language.
namespace TaskPrint {

void preview(const TDataSet &rows, QWidget *parent);
void print(const TDataSet &rows, QWidget *parent);
// Asks for a file name and writes the report there as PDF; tells the user when it fails.
void exportPdf(const TDataSet &rows, QWidget *parent);

} // namespace TaskPrint
