#pragma once
// Another workstation changing a record of a shared table while the program
// under test has it on screen: each change runs in a process of its own,
// through the engine, with the record's lock as any program sharing the
// table takes it. Each answers 0 when the change was made, else the step
// that failed (the child says why on its standard error).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace tessarin::testing {

// The fields to write, by name, with their texts (a number field takes the
// text's number).
using FieldTexts = std::vector<std::pair<std::string, std::string>>;

// Marks the record deleted.
int deleteElsewhere(const std::string& table, std::uint32_t recno, const std::string& driver = "DBFNTX");

// Deletes the record as the catalogue does (blanks every field, marks it
// deleted) and then hands it out again for another entry: recalled and
// filled with `fields`.
int recycleElsewhere(const std::string& table, std::uint32_t recno, const FieldTexts& fields,
                     const std::string& driver = "DBFCDX");

// Writes the fields into the record, as another user saving it.
int writeElsewhere(const std::string& table, std::uint32_t recno, const FieldTexts& fields,
                   const std::string& driver = "DBFNTX");

} // namespace tessarin::testing
