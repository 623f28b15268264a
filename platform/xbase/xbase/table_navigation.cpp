// Moving through a table in record or index order, past hidden deleted and
// filtered records; locate, count, seek and the relations that follow a move.
#include "core/cp1252.h"
#include "xbase/lock_table.h"
#include "xbase/order_damage.h"
#include "xbase/order_read_scope.h"
#include "xbase/record_at_rest.h"
#include "xbase/table_impl.h"

#include <algorithm>
#include <atomic>
#include <optional>

namespace tessarin::xbase {
namespace {

std::atomic<bool> hideDeleted{false};

// Records of a table in shared use, outside fast mode, read in blocks for
// one call alone: what others wrote before it began is seen, and nothing
// read in it outlives it.
class CallBlocks {
public:
    explicit CallBlocks(TableImpl& t) : t_(t), own_(t.shared && !t.fastRead && !t.readingOn) {
        if (own_) {
            t_.blocks.clear();
            t_.readingOn = true;
        }
    }
    ~CallBlocks() {
        if (own_) {
            t_.blocks.clear();
            t_.readingOn = false;
        }
    }
    CallBlocks(const CallBlocks&) = delete;
    CallBlocks& operator=(const CallBlocks&) = delete;

private:
    TableImpl& t_;
    bool own_;
};

// Lends the read of a Table::readOn call to the skips it makes.
class CallRead {
public:
    CallRead(TableImpl& t, OrderReadScope* read) : t_(t) { t_.callRead = read; }
    ~CallRead() { t_.callRead = nullptr; }
    CallRead(const CallRead&) = delete;
    CallRead& operator=(const CallRead&) = delete;

private:
    TableImpl& t_;
};

} // namespace

bool TableImpl::visible() const {
    if (hideDeleted.load(std::memory_order_relaxed) && !record.empty() && record[0] == '*')
        return false;
    if (filter && !filter(self))
        return false;
    return true;
}

Status TableImpl::naturalSeekVisible(std::uint32_t from, int direction) {
    std::int64_t r = from;
    for (;;) {
        if (r < 1) {
            Status st = naturalSeekVisible(1, +1);
            atBof = true;
            return st;
        }
        if (r > count) {
            refreshCount();
            if (r > count)
                return load(count + 1);
        }
        Status st = load(static_cast<std::uint32_t>(r));
        if (!st)
            return st;
        if (atEof || visible())
            return Status::success();
        r += direction;
    }
}

Status TableImpl::goToEnd(int direction) {
    Status st = flush();
    if (!st)
        return st;
    refreshCount();
    atBof = false;
    if (controlling >= 0) {
        Order& o = orders[controlling];
        OrderReadScope scope(*o.file);
        if (!(st = scope.status()))
            return st;
        walk.begin(*o.order, direction, true);
        st = orderSeekFromEnd(scope, direction, direction > 0);
    } else {
        st = naturalSeekVisible(direction > 0 ? 1 : count, direction);
    }
    if (atEof)
        atBof = true;
    afterMove();
    return st;
}

Status TableImpl::orderSeekFromEnd(OrderReadScope& scope, int direction, bool bofAtTop) {
    IndexOrder* order = orders[controlling].order;
    const std::uint32_t r = direction > 0 ? order->first() : order->last();
    if (r)
        return orderSeekVisible(scope, r, direction, bofAtTop);
    Status st = orderEnd();
    if (st)
        st = endWalk(scope); // an empty order: every record unmet
    return st ? load(count + 1) : st;
}

Status TableImpl::orderSeekVisible(OrderReadScope& scope, std::uint32_t r, int direction, bool bofAtTop) {
    IndexOrder* order = orders[controlling].order;
    IndexFile* file = orders[controlling].file;
    // An order holds each record at most once; a walk longer than that is a
    // damaged index going round in a circle.
    std::uint64_t steps = 0;
    while (r != 0) {
        if (++steps > 2ull * count + 1000)
            return orderDamaged();
        if (r <= count || (refreshCount(), r <= count)) {
            const std::uint64_t entryGeneration = file->generation();
            if (walk.active()) {
                if (const auto fault = walk.pass(r, order->currentKey(), entryGeneration)) {
                    recno = r;
                    return orderDamaged(*fault);
                }
            }
            Status st = load(r);
            if (!st)
                return st;
            if (visible()) {
                bool entryGone = false;
                if (!matchesOrderEntry() && !(st = recheckEntry(scope, entryGeneration, entryGone)))
                    return st;
                if (!entryGone) {
                    orderPositioned = true;
                    positionGeneration = file->generation();
                    walk.standOn(r);
                    return Status::success();
                }
            }
        }
        r = direction > 0 ? order->next() : order->previous();
    }
    if (Status st = orderEnd(); !st)
        return st;
    if (Status st = endWalk(scope); !st)
        return st;
    if (direction > 0 || !bofAtTop) {
        refreshCount(); // past the end of what others may have appended
        return load(count + 1);
    }
    // Ran off the top: stand on the first visible record with BOF set.
    std::uint32_t first = order->first();
    Status st = first ? orderSeekVisible(scope, first, +1) : load(count + 1);
    atBof = true;
    return st;
}

// Reads record r once nobody is changing it, then begins the index's read
// again. The record's lock is not held while the index is asked for: a
// writer holding the index for a change locks the record next, and would be
// refused. Instead the record, read again under the index, must be as it
// was at rest; a writer that changed it in between waits for the index to
// put its keys in, so the look is repeated once it could. busy: another
// writer is changing the record and this call does not wait for it (the
// index's read is begun again).
Status TableImpl::loadAtRestWithIndex(OrderReadScope& scope, std::uint32_t r, bool wait, bool& busy) {
    constexpr int kLooks = 50;
    for (int look = 1;; ++look) {
        std::string atRest;
        {
            RecordAtRest rest(*this, r, wait);
            if ((busy = rest.busy()))
                return scope.begin();
            blocks.clear();
            if (Status st = load(r); !st)
                return st;
            atRest = record;
        }
        Status st = orders[controlling].file->refresh();
        if (st)
            st = scope.begin();
        if (!st)
            return st;
        std::string now;
        if (look == kLooks || (readRecordFromFile(r, now) && now == atRest))
            return st;
        scope.end();
    }
}

Status TableImpl::recheckEntry(OrderReadScope& scope, std::uint64_t entryGeneration, bool& entryGone) {
    entryGone = false;
    Order& o = orders[controlling];
    if (shared) {
        // Another program may be half-way through changing the record, or a
        // fast read met index pages older than the record: what the files
        // hold once nobody is changing the record decides.
        const std::string entryKey(o.order->currentKey());
        const std::uint32_t r = recno;
        scope.end(); // a writer waiting for the index can finish meanwhile
        // Unless this table holds the index for a change of its own: such a
        // writer cannot finish before it, and its record counts as changed
        // away from the entry, as it will be once the writer is done.
        const bool writerCanFinish = o.file != heldOrderFile;
        bool busy = false;
        if (Status st = loadAtRestWithIndex(scope, r, writerCanFinish, busy); !st || busy) {
            entryGone = busy;
            return st;
        }
        // The index as it was when it gave the entry: nobody changed the
        // record's key since, so the entry stands where it stood and leads
        // to a record that does not have its key.
        if (o.file->generation() == entryGeneration)
            return matchesOrderEntry() ? Status::success() : orderDamaged();
        // The change is complete when the entry went with it: the record
        // stands where its new key puts it, and the walk goes on from here.
        entryGone = !o.order->locate(entryKey, r);
        if (entryGone || matchesOrderEntry())
            return Status::success();
    }
    // Followed, the entry would show the record a second time under its
    // right key, or lead back to where the walk has been.
    return orderDamaged();
}

Status TableImpl::ensureOrderCursor(bool& inOrder) {
    inOrder = true;
    if (orderPositioned || atEof)
        return Status::success();
    Order& o = orders[controlling];
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0) {
            // Another program may have just changed the record and its key:
            // what the files hold now decides.
            blocks.clear();
            Status st = load(recno);
            if (st)
                st = o.file->refresh();
            if (!st)
                return st;
        }
        std::string key;
        computeKey(o, key, inOrder);
        if (!inOrder)
            return Status::success(); // the caller goes on from where its key would stand
        if (o.order->locate(key, recno)) {
            orderPositioned = true;
            positionGeneration = o.file->generation();
            return Status::success();
        }
    }
    // An entry that does not match its record: following its key would visit
    // records twice or pass some over.
    return orderDamaged();
}

