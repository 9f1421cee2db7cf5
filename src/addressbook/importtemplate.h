#pragma once

#include "contactcsv.h"

class TDataSet;
class TGnTbl;
class Tdm;

// The import mapping lives in the table `AddrMap` while the wizard edits it;
// a template file (".iat") holds that table in the archives' serialisation.
namespace ImportTemplate {

// Replaces the rows of the mapping table.
bool fill(TGnTbl &map, const QList<ContactCsv::MapRow> &rows);
[[nodiscard]] QList<ContactCsv::MapRow> rows(const TDataSet &map);

// Writes the mapping table to the file; the file is replaced only once wholly written.
[[nodiscard]] bool save(const Tdm &data, const QString &path, QString *error);
// Replaces the mapping table by the file's; a file that is no template changes nothing.
[[nodiscard]] bool load(Tdm &data, const QString &path, QString *error);

} // namespace ImportTemplate
