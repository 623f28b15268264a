/*
 * CdxOrder presents one tag of a CDX file as an index order. It encodes table values into
 * fixed-length keys, adds and removes keys as records change, and moves a cursor through the tag's
 * tree. Changes run between file_.beginUpdate and endUpdate, and reads run between beginRead and
 * endRead. When the pager reports a stale read, the file is reloaded and the same read is tried
 * once more from the cursor state taken before it. A tag marked for its rebuild answers reads with
 * orderUnbuilt and accepts key changes without touching its tree.
 */
#include "xbase/cdx_order.h"

#include "xbase/cdx_index_file.h"
#include "xbase/cdx_key_encoding.h"
#include "xbase/order_damage.h"

#include <algorithm>
#include <cctype>

namespace tessarin::xbase {

CdxOrder::CdxOrder(CdxIndexFile& file, CdxPager& pager, std::string tagName, std::uint32_t headerOffset,
                   const CdxTagHeader& header, KeyType keyType)
    : file_(file), pager_(pager) {
    definition_.tagName = std::move(tagName);
    reset(headerOffset, header, keyType);
}

void CdxOrder::reset(std::uint32_t headerOffset, const CdxTagHeader& header, KeyType keyType) {
    definition_.keyExpression = header.keyExpression;
    definition_.forExpression = header.forExpression;
    definition_.keyType = keyType;
    definition_.keyLength = header.keyLength;
    definition_.decimals = 0;
    definition_.unique = header.unique();
    definition_.descending = header.descending;
    // The tree's pad comes from the key type, so a later change of type in learnType has to set
    // the pad again.
    tree_ = std::make_unique<CdxTree>(pager_, headerOffset, header, cdxPadFor(keyType));
    cursor_.generation = 0; // find the place again by key
    attached_ = true;
}

// An expression of letters, digits, '_', ' ', '-' and '>' counts as a bare field. For example,
// "PRICE" with key length 8 is guessed Numeric, while "UPPER(NAME)" (with parentheses) or an empty
// expression gives Character.
KeyType CdxOrder::guessKeyType(const CdxTagHeader& header) {
    const std::string& expression = header.keyExpression;
    bool bareField = !expression.empty();
    for (char c : expression)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == ' ' || c == '-' || c == '>'))
            bareField = false;
    if (bareField && header.keyLength == 8)
        return KeyType::Numeric;
    return KeyType::Character;
}

void CdxOrder::learnType(const KeyValue& key) const {
    KeyType type = cdxKeyTypeOf(key);
    // The type is switched only when the value's type differs and its encoded length for this tag
    // equals the tag's key length. Otherwise the definition keeps its current type.
    if (type == definition_.keyType || cdxKeyLengthFor(type, definition_.keyLength) != definition_.keyLength)
        return;
    // The file does not say what type a tag has; the table's key values do.
    definition_.keyType = type;
    tree_->setPad(cdxPadFor(type));
    // Nodes decoded with the old pad are dropped so that they are decoded again with the new one.
    pager_.dropCache();
}

std::string CdxOrder::encodeKey(const KeyValue& key) const {
    learnType(key);
    return encodeCdxKey(key, definition_.keyLength);
}

std::string CdxOrder::encodeSeekKey(const KeyValue& key) const {
    learnType(key);
    // Text is cut to the key length but not padded, so it seeks as a prefix. Every other type is
    // encoded to the full key length.
    if (const auto* text = std::get_if<std::string>(&key))
        return text->substr(0, std::size_t(definition_.keyLength));
    return encodeCdxKey(key, definition_.keyLength);
}

std::string CdxOrder::normalized(std::string_view key) const {
    // Every key the tree sees has exactly keyLength bytes. With keyLength 5, "AB" becomes "AB"
    // followed by three pad bytes, and "ABCDEFG" becomes "ABCDE".
    std::string out(key.substr(0, std::size_t(definition_.keyLength)));
    out.resize(std::size_t(definition_.keyLength), tree_->format().pad);
    return out;
}

template <typename Read> Status CdxOrder::onTree(Read&& read) {
    return unbuilt() ? orderUnbuilt(definition_.tagName, file_.path()) : read();
}

Status CdxOrder::insertKey(std::string_view encodedKey, std::uint32_t recno) {
    Status s = file_.beginUpdate();
    if (!s)
        return s;
    // A tag marked for its rebuild holds no keys: the rebuild takes every
    // record's.
    if (unbuilt())
        return file_.endUpdate();
    // The tag's unique flag is passed with each insert.
    s = tree_->insert(normalized(encodedKey), recno, definition_.unique);
    // The failure is noted before endUpdate, and the insert's own failure is returned in place of
    // endUpdate's status.
    if (!s)
        file_.noteFailure(s);
    Status end = file_.endUpdate();
    return s ? end : s;
}

Status CdxOrder::removeKey(std::string_view encodedKey, std::uint32_t recno) {
    Status s = file_.beginUpdate();
    if (!s)
        return s;
    if (unbuilt())
        return file_.endUpdate();
    bool removed = false;
    s = tree_->remove(normalized(encodedKey), recno, removed);
    if (!s)
        file_.noteFailure(s);
    Status end = file_.endUpdate();
    // When the remove succeeds but finds no such entry, the call reports damage to the order
    // rather than success.
    if (s && !removed)
        return orderDamage(definition_.tagName, file_.path(), recno); // nothing changed: nothing to undo
    return s ? end : s;
}

