#pragma once
// Waits, up to the engine's wait limit, until nobody else is changing a
// record, and keeps it so while it lives: a writer holds the record's lock
// from before it writes the record until its keys are in. When the wait runs
// out, what the files hold then is taken as it is. Told not to wait, it only
// looks: busy() then says that another writer is changing the record.
// Private to the engine.
#include "xbase/lock_table.h"
#include "xbase/table_impl.h"

#include <cstdint>

namespace tessarin::xbase {

class RecordAtRest {
public:
    RecordAtRest(TableImpl& t, std::uint32_t r, bool wait) : t_(t), offset_(t.recordLockOffset(r)) {
        if (t.holdsWriteLock(r))
            return;
        held_ = wait ? LockTable::lock(t.fd, &t, offset_, 1, LockTable::Kind::Shared)
                     : LockTable::tryLock(t.fd, &t, offset_, 1, LockTable::Kind::Shared);
        busy_ = !wait && !held_;
    }
    bool busy() const { return busy_; }
    ~RecordAtRest() {
        if (held_)
            LockTable::unlock(t_.fd, &t_, offset_, 1);
    }
    RecordAtRest(const RecordAtRest&) = delete;
    RecordAtRest& operator=(const RecordAtRest&) = delete;

private:
    TableImpl& t_;
    std::uint64_t offset_;
    bool held_ = false;
    bool busy_ = false;
};

} // namespace tessarin::xbase
