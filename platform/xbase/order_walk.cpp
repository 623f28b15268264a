/*
 * Keeps a bitset of 64-bit words with one bit per record number, to tell whether a walk through an
 * order meets a record again. The bitset also yields the records the walk never met.
 */
#include "xbase/order_walk.h"

namespace tessarin::xbase {

void OrderWalk::begin(const IndexOrder& order, int direction) {
    const OrderDefinition& d = order.definition();
    // order_ is set only for an order without a FOR condition and not unique, so every record of
    // the table should appear in it.
    order_ = d.forExpression.empty() && !d.unique ? &order : nullptr;
    direction_ = direction;
    at_ = 0;
    passedAny_ = false;
    changed_ = false;
    // Zeroing the words keeps their storage for the next walk.
    met_.assign(met_.size(), 0); // the memory stays for the next walk
}

bool OrderWalk::pass(std::uint32_t recno, std::uint64_t generation) {
    if (!passedAny_) {
        passedAny_ = true;
        generation_ = generation;
    }
    // Once any generation differs from the first one seen, changed_ stays true for the rest of the
    // walk, and pass accepts every record.
    changed_ = changed_ || generation != generation_;
    const std::size_t word = recno / 64;
    const std::uint64_t bit = std::uint64_t(1) << (recno % 64);
    if (word >= met_.size())
        met_.resize(word + 1 + word / 4, 0);
    const bool before = (met_[word] & bit) != 0;
    met_[word] |= bit;
    // False only when the record was met before and the generation has not changed.
    return !before || changed_;
}

std::vector<std::uint32_t> OrderWalk::unmet(std::uint32_t count, std::size_t limit) const {
    std::vector<std::uint32_t> result;
    for (std::uint64_t r = 1; r <= count && result.size() < limit; ++r) {
        const std::size_t word = std::size_t(r / 64);
        if (word < met_.size() && met_[word] == ~std::uint64_t(0)) {
            // r | 63 followed by the loop's ++r moves to the start of the next word: r = 64
            // becomes 127, then 128.
            r = (r | 63); // a whole word met: on to the next
            continue;
        }
        if (word >= met_.size() || (met_[word] & (std::uint64_t(1) << (r % 64))) == 0)
            result.push_back(std::uint32_t(r));
    }
    return result;
}

} // namespace tessarin::xbase