std::uint32_t CdxOrder::position(const Status& status) {
    // A failed read leaves the cursor invalid and answers 0, the same value as running off either
    // end.
    if (!status) {
        file_.noteFailure(status);
        cursor_.valid = false;
        return 0;
    }
    return cursor_.valid ? cursor_.recno : 0;
}

template <typename Move> std::uint32_t CdxOrder::navigate(Move move) {
    Status s = file_.beginRead();
    if (!s) {
        file_.noteFailure(s);
        return 0;
    }
    // The move changes cursor_ in place, so its state is copied first to repeat the move on the
    // reloaded file.
    const bool wasValid = cursor_.valid;
    const std::uint32_t recno = cursor_.recno;
    savedKey_ = cursor_.key;
    s = onTree(move);
    if (pager_.staleRead()) {
        // A fast read found the file changed since its pages were cached:
        // the move again, from the same key, on the file as it is now.
        s = file_.reloadStale();
        if (s) {
            cursor_.valid = wasValid;
            cursor_.key = savedKey_;
            cursor_.recno = recno;
            cursor_.generation = 0;
            s = onTree(move);
        }
    }
    // The position is taken while the read is still open, before endRead.
    const std::uint32_t reached = position(s);
    file_.endRead();
    return reached;
}

std::uint32_t CdxOrder::first() {
    return navigate([&] { return definition_.descending ? tree_->last(cursor_) : tree_->first(cursor_); });
}

std::uint32_t CdxOrder::last() {
    return navigate([&] { return definition_.descending ? tree_->first(cursor_) : tree_->last(cursor_); });
}

std::uint32_t CdxOrder::next() {
    return navigate([&] { return tree_->step(cursor_, !definition_.descending); });
}

std::uint32_t CdxOrder::previous() {
    return navigate([&] { return tree_->step(cursor_, definition_.descending); });
}

SeekResult CdxOrder::seek(std::string_view encodedSeekKey) {
    // Only the first keyLength bytes of the seek key count.
    const std::string_view prefix = encodedSeekKey.substr(0, std::size_t(definition_.keyLength));
    const std::size_t length = prefix.size();
    std::uint32_t recno = navigate([&] {
        if (!definition_.descending)
            return tree_->seekPrefix(cursor_, prefix);
        // Backwards: the last key whose beginning is not above the prefix.
        Status s = tree_->lowerBound(
            cursor_, [&](std::string_view key, std::uint32_t) { return key.substr(0, length) <= prefix; });
        if (!s)
            return s;
        return cursor_.valid ? tree_->step(cursor_, false) : tree_->last(cursor_);
    });
    SeekResult result;
    result.recno = recno;
    // A record is always returned where one was reached, but found holds only when the key begins
    // with the prefix. Seeking "SM" and landing on "SMITH" is found, while landing on "SN" is not.
    result.found = recno != 0 && cursor_.valid && std::string_view(cursor_.key).substr(0, length) == prefix;
    return result;
}

bool CdxOrder::locate(std::string_view encodedKey, std::uint32_t recno) {
    const std::string key = normalized(encodedKey);
    Status s = file_.beginRead();
    if (!s) {
        file_.noteFailure(s);
        return false;
    }
    // A local cursor keeps cursor_ unchanged unless both the key and the record number match
    // exactly.
    CdxTree::Cursor cursor;
    const auto lowerBound = [&] {
        return tree_->lowerBound(cursor, key, recno);
    };
    s = onTree(lowerBound);
    // The reload's status replaces the read's status. When the reload fails, that failure is what
    // gets noted.
    if (pager_.staleRead() && (s = file_.reloadStale())) {
        cursor = CdxTree::Cursor{};
        s = onTree(lowerBound);
    }
    file_.endRead();
    if (!s)
        file_.noteFailure(s);
    if (!s || !cursor.valid || cursor.key != key || cursor.recno != recno)
        return false;
    cursor_ = std::move(cursor);
    return true;
}

Status CdxOrder::readEntries(std::vector<KeyEntry>& entries) {
    entries.clear();
    Status s = file_.beginRead();
    if (!s)
        return s;
    const auto walk = [&] {
        return tree_->walk(&entries, nullptr);
    };
    s = onTree(walk);
    // On a stale read, the entries gathered so far are dropped before the walk runs again.
    if (pager_.staleRead() && (s = file_.reloadStale())) {
        entries.clear();
        s = onTree(walk);
    }
    file_.endRead();
    if (!s) {
        entries.clear();
        return s;
    }
    // The walk yields disk order, so a descending tag's entries are reversed to give the order's
    // own sequence.
    if (definition_.descending)
        std::reverse(entries.begin(), entries.end());
    return s;
}

std::vector<KeyEntry> CdxOrder::entries() {
    std::vector<KeyEntry> result;
    Status s = readEntries(result);
    // A failure is only noted on the file, and the caller gets an empty list.
    if (!s)
        file_.noteFailure(s);
    return result;
}

} // namespace tessarin::xbase
