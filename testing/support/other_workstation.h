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

#include <sys/types.h>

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

// Another workstation that keeps a table open, shared, with the index files
// its driver opens by themselves (a DBFCDX table's compound index), until
// it is destroyed. Made while this process does not have the table open:
// a process forked from one that has it shares that one's open.
class TableOpenElsewhere {
public:
    TableOpenElsewhere(const std::string& table, const std::string& driver);
    ~TableOpenElsewhere();
    TableOpenElsewhere(const TableOpenElsewhere&) = delete;
    TableOpenElsewhere& operator=(const TableOpenElsewhere&) = delete;

    // Whether it has the table open (else it said why on its standard error).
    bool isOpen() const { return open_; }

private:
    pid_t pid_ = -1;
    int release_ = -1; // closed, it lets the table go and ends
    bool open_ = false;
};

} // namespace tessarin::testing
