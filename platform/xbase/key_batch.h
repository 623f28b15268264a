#pragma once
// The keys an order is built from: all of one width side by side in one
// buffer, with their record numbers, and their order found without a heap
// string per key.
#include "xbase/status.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

struct KeyBatch {
    std::size_t keyLength = 0;
    std::string keys; // keyLength bytes per entry
    std::vector<std::uint32_t> recnos;

    std::size_t size() const { return recnos.size(); }
    std::string_view key(std::size_t i) const { return {keys.data() + i * keyLength, keyLength}; }
    void reserve(std::size_t entries) {
        keys.reserve(entries * keyLength);
        recnos.reserve(entries);
    }
    // The key must be keyLength bytes long.
    void add(std::string_view key, std::uint32_t recno) {
        keys.append(key.data(), keyLength);
        recnos.push_back(recno);
    }
};

struct OrderDefinition;

// An index file that builds an order straight from a batch, as the table
// collects keys; index files without it are given KeyEntry lists.
class KeyBatchBuilder {
public:
    virtual ~KeyBatchBuilder() = default;
    // Builds the order anew (for a CDX: adds or replaces the tag) from keys
    // in any order.
    virtual Status buildOrderFromKeys(const OrderDefinition& definition, const KeyBatch& keys) = 0;
};

// The batch's positions in tree order: keys byte by byte (the highest first
// when descending), equal keys by record number. A unique order keeps only
// the first of equal keys.
std::vector<std::uint32_t> sortedPositions(const KeyBatch& batch, bool descending, bool unique);

} // namespace tessarin::xbase
