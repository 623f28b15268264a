#pragma once
// What a check of a table in shared use holds while it reads the table: the
// lock of every attached index file and the header's lock, each as a reader
// takes it. Writers wait for them as for any lock of the engine: nobody
// appends, and nobody writes a record with its keys, until the check lets
// go, so that the file's size, its header, its records and their keys are
// read as they stand at one moment. A check is short, and holds nothing
// between two checks. In exclusive use nobody else writes: nothing is held.
// Private to the engine.
#include "xbase/status.h"

#include <cstdint>
#include <vector>

namespace tessarin::xbase {

class IndexFile;
class Table;
class TableImpl;

class CheckLocks {
public:
    explicit CheckLocks(Table& table);
    ~CheckLocks();
    CheckLocks(const CheckLocks&) = delete;
    CheckLocks& operator=(const CheckLocks&) = delete;

    // Whether the table is held still: a failure naming the table when the
    // header's lock was not had within the wait limit.
    const Status& status() const { return status_; }
    // The table's file, to be read as it stands now.
    int file() const;
    // Whether another program holds record r's lock: it is appending the
    // record or changing it right now, and its keys follow once the check
    // lets go.
    bool recordBusy(std::uint32_t r) const;

private:
    TableImpl& t_;
    std::vector<IndexFile*> reading_;
    bool headerHeld_ = false;
    Status status_ = Status::success();
};

} // namespace tessarin::xbase
