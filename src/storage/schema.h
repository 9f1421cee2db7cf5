#pragma once

#include "fielddef.h"

#include <QList>
#include <QString>

// Where each persistent table lives and what it holds.
namespace Schema {

enum class Archive { User, Public, Config, None };

struct TableSpec
{
    QString name;  // component and SQL name
    Archive archive;
    QString entry; // entry name inside the archive
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    QString activeIndex; // the order the table keeps, when it keeps one
};

// Every table with a fixed layout, in the data module's order. The contact
// table is among them with no fields: its fields are built at run time.
[[nodiscard]] const QList<TableSpec> &tables();
[[nodiscard]] const TableSpec *find(QStringView name);

} // namespace Schema
