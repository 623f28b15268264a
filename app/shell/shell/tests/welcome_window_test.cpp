// The welcome and about windows: colours from the INI file, the action
// line, the five-second minimum on the injected clock, the animation, and a
// picture of each for a person to look at.
#include "base/shell_icons.h"
#include "core/clock.h"
#include "fennick/named_globals.h"
#include "shell/wdta_info.h"
#include "shell/wdta_welcome.h"
#include "testing/widget_assertions.h"
#include "win/current_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;
using tessarin::shell::SHOWINFO;
using tessarin::shell::WDTAINFO;
using tessarin::shell::WDTAWELCOME;

namespace {

// Points CDBKPATH at temp_ so KARDUNE.INI is read there, and makes elsewhere_ current so that a
// lookup relative to the current folder would miss it. The clock is fixed so waits advance only
// when a test moves it.
class WelcomeWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // "KARDUNE.INI" is the program folder's; the program was started
        // from another folder.
        oldProgramFolder_ = tessarin::fennick::GetGlobal(QStringLiteral("CDBKPATH"));
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), temp_.path() + QStringLiteral("/"));
        // The old folder and program-folder global are kept so TearDown can restore them in the
        // reverse order.
        oldFolder_ = tessarin::win::currentFolder();
        ASSERT_TRUE(tessarin::win::setCurrentFolder(elsewhere_.path()));
        // 14 December 2026, noon.
        tessarin::Clock::setFixed(std::chrono::system_clock::time_point(std::chrono::seconds(1797249600)));
    }
    void TearDown() override {
        tessarin::Clock::useRealTime();
        tessarin::win::setCurrentFolder(oldFolder_);
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), oldProgramFolder_);
    }
    // Opening with WriteOnly truncates, so each call replaces the file; an empty argument leaves
    // an empty INI.
    void writeIni(const QByteArray& text) {
        QFile ini(temp_.filePath("KARDUNE.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }

    QTemporaryDir temp_;
    QTemporaryDir elsewhere_;
    QString oldFolder_;
    QVariant oldProgramFolder_;
};

} // namespace

// The defaults are a (0,0,255) background and (253,224,62) text, and Red, Green and Blue all 0
// also count as unset. A single Font key gives the text colour with the missing parts 0, so
// FontRed=255 gives (255,0,0).
TEST_F(WelcomeWindow, ColoursComeFromTheStartSectionAllZeroMeaningTheDefault) {
    const struct {
        QByteArray ini;
        QColor background;
        QColor text;
    } cases[] = {
        {"", QColor(0, 0, 255), QColor(253, 224, 62)},
        {"[Start]\r\nRed=0\r\nGreen=0\r\nBlue=0\r\n", QColor(0, 0, 255), QColor(253, 224, 62)},
        {"[Start]\r\nFontRed=255\r\n", QColor(0, 0, 255), QColor(255, 0, 0)},
        {"[Start]\r\nRed=20\r\nGreen=60\r\nBlue=40\r\nFontBlue=200\r\n", QColor(20, 60, 40),
         QColor(0, 0, 200)},
    };
    for (const auto& c : cases) {
        writeIni(c.ini);
        // A fresh window for each case, so the INI just written is read again.
        WDTAWELCOME welcome(nullptr);
        EXPECT_EQ(welcome.palette().color(QPalette::Window), c.background) << c.ini.toStdString();
        EXPECT_EQ(welcome.palette().color(QPalette::WindowText), c.text) << c.ini.toStdString();
    }
}

TEST_F(WelcomeWindow, KeepsTitleVersionAndActionLine) {
    // Without a title or version the window shows "Version ?".
    WDTAWELCOME unnamed(nullptr);
    EXPECT_EQ(unnamed.version(), "Version ?");
    WDTAWELCOME welcome(nullptr, "Kardune Tessarin", "5.1");
    EXPECT_EQ(welcome.title(), "Kardune Tessarin");
    EXPECT_EQ(welcome.version(), "5.1");
    // setTXTACTION returns the text it set, which is also readable as the Qt property "TXTACTION".
    EXPECT_EQ(welcome.setTXTACTION("Ich lade AutoCAD Map..."), "Ich lade AutoCAD Map...");
    EXPECT_EQ(welcome.TXTACTION(), "Ich lade AutoCAD Map...");
    EXPECT_EQ(welcome.property("TXTACTION").toString(), "Ich lade AutoCAD Map...");
}

TEST_F(WelcomeWindow, StaysFiveSecondsAfterShowingWhileEventsRun) {
    WDTAWELCOME welcome(nullptr, "Kardune Tessarin", "5.1");
    welcome.setTXTACTION("Ich lade Systembibliotheken...");
    welcome.SHOW(3);
    EXPECT_TRUE(welcome.copyright().contains("Orlo"));
    ASSERT_NE(welcome.welcomeBitmap()->movie(), nullptr);
    EXPECT_EQ(welcome.welcomeBitmap()->movie()->state(), QMovie::Running);
    EXPECT_GT(welcome.welcomeBitmap()->movie()->frameCount(), 1);
    tessarin::testing::saveScreenshot(welcome, QStringLiteral("willkommen"));
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(welcome));

    // The start-up took one second; the rest of the five passes on a timer
    // while DESTROY waits, which it can only see if it lets events run.
    tessarin::Clock::advance(1s);
    int ticks = 0;
    // The 1 ms timer moves the fixed clock only while events are processed, so DESTROY returning
    // at all shows that it runs them.
    QTimer clockHand;
    QObject::connect(&clockHand, &QTimer::timeout, [&] {
        ++ticks;
        tessarin::Clock::advance(500ms);
    });
    clockHand.start(1);
    const auto before = tessarin::Clock::now();
    welcome.DESTROY();
    EXPECT_FALSE(welcome.isVisible());
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(tessarin::Clock::now() - before, 4s);
}