Status TableImpl::orderDamaged(OrderFault fault) {
    const Order& o = orders[controlling];
    const std::uint32_t r = recno;
    walk.end();
    loadPastEnd();
    Status damage = orderDamage(o.order->definition().tagName, o.file->path(), r, fault);
    damagedOrderFound = true;
    damagedOrderText = damage.message();
    return damage;
}

Status TableImpl::orderEnd() {
    Status damage = orders[controlling].file->navigationDamage();
    if (damage)
        return damage;
    walk.end();
    loadPastEnd();
    damagedOrderFound = true;
    damagedOrderText = damage.message();
    return damage;
}

Status TableImpl::endWalk(OrderReadScope& scope) {
    if (!walk.whole()) {
        walk.end();
        return Status::success();
    }
    Status st = finishWalk(scope);
    walk.end();
    return st;
}

Status TableImpl::finishWalk(OrderReadScope& scope) {
    Order& o = orders[controlling];
    refreshCount();
    // Normally none: each is looked at alone. A few suffice to tell damage
    // from records that others append meanwhile.
    const std::vector<std::uint32_t> unmet = walk.unmet(count, 64);
    if (unmet.empty())
        return Status::success();
    scope.end(); // a writer that has the record's lock and waits for the index can finish
    Status st = Status::success();
    for (std::uint32_t r : unmet) {
        // A record another program is appending or changing right now is
        // locked until its keys are in: that is no damage.
        RecordAtRest atRest(*this, r, false);
        if (atRest.busy())
            continue;
        if (shared)
            blocks.clear();
        if (!(st = load(r)) || !(st = o.file->refresh()) || !(st = scope.begin()))
            break;
        std::string key;
        bool included = true;
        computeKey(o, key, included);
        // While the index stays as it was through the walk, nobody put an
        // entry in for a record the walk did not meet: the record, at rest
        // now, has none where the walk could reach it. Once it changed, an
        // entry found for the record may be another program's append.
        const bool listed =
            !included || (!walk.unchangedUntil(o.file->generation()) && o.order->locate(key, r));
        scope.end();
        if (!listed)
            return orderDamaged(OrderFault::Missing);
    }
    if (st)
        st = scope.begin();
    return st;
}

