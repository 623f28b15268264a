/*
 * Builds a DWG file in memory and saves it. write lays out the file start with the version and
 * code page, then a sentinel-framed block holding the figures as FigureCodec encodes them, then a
 * sentinel-framed preview section that the seeker at the file start points to. The preview section
 * holds a two-entry table, a zero-filled header entry and a BMP entry made by dib. The table's
 * offsets are absolute file positions computed before their bytes are appended, so the order of
 * the appends must match that arithmetic.
 */
#include "dwg_writer.h"

#include "core/whole_file_write.h"
#include "dwg_layout.h"
#include "figure_codec.h"

#include <QBuffer>
#include <QFile>

namespace tessarin::cadhost {

QByteArray DwgWriter::dib(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // Converting first makes Qt save an 8-bit palette bitmap whatever depth the given image has.
    image.convertToFormat(QImage::Format_Indexed8).save(&buffer, "BMP");
    // A saved BMP starts with a 14-byte file header; cutting it off leaves the info header,
    // palette and rows that the BMP entry holds.
    constexpr int fileHeaderSize = 14;
    return bmp.mid(fileHeaderSize);
}

QByteArray DwgWriter::write(const Drawing& drawing, const QImage& preview) {
    QByteArray file(dwg::fileStartSize, '\0');
    file.replace(0, 6, dwg::version2000);
    file[dwg::codePageOffset] = char(dwg::codePageAnsi1252 & 0xFF);
    file[dwg::codePageOffset + 1] = char(dwg::codePageAnsi1252 >> 8);

    const QByteArray figures = FigureCodec::encode(drawing);
    file += dwg::figuresStartSentinel();
    dwg::appendLong(file, std::uint32_t(figures.size()));
    file += figures;
    file += dwg::figuresEndSentinel();

    const QByteArray image = dib(preview);
    const auto sectionStart = std::uint32_t(file.size());
    // The seeker can only be filled in now, because the section start is the length of everything
    // appended so far.
    dwg::putLong(file, dwg::seekerOffset, sectionStart);
    constexpr int entryCount = 2;
    // The first data byte after the table: the code counts 16 bytes of start sentinel, the 4-byte
    // length, the count byte and both entries, each written below as a code byte and two longs.
    const std::uint32_t tableEnd = sectionStart + 16 + 4 + 1 + entryCount * dwg::previewEntrySize;
    file += dwg::previewStartSentinel();
    // The length counts the entry count, the table, the header data and the image, but neither
    // sentinel nor itself.
    dwg::appendLong(
        file, std::uint32_t(1 + entryCount * dwg::previewEntrySize + dwg::previewHeaderSize + image.size()));
    file.append(char(entryCount));
    file.append(char(dwg::previewHeaderCode));
    dwg::appendLong(file, tableEnd);
    dwg::appendLong(file, dwg::previewHeaderSize);
    file.append(char(dwg::previewBmpCode));
    dwg::appendLong(file, tableEnd + dwg::previewHeaderSize);
    dwg::appendLong(file, std::uint32_t(image.size()));
    file.append(dwg::previewHeaderSize, '\0');
    file += image;
    file += dwg::previewEndSentinel();
    return file;
}

bool DwgWriter::save(const QString& file, const Drawing& drawing, const QImage& preview, QString& error) {
    const QByteArray bytes = write(drawing, preview);
    if (const auto written = writeFileWhole(QFile::encodeName(file).toStdString(),
                                            {bytes.constData(), std::size_t(bytes.size())});
        !written) {
        // A refusal text from writeFileWhole wins; without one, the system error number is turned
        // into text.
        error = written.refusal().empty() ? qt_error_string(written.error())
                                          : QString::fromStdString(written.refusal());
        return false;
    }
    return true;
}

} // namespace tessarin::cadhost