// Six seconds after showing the minimum has passed, so DESTROY returns at once; a window never
// shown closes without waiting.
TEST_F(WelcomeWindow, ALateDestroyClosesAtOnceAndOneWithoutShowToo) {
    WDTAWELCOME welcome(nullptr);
    welcome.SHOW();
    tessarin::Clock::advance(6s);
    welcome.DESTROY(); // would hang on the fixed clock if it waited
    EXPECT_FALSE(welcome.isVisible());
    WDTAWELCOME neverShown(nullptr);
    neverShown.DESTROY();
    EXPECT_FALSE(neverShown.isVisible());
}

// An installation whose version file holds `version`; TESSARIN_HOME names
// its program folder until the test ends.
class AboutWindow : public WelcomeWindow {
protected:
    // Creates VUV and SYS side by side, writes SYS/VERSION.DAT, and names VUV in TESSARIN_HOME.
    // CDBKPATH is cleared so the folder set by the fixture does not apply.
    void writeVersion(const QByteArray& version) {
        ASSERT_TRUE(QDir(installation_.path()).mkpath("VUV"));
        ASSERT_TRUE(QDir(installation_.path()).mkpath("SYS"));
        QFile file(installation_.filePath("SYS/VERSION.DAT"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(version);
        file.close();
        qputenv("TESSARIN_HOME", QFile::encodeName(installation_.filePath("VUV")));
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), QVariant());
    }
    void TearDown() override {
        qunsetenv("TESSARIN_HOME");
        WelcomeWindow::TearDown();
    }

    QTemporaryDir installation_;
};

TEST_F(AboutWindow, ShowsVersionAndModuleDateAndPlaysTheAnimation) {
    // The surrounding spaces are dropped: "  5.1  " shows as "Version: 5.1".
    writeVersion("  5.1  ");
    WDTAINFO* about = SHOWINFO(nullptr);
    EXPECT_EQ(about->windowTitle(), "Über Kardune Tessarin");
    EXPECT_EQ(about->versionLine(), "Version: 5.1");
    // No CAD-side module installed: its date is left blank.
    EXPECT_EQ(about->detailLine(), "DB: 15.18.05 CAD: ");
    EXPECT_EQ(about->windowIcon().pixmap(16).toImage(),
              tessarin::base::shellIcon(QStringLiteral("ICOINFO")).pixmap(16).toImage());
    EXPECT_TRUE(about->copyrightLine().contains("Orlo"));
    ASSERT_NE(about->animationPane()->movie(), nullptr);
    EXPECT_EQ(about->animationPane()->movie()->state(), QMovie::Running);
    EXPECT_TRUE(about->isVisible());
    tessarin::testing::saveScreenshot(*about, QStringLiteral("info"));
    EXPECT_TRUE(tessarin::testing::nothingSqueezed(*about));
    about->PBOK_clicked();
    EXPECT_FALSE(about->isVisible());

    // The module file is created empty, then reopened in Append mode, since setFileTime needs an
    // open file and Append keeps it from being truncated again. Noon on 4 March 2026 shows as
    // "04.03.2026".
    ASSERT_TRUE(QDir(installation_.path()).mkpath("PRG"));
    QFile module(installation_.filePath("PRG/TESSARIN.ARX"));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    module.close();
    ASSERT_TRUE(module.open(QIODevice::Append));
    ASSERT_TRUE(
        module.setFileTime(QDateTime(QDate(2026, 3, 4), QTime(12, 0)), QFileDevice::FileModificationTime));
    module.close();
    WDTAINFO* withModule = SHOWINFO(nullptr);
    EXPECT_EQ(withModule->detailLine(), "DB: 15.18.05 CAD: 04.03.2026");
    withModule->PBOK_clicked();
}

// The version text keeps a line end inside its 50 bytes; the window shows
// the line before it, whole.
TEST_F(AboutWindow, ShowsTheFirstLineOfAVersionFileWithLineEnds) {
    // The CRLF text and the LF text both cut at the first line end and show the same line.
    for (const QByteArray& version :
         {QByteArray("5.1.2 Linux\r\nBuild 7\r\n"), QByteArray("5.1.2 Linux\n")}) {
        writeVersion(version);
        WDTAINFO* about = SHOWINFO(nullptr);
        EXPECT_EQ(about->versionLine(), "Version: 5.1.2 Linux") << version.toStdString();
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*about));
        about->PBOK_clicked();
    }
}
