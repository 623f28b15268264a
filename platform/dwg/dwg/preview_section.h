#pragma once
// Finds the image entry of the preview section of a DWG file. Every version
// from R13 on keeps the section's absolute offset in the file start (the
// "seeker" at 0x0D); the section holds a count and entries of code, start and
// size. Only bytes that lie inside the file are ever read.
#include "dwg/tessarin_dwg_export.h"
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>

namespace tessarin::dwg {

enum class PreviewKind { Bmp, Png };

struct PreviewEntry {
    PreviewKind kind;
    std::uint32_t start;
    std::uint32_t size;
};

// Answers up to `length` bytes of the file from `offset`, fewer at its end.
using ByteReader = std::function<QByteArray(qint64 offset, qint64 length)>;

inline constexpr int seekerOffset = 0x0D;
inline constexpr std::uint8_t headerEntryCode = 1;
inline constexpr std::uint8_t bmpEntryCode = 2;
inline constexpr std::uint8_t wmfEntryCode = 3;
inline constexpr std::uint8_t pngEntryCode = 6;
inline constexpr int entrySize = 9;
// Real previews run from 16 KB to 1.3 MB; a larger entry is damage.
inline constexpr std::uint32_t largestImageEntry = 16 * 1024 * 1024;

TESSARIN_DWG_EXPORT QByteArray previewStartSentinel();
TESSARIN_DWG_EXPORT QByteArray previewEndSentinel();

// Reads a little-endian 4-byte number; false when it runs past the end.
TESSARIN_DWG_EXPORT bool readLong(const QByteArray& bytes, qsizetype at, std::uint32_t& value);

// The first BMP or PNG entry that lies wholly inside a file of `fileSize`
// bytes; nothing when the file has no readable image entry.
std::optional<PreviewEntry> findPreviewEntry(const ByteReader& read, qint64 fileSize);

} // namespace tessarin::dwg
