#include "xbase/order_walk.h"

#include <algorithm>
#include <cstring>

namespace tessarin::xbase {

void OrderWalk::begin(const IndexOrder& order, int direction, bool fromAnEnd) {
    const OrderDefinition& d = order.definition();
    order_ = &order;
    whole_ = fromAnEnd && d.forExpression.empty() && !d.unique;
    direction_ = direction;
    // Descending orders hold their keys from the highest down, whether the
    // file stores them so (NTX) or is read backwards (CDX).
    ascending_ = (direction > 0) != d.descending;
    at_ = 0;
    passedAny_ = false;
    changed_ = false;
    lastKey_.clear();
    for (std::size_t g : used_) {
        groups_[g]->fill(0); // the memory stays for the next walk
        touched_[g] = false;
    }
    used_.clear();
}

std::optional<OrderFault> OrderWalk::pass(std::uint32_t recno, std::string_view key,
                                          std::uint64_t generation) {
    const bool inSequence = !passedAny_ || follows(key, generation);
    if (!passedAny_) {
        passedAny_ = true;
        generation_ = generation;
    }
    // Every key of an order has one length: copied over the last, it takes
    // no more than the bytes.
    if (lastKey_.size() == key.size())
        std::memcpy(lastKey_.data(), key.data(), key.size());
    else
        lastKey_.assign(key);
    lastKeyGeneration_ = generation;
    changed_ = changed_ || generation != generation_;
    const std::size_t g = std::size_t(recno / kGroupRecords);
    if (g >= groups_.size()) {
        groups_.resize(g + 1);
        touched_.resize(g + 1, false);
    }
    if (!touched_[g]) {
        if (!groups_[g])
            groups_[g] = std::make_unique<Group>(Group{});
        touched_[g] = true;
        used_.push_back(g);
    }
    std::uint64_t& word = (*groups_[g])[recno % kGroupRecords / 64];
    const std::uint64_t bit = std::uint64_t(1) << (recno % 64);
    const bool before = (word & bit) != 0;
    word |= bit;
    if (before && !changed_)
        return OrderFault::Twice;
    if (!inSequence)
        return OrderFault::OutOfOrder;
    return std::nullopt;
}

bool OrderWalk::follows(std::string_view key, std::uint64_t generation) const {
    if (generation != lastKeyGeneration_)
        return true;
    int c = std::memcmp(key.data(), lastKey_.data(), std::min(key.size(), lastKey_.size()));
    if (c == 0)
        c = key.size() < lastKey_.size() ? -1 : (key.size() > lastKey_.size() ? 1 : 0);
    return ascending_ ? c >= 0 : c <= 0;
}

std::vector<std::uint32_t> OrderWalk::unmet(std::uint32_t count, std::size_t limit) const {
    std::vector<std::uint32_t> result;
    for (std::uint64_t r = 1; r <= count && result.size() < limit; ++r) {
        const std::size_t g = std::size_t(r / kGroupRecords);
        const std::uint64_t word =
            g < groups_.size() && groups_[g] ? (*groups_[g])[r % kGroupRecords / 64] : 0;
        if (word == ~std::uint64_t(0)) {
            r |= 63; // a whole word met: on to the next
            continue;
        }
        if ((word & (std::uint64_t(1) << (r % 64))) == 0)
            result.push_back(std::uint32_t(r));
    }
    return result;
}

} // namespace tessarin::xbase
