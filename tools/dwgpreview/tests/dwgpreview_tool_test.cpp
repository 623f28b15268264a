/*
 * Runs the preview tool as a process of its own on drawings from the dwg test data, then checks
 * its exit code, its standard error and the output folder. A readable preview must come out as PNG
 * pixels equal to a stored expected image. Drawings without a readable preview, a missing drawing,
 * a short command line and output links that lead to no file must each fail with their exact
 * German message and leave nothing behind.
 */
#include "support/test_process.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// A crash is reported as -1, so it can never pass for one of the tool's own exit codes.
struct ToolRun {
    int exitCode;
    QByteArray errors;
};

ToolRun runTool(const QStringList& arguments) {
    QProcess tool;
    tool.start(tessarin::testing::binPath(QStringLiteral("tessarin-dwgpreview")), arguments);
    // -1 waits without a limit; the test relies on the tool ending by itself.
    EXPECT_TRUE(tool.waitForFinished(-1));
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1, tool.readAllStandardError()};
}

QString drawing(const char* name) {
    return QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + QLatin1String(name);
}

} // namespace

TEST(DwgPreviewTool, WritesThePreviewAsPng) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("preview.png"));
    const ToolRun run = runTool({drawing("r2004_hatchg.dwg"), out});
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QImage expected(drawing("expected/r2004_hatchg.png"));
    QImage written;
    ASSERT_TRUE(written.load(out, "PNG"));
    // Both images are converted to one format, so only pixels are compared and not how the PNG
    // stored them.
    EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32),
              expected.convertToFormat(QImage::Format_ARGB32));
}

TEST(DwgPreviewTool, SaysInGermanWhyThereIsNoPreviewAndWritesNothing) {
    QTemporaryDir dir;
    const struct {
        const char* name;
        const char* said;
    } cases[] = {
        {"r2018_nopreview.dwg", "Die Zeichnung %1 enthält kein lesbares Vorschaubild."},
        {"r2000_truncated.dwg", "Die Zeichnung %1 enthält kein lesbares Vorschaubild."},
        {"missing.dwg", "Die Zeichnung %1 wurde nicht gefunden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case uses the same output path. Each one fails, so the file must never appear.
        const QString out = dir.filePath(QStringLiteral("preview.png"));
        const ToolRun run = runTool({drawing(c.name), out});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(QString::fromUtf8(run.errors).trimmed(), QString::fromUtf8(c.said).arg(drawing(c.name)));
        EXPECT_FALSE(QFile::exists(out));
    }
}

TEST(DwgPreviewTool, RefusesAWrongCommandLine) {
    const ToolRun run = runTool({drawing("r2000_sample.dwg")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(
        QString::fromUtf8(run.errors).trimmed(),
        "Es fehlen Angaben: ZEICHNUNG und AUSGABE.png.\nAufruf: tessarin-dwgpreview ZEICHNUNG AUSGABE.png");
}

// A preview to a symbolic link that leads to no file, nowhere or round in a
// circle, is refused, saying why; the link stays, and nothing is made where
// it leads.
TEST(DwgPreviewTool, RefusesALinkThatLeadsToNoFileAndTheLinkStays) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("preview.png"));
    const struct {
        const char* leadsTo;
        const char* reason;
    } cases[] = {{"nirgends.png", "führt ins Leere"}, {"preview.png", "führt im Kreis"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadsTo);
        // The first case is a link to a name that does not exist; the second is a link to itself.
        ASSERT_EQ(::symlink(c.leadsTo, QFile::encodeName(link).constData()), 0);
        const ToolRun run = runTool({drawing("r2004_hatchg.dwg"), link});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(QString::fromUtf8(run.errors).contains(QString::fromUtf8(c.reason)))
            << run.errors.toStdString();
        // The link must still point where it did, and the folder below must hold only it, with no
        // file made at its target and no temporary file left beside it.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), dir.filePath(QString::fromUtf8(c.leadsTo)));
        EXPECT_EQ(
            QDir(dir.path()).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({QStringLiteral("preview.png")}));
        // The link is removed so the next case can create one under the same name.
        ASSERT_EQ(::unlink(QFile::encodeName(link).constData()), 0);
    }
}
