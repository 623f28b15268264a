#pragma once
// Single bytes of an index's pages changed, as a failing disk or another
// program may leave them: in a leaf and in the root above it, a byte of a
// key, of a record number, of a child pointer, of a page's key count, and
// in an NTX leaf of the place of a key in its page. Each change leaves the
// order damaged: a walk over it cannot show every record once under its
// key.
#include "xbase/status.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tessarin::testing {

struct ChangedIndexByte {
    std::string what; // e.g. "a key byte in a leaf"
    std::uint64_t offset = 0;
    unsigned char value = 0; // what the byte becomes
};

// The changes for the first order of the file (an NTX's only one, a CDX's
// first tag) as the file is now, which no table may have open. The tree must
// be a root with at least three leaves below it: fails otherwise, and for a
// file that cannot be read.
xbase::Status changedIndexBytes(const std::filesystem::path& indexFile,
                                std::vector<ChangedIndexByte>& changes);

// Writes the changed byte into the file.
xbase::Status changeIndexByte(const std::filesystem::path& indexFile, const ChangedIndexByte& change);

// Two neighbouring entries of the first order swapped, each still leading
// to its record under its key: the order holds every record once, but a
// walk meets the two out of their order. In an NTX the second and third
// entry of its first leaf; in a CDX, whose pages are read only with their
// keys in order, the last entry of the first leaf and the first of the
// second, the page above them naming the first leaf's new highest key. The
// file must not be open; its first order needs two leaves of three keys.
xbase::Status swapTwoNeighbouringEntries(const std::filesystem::path& indexFile);

// In a CDX file, whose first tag has at least three leaves: the first leaf's
// link to its right neighbour made to pass that neighbour by, leading to the
// leaf after it, as a page written wrong leaves it. A reader that goes along
// the links misses the records of the leaf passed.
xbase::Status linkTheFirstLeafPastItsNeighbour(const std::filesystem::path& cdxFile);

// In a CDX file whose first tag has at least two leaves: a link at an end of
// the leaves' chain, which must be the end mark, made to lead to the leaf at
// the chain's other end: the last leaf's right link (`last`), or the first
// leaf's left link. A reader that goes along the links past that end meets
// the tag's records again.
xbase::Status linkAnEndOfTheLeafChain(const std::filesystem::path& cdxFile, bool last);

// In a CDX file whose tag directory is one leaf: the directory entry of
// `tag` made to lead to the header of `other`, as a failing disk may leave
// it, by changing one byte of its record number. Fails where that takes
// more than one byte.
xbase::Status leadTheTagToAnothersHeader(const std::filesystem::path& cdxFile, const std::string& tag,
                                         const std::string& other);

} // namespace tessarin::testing
