#pragma once

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QTextDocument;

// A report laid out on the pages of a printer or PDF file, with a page number
// centred under each page.
namespace ReportPages {

// The text under page `page` (from 1); empty gives the bare number.
using PageLabel = std::function<QString(int page)>;

void print(const QTextDocument &report, QPagedPaintDevice *device, const PageLabel &label = {});

} // namespace ReportPages
