/*
 * Writes and reads a tag header: fixed fields at its start, the sort flag at 502, and both
 * expressions in the 512-byte pool after them, each found by a start and a length that counts its
 * closing zero byte.
 */
#include "xbase/cdx_tag_header.h"

#include "xbase/cdx_bytes.h"
#include "xbase/cdx_node.h"

#include <cstring>

namespace tessarin::xbase {

using namespace cdx;

namespace {
constexpr int kPool = 512;
constexpr int kPoolSize = 512;
} // namespace

void CdxTagHeader::encode(char* bytes) const {
    std::memset(bytes, 0, kSize);
    putLe32(bytes, root);
    if ((options & Directory) == 0)
        putLe32(bytes + 8, 0xFFFFFFFF);
    putLe16(bytes + 12, std::uint32_t(keyLength));
    bytes[14] = char(options);
    bytes[15] = 1;
    putLe16(bytes + 502, descending ? 1 : 0);
    // Clamping leaves room for both closing zeros, so keyLen+1+forLen+1 never exceeds 512.
    std::size_t keyLen = std::min<std::size_t>(keyExpression.size(), kPoolSize - 2);
    std::size_t forLen = std::min<std::size_t>(forExpression.size(), kPoolSize - 2 - keyLen);
    std::memcpy(bytes + kPool, keyExpression.data(), keyLen);
    std::memcpy(bytes + kPool + keyLen + 1, forExpression.data(), forLen);
    // Example: key "NAME" and FOR "X>1" put the key at pool 0..3, a zero at 4 and the FOR text at
    // 5..7, so 504=5, 506=4, 508=0 and 510=5.
    putLe16(bytes + 504, std::uint32_t(keyLen + 1));
    putLe16(bytes + 506, std::uint32_t(forLen + 1));
    putLe16(bytes + 508, 0);
    putLe16(bytes + 510, std::uint32_t(keyLen + 1));
}

Status CdxTagHeader::decode(const char* bytes, std::uint64_t fileSize) {
    root = le32(bytes);
    keyLength = int(le16(bytes + 12));
    options = static_cast<std::uint8_t>(bytes[14]);
    descending = le16(bytes + 502) != 0;
    if (keyLength < 1 || keyLength > kCdxMaxKeyLength)
        return Status::failure("ungültige Schlüssellänge");
    // Root 0 (marked for rebuild) passes; any other root must be a whole page past page 0 inside
    // the file.
    if (root != 0 &&
        (root % kCdxPageSize != 0 || root < kCdxPageSize || std::uint64_t(root) + kCdxPageSize > fileSize))
        return Status::failure("ungültiger Verweis auf die Wurzelseite");
    auto poolText = [&](std::uint32_t start, std::uint32_t length, std::string& out) {
        out.clear();
        // A length of 0 or 1 holds no text.
        if (length <= 1)
            return true;
        if (start + length > kPoolSize)
            return false;
        const char* p = bytes + kPool + start;
        // The text stops at the first zero byte before the stated length.
        out.assign(p, strnlen(p, length - 1));
        return true;
    };
    if (!poolText(le16(bytes + 508), le16(bytes + 510), keyExpression) ||
        !poolText(le16(bytes + 504), le16(bytes + 506), forExpression))
        return Status::failure("ungültiger Ausdruck im Kopf eines Tags");
    return Status::success();
}

} // namespace tessarin::xbase
