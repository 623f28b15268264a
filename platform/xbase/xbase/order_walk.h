#pragma once
// What a walk over an order has met. An order holds a record at most once,
// so a walk that meets a record twice while the file stays as it is shows
// damage that no single entry does: a key put in twice, or pages that lead
// the walk round in a circle, which would otherwise never end. Its keys
// come in the order's sequence, so a key that stands before the one met
// just before it, while the file stays as it is, shows pages out of order.
// An order without a FOR condition that is not unique holds every record of
// its table exactly once, so a walk over it from one end to the other that
// ends having met fewer records than the table has shows a record appended
// without its keys, a key lost, or pages the walk could not reach.
#include "xbase/index_order.h"
#include "xbase/order_damage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

class OrderWalk {
public:
    // A walk begins in a direction (+1 forwards, -1 backwards); fromAnEnd
    // when it begins at the order's first or last entry.
    void begin(const IndexOrder& order, int direction, bool fromAnEnd);
    void end() {
        order_ = nullptr;
        whole_ = false;
    }
    bool active() const { return order_ != nullptr; }
    // Whether the walk, once ended, must have met every record of the table:
    // it began at an end of an order that holds them all.
    bool whole() const { return whole_; }
    int direction() const { return direction_; }
    // Whether a skip from the record the table stands on goes on with the
    // walk: the same order, the same direction, from where it left off.
    bool goesOn(const IndexOrder* order, int direction, std::uint32_t recno) const {
        return order_ && order == order_ && direction == direction_ && recno == at_;
    }
    // An entry passed, with its key, in the file's state `generation`. The
    // damage it shows: its record met before, or its key before the one
    // passed last in the walk's direction, while the file stayed as it was
    // (a change here or elsewhere can move an entry past the walk's
    // position legitimately).
    std::optional<OrderFault> pass(std::uint32_t recno, std::string_view key, std::uint64_t generation);
    void standOn(std::uint32_t recno) { at_ = recno; }
    // Records 1..count the walk has not met, at most `limit` of them.
    std::vector<std::uint32_t> unmet(std::uint32_t count, std::size_t limit) const;
    // Whether the file, now in its state `generation`, stayed as it was from
    // the first entry the walk passed until now: then nothing came into the
    // order meanwhile, here or elsewhere.
    bool unchangedUntil(std::uint64_t generation) const {
        return passedAny_ && !changed_ && generation == generation_;
    }

private:
    // A bit a record, in groups taken as the walk reaches them: a walk that
    // ends after a few records (a goTop, a browse page) costs a group, not a
    // bit for every record of a large table. A group of one page keeps both
    // the group and the list of groups before it small in a table of ten
    // million records.
    static constexpr std::size_t kGroupWords = 512;
    using Group = std::array<std::uint64_t, kGroupWords>;
    static constexpr std::uint64_t kGroupRecords = kGroupWords * 64;

    const IndexOrder* order_ = nullptr;
    bool whole_ = false;
    int direction_ = 0;
    bool ascending_ = true; // the keys' bytes rise in the walk's direction
    std::uint32_t at_ = 0;
    bool passedAny_ = false;
    std::uint64_t generation_ = 0; // the file's when the first entry was passed
    bool changed_ = false;         // the file changed since
    std::string lastKey_;          // of the entry passed last
    std::uint64_t lastKeyGeneration_ = 0;
    // Whether the key follows the one passed last: not before it in the
    // walk's direction, or the file changed in between.
    bool follows(std::string_view key, std::uint64_t generation) const;
    std::vector<std::unique_ptr<Group>> groups_;
    std::vector<bool> touched_;     // by group: set in this walk
    std::vector<std::size_t> used_; // the same as a list, cleared by the next walk
};

} // namespace tessarin::xbase
