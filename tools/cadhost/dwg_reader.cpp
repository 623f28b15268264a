#include "dwg_reader.h"

#include "dwg_layout.h"
#include "figure_codec.h"

#include "dwg/dwg_preview_reader.h"

namespace tessarin::cadhost {

std::optional<Drawing> DwgReader::read(const QByteArray& bytes) {
    if (!bytes.startsWith("AC10") || bytes.size() < dwg::fileStartSize)
        return std::nullopt;
    // A figure section that is missing, has no matching end sentinel or fails to decode falls
    // through to the foreign path.
    if (std::optional<Drawing> own = ownFigures(bytes))
        return own;
    Drawing drawing;
    drawing.foreignPreview = preview(bytes);
    return drawing;
}

std::optional<Drawing> DwgReader::ownFigures(const QByteArray& bytes) {
    const QByteArray start = dwg::figuresStartSentinel();
    if (bytes.mid(dwg::fileStartSize, start.size()) != start)
        return std::nullopt;
    std::uint32_t size = 0;
    const qsizetype sizeAt = dwg::fileStartSize + start.size();
    // The size is capped at the file's length before use. The end-sentinel check then pins it
    // exactly: a size of 40 needs the end sentinel at byte 25 + 16 + 4 + 40 = 85.
    if (!dwg::readLong(bytes, sizeAt, size) || size > std::uint32_t(bytes.size()))
        return std::nullopt;
    const qsizetype dataAt = sizeAt + 4;
    const QByteArray end = dwg::figuresEndSentinel();
    if (bytes.mid(dataAt + qsizetype(size), end.size()) != end)
        return std::nullopt;
    return FigureCodec::decode(bytes.mid(dataAt, qsizetype(size)));
}

QImage DwgReader::preview(const QByteArray& bytes) {
    return tessarin::dwg::DwgPreviewReader::readBytes(bytes);
}

} // namespace tessarin::cadhost