void TableImpl::afterMove() {
    for (Relation& r : relations) {
        if (atEof) {
            // A child that cannot follow keeps its error for its own next call.
            (void)r.child->goTo(r.child->recCount() + 1);
        } else {
            r.child->seek(r.key(self), false);
        }
    }
}

void Table::setDeletedHidden(bool hidden) {
    hideDeleted.store(hidden);
}

bool Table::deletedHidden() {
    return hideDeleted.load();
}

Status Table::goTop() {
    return isOpen() ? impl_->goToEnd(+1) : Status::notOpen();
}

Status Table::goBottom() {
    return isOpen() ? impl_->goToEnd(-1) : Status::notOpen();
}

Status Table::goTo(std::uint32_t recno) {
    if (!isOpen())
        return Status::notOpen();
    Status st = impl_->flush();
    if (!st)
        return st;
    if (recno > impl_->count)
        impl_->refreshCount();
    impl_->atBof = false;
    st = impl_->load(recno);
    impl_->afterMove();
    return st;
}

Status Table::skip(long n) {
    if (!isOpen())
        return Status::notOpen();
    Status st = impl_->flush();
    if (!st)
        return st;
    TableImpl& t = *impl_;
    if (n == 0) {
        st = t.atEof ? Status::success() : t.load(t.recno);
        t.afterMove();
        return st;
    }
    t.atBof = false;
    const int direction = n > 0 ? +1 : -1;
    long steps = n > 0 ? n : -n;
    if (t.controlling >= 0) {
        TableImpl::Order& o = t.orders[t.controlling];
        // Skips that follow one another in one direction are one walk, from
        // wherever they began: it must not meet a record twice. Back from
        // the end of the file it begins at the order's last entry, as a walk
        // from goBottom does.
        if (t.atEof || !t.walk.goesOn(o.order, direction, t.recno))
            t.walk.begin(*o.order, direction, t.atEof && direction < 0);
        std::optional<OrderReadScope> ownRead;
        OrderReadScope& scope = t.callRead ? *t.callRead : ownRead.emplace(*o.file);
        // A readOn call's read may have been ended by its step before.
        st = t.callRead && !scope.isOpen() ? scope.begin() : scope.status();
        if (st && (!t.orderPositioned || o.file->generation() != t.positionGeneration)) {
            // The tree changed (here or in another program) since the order's
            // cursor was put on this record; its key may have changed too.
            // Finding it again takes locks of its own, so that a writer that
            // has written the record but not yet its key is waited for.
            t.orderPositioned = false;
            scope.end();
            bool inOrder = true;
            st = t.ensureOrderCursor(inOrder);
            if (st)
                st = scope.begin();
        }
        while (steps-- > 0 && st) {
            if (t.atEof) {
                if (direction > 0)
                    break;
                st = t.orderSeekFromEnd(scope, -1, true);
                continue;
            }
            bool inOrder = true;
            if (!(st = t.ensureOrderCursor(inOrder)))
                break;
            std::uint32_t r;
            if (inOrder) {
                r = direction > 0 ? o.order->next() : o.order->previous();
            } else {
                // The record is not in the order (FOR condition): go on from
                // where its key would stand.
                std::string key;
                bool included;
                t.computeKey(o, key, included);
                r = o.order->seek(key).recno;
                if (direction < 0)
                    r = r ? o.order->previous() : o.order->last();
            }
            st = t.orderSeekVisible(scope, r, direction);
            if (t.atBof || t.atEof)
                break;
        }
    } else {
        while (steps-- > 0 && st) {
            if (t.atEof && direction > 0)
                break;
            const std::int64_t from = static_cast<std::int64_t>(t.atEof ? t.count + 1 : t.recno) + direction;
            st = t.naturalSeekVisible(static_cast<std::uint32_t>(std::max<std::int64_t>(from, 0)), direction);
            if (t.atBof || t.atEof)
                break;
        }
    }
    t.afterMove();
    return st;
}

