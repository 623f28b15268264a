/*
 * Tests the drawing preview control and its DWGCTRL wrappers with sample drawings from the source
 * tree. Names must come back exactly as given, bitmaps must be written whole or not at all, and
 * several controls must not affect one another. Every call on a missing control must reach the
 * error handler once. ErrorLog installs a handler for its lifetime and keeps each error's
 * description.
 */
#include "base/cad_errors.h"
#include "controls/dwgctrl.h"
#include "gui/scripted_message_service.h"
#include "support/child_process.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using tessarin::controls::DWGCTRL;
using tessarin::controls::DwgPreviewControl;
using tessarin::controls::MYDWGCTRL;

namespace {

QString drawing(const char* name) {
    // The source directory is joined in at compile time, so the samples are read in place.
    return QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + QLatin1String(name);
}

// Collects the errors that reach the handler in force.
struct ErrorLog {
    QStringList members;
    // The handler answers an empty QVariant and keeps one description per error.
    tessarin::base::ScopedErrorHandler handler{[this](const tessarin::ipc::AutomationError& error) {
        members << error.description();
        return QVariant();
    }};
};

} // namespace

TEST(DwgCtrl, DwgNameComesBackExactlyAsGivenAndEmptyClears) {
    DwgPreviewControl control;
    DWGCTRL wrapper(&control);
    wrapper.ALLOWSCALE(true);
    const QString mixedCase =
        drawing("r2000_sample.dwg").replace(QStringLiteral("r2000"), QStringLiteral("R2000"));
    // The names are an existing file, a case variant of it, a path that does not exist with spaces
    // and an umlaut, and an empty name; none may be normalised or trimmed.
    for (const QString& name :
         {drawing("r2000_sample.dwg"), mixedCase, QStringLiteral("  /kein/Pfad/Ä.DWG "), QString()}) {
        wrapper.DWGNAME(name);
        EXPECT_EQ(wrapper.DWGNAME(), name);
    }
    wrapper.DWGNAME(drawing("r2000_sample.dwg"));
    // This sample's preview is 180 × 88; clearing the name must drop it, while the scale flag set
    // earlier survives.
    EXPECT_EQ(control.preview().size(), QSize(180, 88));
    wrapper.DWGNAME(QString());
    EXPECT_TRUE(control.preview().isNull());
    EXPECT_TRUE(wrapper.ALLOWSCALE());
}

TEST(DwgCtrl, SaveBitmapWritesTheShownPreviewAsWindowsBitmap) {
    QTemporaryDir dir;
    DwgPreviewControl control;
    DWGCTRL wrapper(&control);
    wrapper.DWGNAME(drawing("r2007_arc.dwg"));
    const QString path = dir.filePath(QStringLiteral("PVW.BMP"));
    ASSERT_TRUE(wrapper.SAVEBITMAP(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A Windows bitmap starts with the two bytes BM.
    EXPECT_EQ(file.read(2), "BM");
    QImage written;
    ASSERT_TRUE(written.load(path, "BMP"));
    // Both sides are converted to RGB32 so only pixel values are compared, not the formats the
    // reader and the BMP loader chose.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              control.preview().convertToFormat(QImage::Format_RGB32));
}

TEST(DwgCtrl, SaveBitmapWithoutPreviewAnswersFailureAndWritesNothing) {
    QTemporaryDir dir;
    DwgPreviewControl control;
    DWGCTRL wrapper(&control);
    for (const char* name : {"r2018_nopreview.dwg", ""}) {
        // The empty entry selects no drawing; in both cases no file may appear.
        wrapper.DWGNAME(name[0] ? drawing(name) : QString());
        const QString path = dir.filePath(QStringLiteral("PVW.BMP"));
        EXPECT_FALSE(wrapper.SAVEBITMAP(path));
        EXPECT_FALSE(QFile::exists(path));
    }
}

// A bitmap cut short by the file-size limit (the disk full alike), early
// or at its last byte, answers failure and leaves the file that was there,
// or none, as it was.
TEST(DwgCtrl, SaveBitmapCutShortAnswersFailureAndKeepsTheOldFile) {
    DwgPreviewControl control;
    DWGCTRL wrapper(&control);
    wrapper.DWGNAME(drawing("r2007_arc.dwg"));
    QByteArray bitmap;
    QBuffer buffer(&bitmap);
    // The same encoding the control uses, to learn the exact bitmap size the limits are set
    // against.
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly) && control.preview().save(&buffer, "BMP"));
    // A limit of 100 bytes and one of a byte less than the bitmap make the write fail early or at
    // its very last byte.
    const struct {
        const char* name;
        QByteArray old;
        rlim_t limit;
    } cases[] = {
        {"an old file, cut early", "BM ein altes Bild", 100},
        {"an old file, cut at the last byte", "BM ein altes Bild", rlim_t(bitmap.size() - 1)},
        {"no file yet, cut at the last byte", QByteArray(), rlim_t(bitmap.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("PVW.BMP"));
        if (!c.old.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(c.old) == c.old.size());
        }
        // The save runs under the limit inside exitStatusUnderFileSizeLimit, and the test expects
        // that helper to answer 0.
        EXPECT_EQ(tessarin::testing::exitStatusUnderFileSizeLimit(c.limit,
                                                                  [&] { return wrapper.SAVEBITMAP(path); }),
                  0);
        QFile file(path);
        // The old content must remain, or, where there was none, no file (read as a null array).
        EXPECT_EQ(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), c.old);
        // Listing hidden files too checks that no partial or temporary file is left beside it.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  c.old.isNull() ? QStringList() : QStringList({QStringLiteral("PVW.BMP")}));
    }
}

