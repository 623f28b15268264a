#pragma once
// The parts of the DWG file layout that the stand-in writes and reads: the
// file start with the version and the seeker of the preview section, the
// preview section with its sentinels and entries, and the stand-in's own
// section with the drawing's figures, which sits right behind the file
// start and only the stand-in reads. All integers little-endian.
#include <QByteArray>
#include <cstdint>

namespace tessarin::cadhost::dwg {

inline constexpr char version2000[] = "AC1015";
inline constexpr int seekerOffset = 0x0D;
inline constexpr int codePageOffset = 0x13;
inline constexpr int locatorCountOffset = 0x15;
inline constexpr int fileStartSize = 0x19;
inline constexpr std::uint16_t codePageAnsi1252 = 30;

inline constexpr std::uint8_t previewHeaderCode = 1;
inline constexpr std::uint8_t previewBmpCode = 2;
inline constexpr std::uint8_t previewPngCode = 6;
inline constexpr int previewHeaderSize = 80;
inline constexpr int previewEntrySize = 9;

QByteArray previewStartSentinel();
QByteArray previewEndSentinel();
QByteArray figuresStartSentinel();
QByteArray figuresEndSentinel();

void putLong(QByteArray& bytes, qsizetype at, std::uint32_t value);
void appendLong(QByteArray& bytes, std::uint32_t value);
// Nothing read past the end: false then.
bool readLong(const QByteArray& bytes, qsizetype at, std::uint32_t& value);

} // namespace tessarin::cadhost::dwg
