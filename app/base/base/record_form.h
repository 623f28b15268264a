#pragma once
// The generic form of a table: one labelled control per field, named after
// the field so that the data window binds it (a line edit for character,
// number and date fields, a check box for logicals, a multi-line edit for
// memos), in a scroll area for tables with many fields.
#include "harrowin/field_descriptor.h"

#include <QWidget>

namespace tessarin::base {

QWidget* buildRecordForm(const harrowin::FieldList& fields, bool readOnly, QWidget* parent);

} // namespace tessarin::base
