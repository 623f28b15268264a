/*
 * Checks the preview reader against sample drawings of each version, pixel for pixel, through both
 * the file and the in-memory paths. It also runs copies of good drawings with one field changed at
 * a time, none of which may yield an image. The helpers find the preview section through the
 * seeker and the first image entry in its table, using the same layout that findPreviewEntry
 * reads.
 */
#include "dwg/dwg_preview_reader.h"
#include "dwg/preview_section.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

using tessarin::dwg::DwgPreviewReader;

namespace {

QString dataPath(const QString& name) {
    return QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + name;
}

QByteArray dataBytes(const QString& name) {
    QFile file(dataPath(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Overwrites four bytes little-endian, with no bounds check; callers stay inside the array.
void putLong(QByteArray& bytes, qsizetype at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

std::uint32_t longAt(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    // Fails the test and gives 0 when the four bytes are not all there.
    EXPECT_TRUE(tessarin::dwg::readLong(bytes, at, value));
    return value;
}

// Offsets into the preview section of a drawing.
struct Section {
    qsizetype start;
    // The count byte sits at +20 and entries begin right after it, as in findPreviewEntry.
    qsizetype firstEntry() const { return start + 21; }
};

Section sectionOf(const QByteArray& drawing) {
    return {qsizetype(longAt(drawing, tessarin::dwg::seekerOffset))};
}

// The first image entry's index in the table.
int imageEntryIndex(const QByteArray& drawing) {
    const Section section = sectionOf(drawing);
    const int count = static_cast<unsigned char>(drawing.at(section.start + 20));
    for (int i = 0; i < count; ++i) {
        // Entries are 9 bytes; codes 2 and 6 are the BMP and PNG entry codes.
        const char code = drawing.at(section.firstEntry() + i * 9);
        if (code == 2 || code == 6)
            return i;
    }
    ADD_FAILURE() << "no image entry";
    // Index 0 after the failure lets the calling test go on.
    return 0;
}

} // namespace

TEST(DwgPreviewReader, EveryVersionShowsItsExpectedImagePixelForPixel) {
    const struct {
        const char* drawing;
        QSize size;
    } cases[] = {
        {"r13_example", {216, 140}},  {"r14_constraints", {184, 140}}, {"r2000_sample", {180, 88}},
        {"r2004_hatchg", {184, 113}}, {"r2007_arc", {256, 102}},       {"r2010_line", {256, 102}},
        {"r2013_line", {256, 102}},   {"r2018_sample", {597, 448}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drawing);
        const QString name = QLatin1String(c.drawing);
        const QImage expected(dataPath(QStringLiteral("expected/%1.png").arg(name)));
        ASSERT_FALSE(expected.isNull());
        const QImage fromFile = DwgPreviewReader::readFile(dataPath(name + QStringLiteral(".dwg")));
        ASSERT_EQ(fromFile.size(), c.size);
        // Both are converted to ARGB32 so that images decoded from BMP and from PNG compare by
        // pixels alone.
        EXPECT_EQ(fromFile.convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
        // readBytes must give the very image readFile gives.
        EXPECT_EQ(DwgPreviewReader::readBytes(dataBytes(name + QStringLiteral(".dwg"))), fromFile);
    }
}

TEST(DwgPreviewReader, FilesWithoutAReadablePreviewShowNone) {
    for (const char* name : {"r2018_nopreview.dwg", "r2000_truncated.dwg"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(DwgPreviewReader::readFile(dataPath(QLatin1String(name))).isNull());
    }
    EXPECT_TRUE(DwgPreviewReader::readFile(dataPath(QStringLiteral("missing.dwg"))).isNull());
}

// Each damage applied to a good drawing; none may crash or show anything.
TEST(DwgPreviewReader, DamagedDrawingsShowNoPreview) {
    using Damage = std::function<void(QByteArray&)>;
    // Offset 1 in an entry is the image start, offset 5 its size.
    const auto entryField = [](QByteArray& d, int offsetInEntry, std::uint32_t value) {
        putLong(d, sectionOf(d).firstEntry() + imageEntryIndex(d) * 9 + offsetInEntry, value);
    };
    const auto dibField = [](QByteArray& d, int offsetInDib, std::uint32_t value) {
        const qsizetype entry = sectionOf(d).firstEntry() + imageEntryIndex(d) * 9;
        // The entry's start is where the DIB begins, so offsetInDib is counted from the bitmap's
        // info header.
        putLong(d, longAt(d, entry + 1) + offsetInDib, value);
    };
    const struct {
        const char* what;
        Damage damage;
    } cases[] = {
        {"not a DWG file",
         [](QByteArray& d) {
             d.replace(0, 4, "XXXX");
         }},
        {"seeker zero",
         [](QByteArray& d) {
             putLong(d, 0x0D, 0);
         }},
        {"seeker past the end",
         [](QByteArray& d) {
             putLong(d, 0x0D, std::uint32_t(d.size()));
         }},
        {"seeker at the last byte",
         [](QByteArray& d) {
             // The section read then returns a single byte, which cannot hold the start sentinel.
             putLong(d, 0x0D, std::uint32_t(d.size() - 1));
         }},
        {"seeker huge",
         [](QByteArray& d) {
             putLong(d, 0x0D, 0xFFFFFFFF);
         }},
        {"start sentinel broken",
         [](QByteArray& d) {
             d[sectionOf(d).start + 3] = 0;
         }},
        {"no entries",
         [](QByteArray& d) {
             d[sectionOf(d).start + 20] = 0;
         }},
        {"image entry is WMF",
         [](QByteArray& d) {
             d[sectionOf(d).firstEntry() + imageEntryIndex(d) * 9] = 3;
         }},
        {"image start past the end",
         [&](QByteArray& d) {
             // A start equal to the file size makes start plus size exceed it, so the entry is
             // skipped.
             entryField(d, 1, std::uint32_t(d.size()));
         }},
        {"image size past the end",
         [&](QByteArray& d) {
             entryField(d, 5, std::uint32_t(d.size()));
         }},
        {"image start and size wrap around",
         [&](QByteArray& d) {
             // Also above largestImageEntry; in 32 bits the start plus this size would wrap, but
             // the reader adds them in 64 bits.
             entryField(d, 5, 0xFFFFFFF0);
         }},
        {"image size zero",
         [&](QByteArray& d) {
             entryField(d, 5, 0);
         }},
        {"bitmap width huge",
         [&](QByteArray& d) {
             dibField(d, 4, 0x7FFFFFFF);
         }},
        {"bitmap width negative",
         [&](QByteArray& d) {
             // Read as the signed width -256, which sensibleSize refuses.
             dibField(d, 4, 0xFFFFFF00);
         }},
        {"bitmap height huge",
         [&](QByteArray& d) {
             // 1048576 rows, far above largestPreviewSide of 8192.
             dibField(d, 8, 0x00100000);
         }},
        {"bitmap rows beyond its entry",
         [&](QByteArray& d) {
             // 4000 rows pass the size limits but need more bytes than the entry holds.
             dibField(d, 8, 4000);
         }},
        {"bitmap header size huge",
         [&](QByteArray& d) {
             // A header longer than the whole DIB.
             dibField(d, 0, 0x7FFFFFFF);
         }},
        {"bitmap header size small",
         [&](QByteArray& d) {
             // Below the 40-byte info header imageOfDib requires.
             dibField(d, 0, 12);
         }},
        {"bitmap colours beyond its bit count",
         [&](QByteArray& d) {
             dibField(d, 32, 1000);
         }},
        {"bitmap bit count unknown",
         [&](QByteArray& d) {
             // The long spans the bit count at 14 and the low half of the compression at 16,
             // setting both to 7; bit count 7 alone fails knownEncoding.
             dibField(d, 14, 0x00070007);
         }},
        {"bitmap compression unknown",
         [&](QByteArray& d) {
             // Compression 9 falls to knownEncoding's default case.
             dibField(d, 16, 9);
         }},
        {"cut in the entry table",
         [](QByteArray& d) {
             // Keeps the count byte and one byte of the first entry, so reading the entry's start
             // fails.
             d.truncate(sectionOf(d).start + 22);
         }},
        {"cut in the sentinel",
         [](QByteArray& d) {
             // Cuts inside the 16-byte start sentinel.
             d.truncate(sectionOf(d).start + 8);
         }},
    };
    const QByteArray good = dataBytes(QStringLiteral("r2000_sample.dwg"));
    // The undamaged drawing must show an image, so each null result below comes from its damage.
    ASSERT_FALSE(DwgPreviewReader::readBytes(good).isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = good;
        c.damage(damaged);
        EXPECT_TRUE(DwgPreviewReader::readBytes(damaged).isNull());
    }
}

TEST(DwgPreviewReader, DamagedPngPreviewsShowNone) {
    const QByteArray good = dataBytes(QStringLiteral("r2018_sample.dwg"));
    ASSERT_FALSE(DwgPreviewReader::readBytes(good).isNull());
    const qsizetype entry = sectionOf(good).firstEntry() + imageEntryIndex(good) * 9;
    // The PNG's bytes begin at the entry's start field.
    const qsizetype png = longAt(good, entry + 1);
    const struct {
        const char* what;
        qsizetype at;
        std::uint32_t value;
    } cases[] = {
        {"signature broken", png, 0},
        {"width huge (big-endian in the header)", png + 16, 0x00FFFF7F},
        {"height huge", png + 20, 0x00FFFF7F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QByteArray damaged = good;
        putLong(damaged, c.at, c.value);
        EXPECT_TRUE(DwgPreviewReader::readBytes(damaged).isNull());
    }
}

TEST(DwgPreviewReader, ALaterImageEntryIsTakenWhenTheFirstRunsPastTheEnd) {
    QByteArray drawing = dataBytes(QStringLiteral("r2000_sample.dwg"));
    const Section section = sectionOf(drawing);
    const int index = imageEntryIndex(drawing);
    ASSERT_EQ(index, 1) << "r2000_sample has a header entry before its bitmap";
    // Turn the header entry into a bitmap entry that points past the end.
    const qsizetype header = section.firstEntry();
    // The new bitmap entry starts four bytes before the end, so its start plus size overruns the
    // file and the reader moves on to index 1, giving 180 by 88.
    drawing[header] = 2;
    putLong(drawing, header + 1, std::uint32_t(drawing.size() - 4));
    EXPECT_EQ(DwgPreviewReader::readBytes(drawing).size(), QSize(180, 88));
}