Status Table::readOn(std::uint32_t count, const std::function<bool(const Table&)>& each) {
    if (!isOpen())
        return Status::notOpen();
    TableImpl& t = *impl_;
    Status st = t.flush();
    if (!st)
        return st;
    // One lock of the order's file serves every step of the call.
    std::optional<OrderReadScope> scope;
    if (t.controlling >= 0) {
        scope.emplace(*t.orders[t.controlling].file);
        if (!(st = scope->status()))
            return st;
    }
    CallRead call(t, scope ? &*scope : nullptr);
    CallBlocks blocks(t);
    for (std::uint32_t n = 0; n < count && st && !t.atEof; ++n) {
        if (!each(*this))
            break;
        if (n + 1 < count)
            st = skip(1);
    }
    return st;
}

bool Table::bof() const {
    return impl_->atBof;
}

bool Table::eof() const {
    return impl_->atEof;
}

std::uint32_t Table::recNo() const {
    return impl_->recno;
}

Status Table::setFilter(std::string_view condition) {
    if (!isOpen())
        return Status::notOpen();
    auto expression = std::make_shared<Expression>();
    Status st = expression->compile(condition, *this);
    if (!st)
        return st;
    setFilter([expression](const Table& t) { return expression->isTrue(t); }, std::string(condition));
    return Status::success();
}

void Table::setFilter(std::function<bool(const Table&)> predicate, std::string text) {
    impl_->filter = std::move(predicate);
    impl_->filterText = std::move(text);
}

void Table::clearFilter() {
    impl_->filter = nullptr;
    impl_->filterText.clear();
}

const std::string& Table::filterText() const {
    return impl_->filterText;
}

bool Table::locate(const std::function<bool(const Table&)>& predicate) {
    for (Status st = goTop(); st && !eof(); st = skip(1))
        if (predicate(*this))
            return true;
    return false;
}

Status Table::locate(std::string_view condition, bool& found) {
    found = false;
    if (!isOpen())
        return Status::notOpen();
    Expression expression;
    Status st = expression.compile(condition, *this);
    if (!st)
        return st;
    found = locate([&](const Table& t) { return expression.isTrue(t); });
    return Status::success();
}

