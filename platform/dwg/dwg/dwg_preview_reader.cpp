/*
 * Both entry points wrap their source in a ByteReader that answers nothing for bad offsets and
 * clips reads at the end. readPreview then finds the image entry, reads exactly its bytes and
 * hands them to the PNG or DIB decoder by kind.
 */
#include "dwg/dwg_preview_reader.h"

#include "dwg/dib_image.h"
#include "dwg/png_image.h"
#include "dwg/preview_section.h"

#include <QFile>

namespace tessarin::dwg {

namespace {

QImage readPreview(const ByteReader& read, qint64 fileSize) {
    const std::optional<PreviewEntry> entry = findPreviewEntry(read, fileSize);
    if (!entry)
        return {};
    const QByteArray data = read(entry->start, entry->size);
    // A short read means the entry's bytes are not all there, and then no decoding is tried.
    if (data.size() != qsizetype(entry->size))
        return {};
    return entry->kind == PreviewKind::Png ? imageOfPng(data) : imageOfDib(data);
}

} // namespace

QImage DwgPreviewReader::readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const qint64 fileSize = file.size();
    const ByteReader read = [&file, fileSize](qint64 offset, qint64 length) {
        if (offset < 0 || offset >= fileSize || length <= 0 || !file.seek(offset))
            return QByteArray();
        // Clipped to what is left, so a read near the end gives fewer bytes.
        return file.read(std::min(length, fileSize - offset));
    };
    return readPreview(read, fileSize);
}

QImage DwgPreviewReader::readBytes(const QByteArray& bytes) {
    const ByteReader read = [&bytes](qint64 offset, qint64 length) {
        if (offset < 0 || offset >= bytes.size() || length <= 0)
            return QByteArray();
        return bytes.mid(offset, length);
    };
    return readPreview(read, bytes.size());
}

} // namespace tessarin::dwg
