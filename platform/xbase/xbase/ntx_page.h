#pragma once
// One tree page of an NTX file, decoded: its keys in order, each with the
// record number and the page of smaller keys to its left, and the page of
// larger keys on the right. Reading checks every count and offset, so a
// damaged page is refused instead of being read out of bounds.
#include "xbase/ntx_header.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tessarin::xbase {

struct NtxItem {
    std::uint32_t child = 0; // page of the keys before this one, 0 in a leaf
    std::uint32_t recno = 0;
    std::string key;
};

struct NtxPage {
    std::vector<NtxItem> items;
    std::uint32_t rightChild = 0; // page of the keys after the last one

    bool isLeaf() const { return rightChild == 0; }
    std::size_t count() const { return items.size(); }
    // Child i for 0 <= i <= count(): left of item i, or the right child.
    std::uint32_t child(std::size_t i) const { return i < items.size() ? items[i].child : rightChild; }
    void setChild(std::size_t i, std::uint32_t page) {
        if (i < items.size())
            items[i].child = page;
        else
            rightChild = page;
    }

    // Decodes the raw bytes; false when a count, offset or child pointer does
    // not fit the header (pointers are checked against the file size).
    static bool decode(const unsigned char* raw, const NtxHeader& header, std::uint64_t fileSize,
                       NtxPage& page);
    // Writes the page in a fresh layout: the items in key order in their
    // slots, the extra item holding only the right child (record number 0).
    void encode(const NtxHeader& header, unsigned char* raw) const;

    // The same layout written piece by piece: a cleared page with its count
    // and offset array, then each item in its slot (slot == count is the
    // extra item that carries the right child).
    static void writeLayout(const NtxHeader& header, unsigned char* raw, std::size_t count);
    static void writeItem(const NtxHeader& header, unsigned char* raw, std::size_t slot, std::uint32_t child,
                          std::uint32_t recno, std::string_view key);
};

} // namespace tessarin::xbase
