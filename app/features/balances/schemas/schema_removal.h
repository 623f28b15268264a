#pragma once
// Which rows go when an element of a schema is removed with everything
// below it: the children of a group are the rows that name its key as their
// parent, whole, never a group whose name merely begins like it. A row goes
// only when it could be locked, and a group only when every row below it
// goes too, so no row is ever left behind without its parent.
#include "balances/schemas/schema_rows.h"

#include <QList>
#include <QSet>

namespace tessarin::balance_schemas {

// `top` and every row below it among `schemaRows`, `top` first; a circle of
// groups ends the walk.
QList<SchemaRow> subtreeRows(const QList<SchemaRow>& schemaRows, const SchemaRow& top);

// The record numbers of `rows` that may be deleted, given the records locked.
QSet<long> removableRows(const QList<SchemaRow>& rows, const QSet<long>& locked);

} // namespace tessarin::balance_schemas