TEST(DwgCtrl, NineControlsOnOneDialogAreIndependent) {
    QWidget dialog;
    std::vector<std::unique_ptr<DWGCTRL>> wrappers;
    for (int i = 0; i < 9; ++i) {
        auto* control = new DwgPreviewControl(&dialog);
        // The first two use the MYDWGCTRL subclass, which must behave the same.
        wrappers.push_back(i < 2 ? std::make_unique<MYDWGCTRL>(control) : std::make_unique<DWGCTRL>(control));
        wrappers.back()->ALLOWSCALE(true);
    }
    const char* names[] = {"r13_example.dwg",  "r14_constraints.dwg", "r2000_sample.dwg",
                           "r2004_hatchg.dwg", "r2007_arc.dwg",       "r2010_line.dwg",
                           "r2013_line.dwg",   "r2018_sample.dwg",    "r2018_nopreview.dwg"};
    for (int i = 0; i < 9; ++i)
        wrappers[std::size_t(i)]->DWGNAME(drawing(names[i]));
    // Clearing the fifth must leave the eight others as they were set.
    wrappers[4]->DWGNAME(QString());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(wrappers[std::size_t(i)]->DWGNAME(), i == 4 ? QString() : drawing(names[i])) << i;
    // The eighth preview is 597 × 448, which shows each control read its own file.
    EXPECT_EQ(wrappers[7]->control()->preview().size(), QSize(597, 448));
}

TEST(DwgCtrl, AClickIsReported) {
    DwgPreviewControl control;
    control.resize(100, 60);
    QSignalSpy clicks(&control, &DwgPreviewControl::clicked);
    // Press and release both land in the middle of the control.
    QTest::mouseClick(&control, Qt::LeftButton, {}, QPoint(50, 30));
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DwgCtrl, ToolTipAndBackColorReachTheControl) {
    DwgPreviewControl control;
    DWGCTRL wrapper(&control);
    wrapper.setToolTip(QStringLiteral("Datei nicht gefunden"));
    wrapper.BACKCOLOR(QColor(Qt::black));
    EXPECT_EQ(control.toolTip(), QStringLiteral("Datei nicht gefunden"));
    EXPECT_EQ(wrapper.BACKCOLOR(), QColor(Qt::black));
}

TEST(DwgCtrl, OnlyAFramedControlDrawsAFrame) {
    DwgPreviewControl control;
    control.resize(60, 40);
    EXPECT_FALSE(control.framed());
    // Unframed, the left edge shows the white background.
    EXPECT_EQ(control.grab().toImage().pixel(0, 20), QColor(Qt::white).rgb());
    control.setFramed(true);
    const QImage framed = control.grab().toImage();
    // All four edges take the palette's mid colour; the centre stays white, since no drawing is
    // loaded.
    for (const QPoint edge : {QPoint(0, 20), QPoint(59, 20), QPoint(30, 0), QPoint(30, 39)}) {
        EXPECT_EQ(framed.pixel(edge), control.palette().mid().color().rgb()) << edge.x() << "," << edge.y();
    }
    EXPECT_EQ(framed.pixel(30, 20), QColor(Qt::white).rgb());
}

TEST(DwgCtrl, CallsOnAGoneControlGoToTheErrorHandler) {
    ErrorLog errors;
    auto* control = new DwgPreviewControl;
    DWGCTRL wrapper(control);
    // The wrapper's QPointer becomes null here, so each of the four calls below raises one error,
    // and the getters answer empty and false.
    delete control;
    wrapper.DWGNAME(drawing("r2000_sample.dwg"));
    EXPECT_EQ(wrapper.DWGNAME(), QString());
    wrapper.ALLOWSCALE(true);
    EXPECT_FALSE(wrapper.SAVEBITMAP(QStringLiteral("/tmp/nie.bmp")));
    EXPECT_EQ(errors.members.size(), 4);
    DWGCTRL neverEmbedded;
    // A wrapper never given a control behaves the same and adds a fifth error.
    neverEmbedded.ALLOWSCALE(true);
    EXPECT_EQ(errors.members.size(), 5);
}

TEST(DwgCtrl, AboutBoxIsAnInformationBoxOverTheControl) {
    tessarin::gui::ScopedScriptedMessages messages;
    DwgPreviewControl control;
    // A temporary wrapper shows the box, whose parent must be the control itself.
    DWGCTRL(&control).ABOUTBOX();
    ASSERT_EQ(messages->boxes().size(), 1);
    const tessarin::gui::MessageBoxRequest& box = messages->boxes().first();
    EXPECT_EQ(box.kind, tessarin::gui::BoxKind::Information);
    EXPECT_EQ(box.caption, QStringLiteral("Zeichnungsvorschau"));
    EXPECT_EQ(box.text, QStringLiteral("Zeigt das Vorschaubild einer Zeichnungsdatei (DWG)."));
    EXPECT_EQ(box.parent, &control);
}
