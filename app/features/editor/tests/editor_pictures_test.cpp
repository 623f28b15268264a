/*
 * Checks the editor's picture set. editorPictureClasses lists the picture names, editorPictureSize
 * gives each one's square size, and editorBitmap and editorIcon draw a picture by name, with an
 * optional scale factor for a larger pixmap. The tests require a fixed count of names and a few
 * known sizes. They also require real drawing at both scales, different images for the two tab
 * marks, null results for an unknown name, and lookup that ignores case.
 */
#include "editor/editor_pictures.h"

#include <QImage>
#include <gtest/gtest.h>

namespace tessarin::editor {

namespace {

// Pixels that differ from the white ground.
int drawnPixels(const QImage& image) {
    // Any pixel other than opaque white counts as drawn, including transparent ones, because qRgb
    // gives full alpha.
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            drawn += image.pixel(x, y) != qRgb(255, 255, 255);
        }
    }
    return drawn;
}

TEST(EditorPictures, EveryClassIsDrawnAtItsSizeAndSharpAtTwiceThePixels) {
    const QStringList classes = editorPictureClasses();
    EXPECT_EQ(classes.size(), 25);
    const QList<std::pair<const char*, int>> sizes{{"BMPOVFLAECHE1", 64},  {"BMPOVDARSTLINIE", 32},
                                                   {"BMPOVSYMGESCHL", 48}, {"BMPARROWDOWN", 16},
                                                   {"ICOOVRED", 16},       {"ICOOVGREEN", 16}};
    for (const auto& [name, size] : sizes) {
        EXPECT_EQ(editorPictureSize(QString::fromLatin1(name)), QSize(size, size)) << name;
    }
    for (const QString& name : classes) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(editorIcon(name).isNull());
        const QSize size = editorPictureSize(name);
        const QPixmap once = editorBitmap(name);
        const QPixmap twice = editorBitmap(name, 2.0);
        EXPECT_EQ(once.size(), size);
        EXPECT_EQ(twice.size(), size * 2);
        // Something is drawn, and the larger form has its own detail.
        EXPECT_GT(drawnPixels(once.toImage()), size.width());
        // At 2.0 a 16×16 picture becomes 32×32, and it must have more drawn pixels than the 1×
        // form. A blank larger form fails here.
        EXPECT_GT(drawnPixels(twice.toImage()), drawnPixels(once.toImage()));
    }
}

TEST(EditorPictures, TheTwoTabImagesDiffer) {
    EXPECT_NE(editorBitmap(QStringLiteral("ICOOVRED")).toImage(),
              editorBitmap(QStringLiteral("ICOOVGREEN")).toImage());
    // An unknown name gives a null icon and a null bitmap, not a blank picture.
    EXPECT_TRUE(editorIcon(QStringLiteral("ICONONE")).isNull());
    EXPECT_TRUE(editorBitmap(QStringLiteral("ICONONE")).isNull());
    // Names are found without regard to case, as class names are.
    EXPECT_FALSE(editorIcon(QStringLiteral("icoovred")).isNull());
}

} // namespace

} // namespace tessarin::editor
