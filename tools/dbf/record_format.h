#pragma once
// One record as a line of text, the form in which tessarin-dbf dumps a table
// and tests compare it: the record number, a TAB, then every field's value
// separated by TABs, trailing blanks removed; memo text with line breaks
// shown as \n, dates as yyyymmdd, logicals as T or F, numbers with the
// field's decimals. A memo the memo file cannot give fails the line.
#include "xbase/table.h"

#include <string>

namespace tessarin::tools {

xbase::Status formatRecord(const xbase::Table& table, std::string& line);
std::string formatValue(const xbase::FieldInfo& field, const xbase::Value& value);

} // namespace tessarin::tools
