#include "xbase/check_locks.h"

#include "xbase/lock_table.h"
#include "xbase/record_at_rest.h"
#include "xbase/table_impl.h"

namespace tessarin::xbase {

CheckLocks::CheckLocks(Table& table) : t_(*table.impl_) {
    if (!table.isOpen() || !t_.shared)
        return;
    // The index files first, as a writer takes them before the header's
    // lock: a check waiting for the header never holds what such a writer
    // waits for. Each read looks at its file now, under the lock, for
    // what other writers changed before it.
    for (IndexFile* file : table.indexFiles()) {
        file->setFastRead(t_.fastRead);
        // A file whose read cannot begin is damaged as it stands: the
        // check's reads of it say so.
        if (file->beginRead())
            reading_.push_back(file);
    }
    const std::uint64_t header = t_.lockLayout().header;
    headerHeld_ = LockTable::lock(t_.fd, &t_, header, 1, LockTable::Kind::Shared);
    if (!headerHeld_) {
        status_ = t_.fail("Der Dateikopf ist gesperrt");
        return;
    }
    // Records read before count for nothing: the count comes from the
    // file's size as it stands under the lock.
    t_.blocks.clear();
    t_.refreshCount();
}

CheckLocks::~CheckLocks() {
    if (headerHeld_)
        LockTable::unlock(t_.fd, &t_, t_.lockLayout().header, 1);
    for (auto file = reading_.rbegin(); file != reading_.rend(); ++file)
        (*file)->endRead();
}

int CheckLocks::file() const {
    return t_.fd;
}

bool CheckLocks::recordBusy(std::uint32_t r) const {
    return RecordAtRest(t_, r, false).busy();
}

} // namespace tessarin::xbase