Status Table::count(std::uint32_t& result, std::string_view condition) {
    result = 0;
    if (!isOpen())
        return Status::notOpen();
    Expression expression;
    if (!condition.empty()) {
        Status st = expression.compile(condition, *this);
        if (!st)
            return st;
    }
    Status st = impl_->flush();
    if (!st)
        return st;
    const std::uint32_t saved = impl_->recno;
    const bool savedBof = impl_->atBof;
    impl_->refreshCount();
    for (std::uint32_t r = 1; r <= impl_->count; ++r) {
        st = impl_->load(r);
        if (!st)
            break;
        if (impl_->visible() && (expression.isEmpty() || expression.isTrue(*this)))
            ++result;
    }
    Status back = impl_->load(saved);
    impl_->atBof = savedBof;
    return st ? back : st;
}

Status Table::setRelation(Table& child, std::string_view keyExpression) {
    if (!isOpen())
        return Status::notOpen();
    auto expression = std::make_shared<Expression>();
    Status st = expression->compile(keyExpression, *this);
    if (!st)
        return st;
    setRelation(
        child, [expression](const Table& t) { return expression->evaluate(t); }, std::string(keyExpression));
    return Status::success();
}

void Table::setRelation(Table& child, std::function<Value(const Table&)> keyBlock, std::string text) {
    impl_->relations.push_back(TableImpl::Relation{&child, std::move(keyBlock), std::move(text)});
    child.impl_->parents.push_back(this);
    impl_->afterMove();
}

void Table::clearRelations() {
    impl_->dropRelations();
}

bool Table::seek(const Value& key, bool softSeek) {
    switch (key.type()) {
    case ValueType::Text: {
        // Plain ASCII is the same in Windows-1252.
        const std::string& text = key.text();
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            return seekKey(KeyValue(text), softSeek);
        return seekKey(KeyValue(toCp1252(text)), softSeek);
    }
    case ValueType::Number:
        return seekKey(KeyValue(key.number()), softSeek);
    case ValueType::Date:
        return seekKey(KeyValue(key.date()), softSeek);
    case ValueType::Logical:
        return seekKey(KeyValue(key.logical()), softSeek);
    case ValueType::Nil:
        break;
    }
    return seekKey(KeyValue(std::string()), softSeek);
}

bool Table::seekKey(const KeyValue& key, bool softSeek) {
    if (!isOpen())
        return false;
    TableImpl& t = *impl_;
    t.foundFlag = false;
    if (!t.flush() || t.controlling < 0) {
        t.afterMove();
        return false;
    }
    TableImpl::Order& o = t.orders[t.controlling];
    t.walk.end();
    OrderReadScope scope(*o.file);
    if (!scope.status()) {
        t.loadPastEnd();
        t.afterMove();
        return false;
    }
    // The record count is looked at only where the seek needs it: for a
    // record past the count known (orderSeekVisible) and past the end. While
    // this table holds the order for a change, no key comes in from
    // elsewhere, so the end the order shows is the end; an append then reads
    // the count under the header's lock anyway.
    t.atBof = false;
    const std::string wanted = o.order->encodeSeekKey(key);
    const SeekResult result = o.order->seek(wanted);
    const bool countNeeded = o.file != t.heldOrderFile;
    if (!result.recno && countNeeded)
        t.refreshCount();
    t.seeking = true;
    Status st = result.recno ? t.orderSeekVisible(scope, result.recno, +1) : t.orderEnd();
    t.seeking = false;
    if (st && !result.recno)
        st = t.load(t.count + 1);
    bool found = false;
    if (st && !t.atEof) {
        // A record that matches its entry has the entry's key.
        if (t.orderPositioned) {
            found = o.order->currentKey().substr(0, wanted.size()) == wanted;
        } else {
            bool included = false;
            t.computeKey(o, t.scratchKey, included);
            found = t.scratchKey.compare(0, wanted.size(), wanted) == 0;
        }
    }
    if (!found && !softSeek) {
        if (result.recno && countNeeded) // else the count was looked at just now
            t.refreshCount();
        t.loadPastEnd();
    }
    t.foundFlag = found;
    t.afterMove();
    return found;
}

bool Table::found() const {
    return isOpen() && impl_->foundFlag;
}

} // namespace tessarin::xbase
