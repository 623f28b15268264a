// INITGLOBALS over an installed program folder: the named globals the
// libraries read, the log and the counter index anchored to the program
// folder whatever folder is current, and the edit font choices.
#include "base/init_globals.h"

#include "base/cad_errors.h"
#include "base/common_helpers.h"
#include "base/ini_refusal_notice.h"
#include "fennick/font_registry.h"
#include "fennick/named_globals.h"
#include "fennick/registry_functions.h"
#include "gui/scripted_message_service.h"
#include "support/test_process.h"
#include "win/profile.h"
#include "win/profile_cache.h"

#include <algorithm>

#include <QBrush>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using tessarin::harrowin::dbAutoInc;
using namespace tessarin;

namespace {

class InitGlobals : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        // The registry file and the program home live in the temporary folder, so no setting a
        // test writes reaches the user's own registry or installation. Both variables are set
        // before the installation writer is started, so they are already in this process's
        // environment when it starts.
        qputenv("TESSARIN_REGISTRY", QFile::encodeName(temp_.filePath(QStringLiteral("registry.db"))));
        qputenv("TESSARIN_HOME", QFile::encodeName(vuvFolder()));
        // The scripted service is installed before anything can raise a box. messages_ keeps only
        // a pointer to it while the message service owns it, so the pointer is valid until
        // TearDown installs nullptr.
        auto messages = std::make_unique<gui::ScriptedMessageService>();
        messages_ = messages.get();
        gui::MessageService::install(std::move(messages));
        // The installation the program's first start writes.
        const tessarin::testing::ProgramRun installed =
            tessarin::testing::runProgram(QStringLiteral("installation_writer"), {vuvFolder()});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        // The current folder moves to a sibling of the program folder only after the installation
        // has run. A file written relative to the current folder then lands in "elsewhere", where
        // the tests can tell it apart from the program folder's own files.
        QDir(temp_.path()).mkpath(QStringLiteral("elsewhere"));
        previous_ = QDir::currentPath();
        QDir::setCurrent(temp_.filePath(QStringLiteral("elsewhere")));
    }
    void TearDown() override {
        // TearDown releases the program state and the named globals first. Only then does it put
        // back the current folder, the message service and the environment, so each test starts
        // from the same empty state.
        base::releaseProgramState();
        tessarin::fennick::AxitGlobal();
        QDir::setCurrent(previous_);
        gui::MessageService::install(nullptr);
        qunsetenv("TESSARIN_HOME");
        qunsetenv("TESSARIN_REGISTRY");
    }

    // The trailing separator matches the form in which the published folder globals are compared,
    // and it lets ini() append the file name directly.
    QString vuvFolder() const { return temp_.filePath(QStringLiteral("plan/VUV/")); }
    QString ini() const { return vuvFolder() + QStringLiteral("Kardune.INI"); }

    QTemporaryDir temp_;
    QString previous_;
    gui::ScriptedMessageService* messages_ = nullptr;
};

TEST_F(InitGlobals, PublishesTheFoldersTheIniObjectAndTheCounter) {
    base::INITGLOBALS();
    // The other folders are siblings of the program folder under its parent. For example,
    // temp/plan/VUV/ gives temp/plan/GFK/, temp/plan/DGM/, temp/plan/SYS/ and temp/plan/PRG/.
    const QString plan = temp_.filePath(QStringLiteral("plan/"));
    EXPECT_EQ(tessarin::fennick::GetGlobal("CDBKPATH").toString(), vuvFolder());
    EXPECT_EQ(tessarin::fennick::GetGlobal("CGFKPATH").toString(), plan + QStringLiteral("GFK/"));
    EXPECT_EQ(tessarin::fennick::GetGlobal("CDGMPATH").toString(), plan + QStringLiteral("DGM/"));
    EXPECT_EQ(base::programState().sysFolder, plan + QStringLiteral("SYS/"));
    EXPECT_EQ(base::programState().prgFolder, plan + QStringLiteral("PRG/"));
    EXPECT_EQ(tessarin::fennick::GetGlobal("OINI").value<tessarin::utility::IniFileSpec>().GetString(
                  "System", "Profil"),
              QStringLiteral("Standard"));
    auto* counters = tessarin::fennick::GetGlobalObject<dbAutoInc>("DBZAEHLER");
    ASSERT_TRUE(counters);
    EXPECT_EQ(counters->OrderName().toUpper(), QStringLiteral("AUTOINC"));
    // The standard profile drew 1 at installation.
    EXPECT_EQ(counters->NewID(QStringLiteral("objprof")), 2);
    EXPECT_TRUE(tessarin::fennick::GetGlobal("GLEDITSELECTALL").toBool());
    EXPECT_TRUE(tessarin::fennick::GetGlobal("GOBRUSHFOCUS").canConvert<QBrush>());
    // The start folder is the folder that was current when INITGLOBALS ran ("elsewhere"), not the
    // program folder. The start drive is expected to be the home path with a trailing slash.
    EXPECT_EQ(base::programState().startFolder, temp_.filePath(QStringLiteral("elsewhere")));
    EXPECT_EQ(base::programState().startDrive, QDir::homePath() + QLatin1Char('/'));
}

TEST_F(InitGlobals, AKarduneIniTooLargeIsSaidOnceAndTheStartGoesOnWithDefaults) {
    base::installIniRefusalNotice();
    QFile file(ini());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[System]\r\nProfil=Riesig\r\nLogging=1\r\n");
    // The header written above is 36 bytes: 10 for "[System]\r\n", 15 for the Profil line and 11
    // for the Logging line. The padding then brings the file to 36 + maxProfileFileBytes bytes,
    // which is more than the limit allows.
    file.write(QByteArray(int(win::maxProfileFileBytes), ';'));
    file.close();

    base::INITGLOBALS();
    const tessarin::utility::IniFileSpec settings =
        tessarin::fennick::GetGlobal("OINI").value<tessarin::utility::IniFileSpec>();
    // Because the file is refused as a whole, its values are not read: Profil comes back empty,
    // and no log is opened even though the file says Logging=1.
    EXPECT_EQ(settings.GetString("System", "Profil"), QString());
    EXPECT_EQ(base::programState().log, nullptr);
    // The refusal box is only counted after pending events have been processed.
    QCoreApplication::processEvents();
    // Other boxes of the start (no CAD program here) may come too; the INI
    // refusal is said exactly once.
    const auto& boxes = messages_->boxes();
    const auto isRefusal = [](const auto& box) {
        return box.text.contains(QStringLiteral("zu groß"));
    };
    ASSERT_EQ(std::count_if(boxes.begin(), boxes.end(), isRefusal), 1);
    const auto refusal = std::find_if(boxes.begin(), boxes.end(), isRefusal);
    EXPECT_TRUE(refusal->text.contains(ini())) << refusal->text.toStdString();
    // The file's size is still the 36-byte header plus the padding, so refusing the file leaves it
    // exactly as it was.
    EXPECT_EQ(QFileInfo(ini()).size(), qint64(36) + win::maxProfileFileBytes);
    // This clears the handler that installIniRefusalNotice set, so later tests in the process do
    // not get the notice.
    win::setProfileRefusalHandler({});
}

TEST_F(InitGlobals, AMissingCounterIndexIsRebuiltInTheProgramFolderNotTheCurrentOne) {
    // The installation wrote this index, so removing it is what makes INITGLOBALS rebuild it.
    ASSERT_TRUE(QFile::remove(vuvFolder() + QStringLiteral("AUTOINC.NTX")));
    base::INITGLOBALS();
    EXPECT_TRUE(QFile::exists(vuvFolder() + QStringLiteral("AUTOINC.NTX")));
    // A relative name resolves against the current folder, "elsewhere", so this checks that no
    // stray index was made there.
    EXPECT_FALSE(QFile::exists(QStringLiteral("AUTOINC.NTX")));
    // The counter name is given here in mixed case, yet it still reaches the entry the
    // installation advanced, so the rebuilt index keeps it.
    EXPECT_EQ(tessarin::fennick::GetGlobalObject<dbAutoInc>("DBZAEHLER")->NewID(QStringLiteral("ObjProf")),
              2);
}

TEST_F(InitGlobals, LogsIntoTheProgramFolderOnlyWhenLoggingIsOne) {
    struct Case {
        const char* logging;
        bool logs;
    };
    // Only "1" turns logging on; "2" behaves like "0". The cases that must not log come first,
    // because a log file left by the logging case would stay and make the later checks fail.
    for (const Case c : {Case{"2", false}, Case{"0", false}, Case{"1", true}}) {
        win::writePrivateProfileString("System", "Logging", QString::fromLatin1(c.logging), ini());
        base::INITGLOBALS();
        base::LOGGING(QStringLiteral("Start..."));
        // Releasing the state between cases lets the next INITGLOBALS pick up the newly written
        // Logging value. The file is checked only after the release.
        base::releaseProgramState();
        // The log is named after the machine's host name with ".LOG" and sits in the program
        // folder.
        const QString log = vuvFolder() + QSysInfo::machineHostName() + QStringLiteral(".LOG");
        EXPECT_EQ(QFile::exists(log), c.logs) << c.logging;
        EXPECT_TRUE(QDir::current().entryList({QStringLiteral("*.LOG")}).isEmpty());
        if (c.logs) {
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            // Each log line starts with the host name, then a tab, then the logged text.
            EXPECT_TRUE(file.readAll().contains(QSysInfo::machineHostName().toLatin1() + "\tStart..."));
        }
    }
}

TEST_F(InitGlobals, TheEditFontFollowsTheSettingsChoice) {
    const QString extras = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");
    const QString fonts = extras + QStringLiteral("\\Fonts");
    QFont own(QStringLiteral("DejaVu Sans"), 13);
    struct Case {
        const char* storedFont;
        const char* choice;
        QString family; // "" for no EDITFONT
    };
    // Choice "2" gives Courier when a font is stored but nothing when none is, and "3" gives the
    // stored font. Choices "1" and "7" publish no EDITFONT at all.
    const Case cases[] = {
        {"", "2", ""},    {"own", "1", ""}, {"own", "2", "Courier"}, {"own", "3", "DejaVu Sans"},
        {"own", "7", ""},
    };
    for (const Case& c : cases) {
        // When the case stores no font, an empty string is written, so the value left by the
        // previous case is overwritten.
        tessarin::fennick::RegistryWrite(tessarin::fennick::CU, fonts, "EditFont",
                                         QString::fromLatin1(c.storedFont) == "own"
                                             ? tessarin::fennick::fontToRegistryText(own)
                                             : QString());
        tessarin::fennick::RegistryWrite(tessarin::fennick::CU, extras, "Allgemein-EditFont",
                                         QString::fromLatin1(c.choice));
        // The named globals are cleared first, so an EDITFONT published by the previous case
        // cannot pass as this case's result.
        tessarin::fennick::AxitGlobal();
        base::INITGLOBALS();
        const QVariant font = tessarin::fennick::GetGlobal("EDITFONT");
        if (c.family.isEmpty()) {
            EXPECT_FALSE(font.isValid()) << c.storedFont << c.choice;
        } else {
            ASSERT_TRUE(font.canConvert<QFont>());
            EXPECT_EQ(font.value<QFont>().family(), c.family) << c.choice;
        }
        base::releaseProgramState();
    }
}

TEST_F(InitGlobals, TheCadProgramIsAttachedAfterTheCounterAndBeforeTheEditLook) {
    QStringList seen;
    // The hook runs inside INITGLOBALS when the CAD program is attached. It records whether the
    // counter and the edit look are already published at that moment.
    base::setCadStart([&] {
        seen << (tessarin::fennick::GetGlobalObject<dbAutoInc>("DBZAEHLER") ? "counter" : "no counter")
             << (tessarin::fennick::GetGlobal("GLEDITSELECTALL").isValid() ? "look" : "no look");
    });
    base::INITGLOBALS();
    // The hook is reset because its lambda captures the local list `seen`, which is gone after
    // this test.
    base::setCadStart({});
    EXPECT_EQ(seen, QStringList({"counter", "no look"}));
}

// The handler in force before the program's own is published as BSTDERROR
// before the CAD program is attached; the start installs the program's
// handler for the rest of the run: an error that the CAD program itself
// reports outside the CAD call functions shows its "Systemmeldung" box, any
// other error beeps and goes on to BSTDERROR; the end of the run removes it.
TEST_F(InitGlobals, PublishesTheHandlerInForceAndTheStartInstallsTheProgramsOwn) {
    using ipc::AutomationError;
    // The cast holds because SetUp installed a ScriptedMessageService as the instance.
    auto& boxes = static_cast<gui::ScriptedMessageService&>(gui::MessageService::instance());
    QList<AutomationError> passedOn;
    bool publishedBeforeTheCadProgram = false;
    base::setCadStart(
        [&] { publishedBeforeTheCadProgram = tessarin::fennick::GetGlobal("BSTDERROR").isValid(); });
    {
        // The handler is in force only inside this block. It records every error it receives and
        // answers "vorher", so a later result shows whether it was reached.
        const base::ScopedErrorHandler inForce([&passedOn](const AutomationError& error) {
            passedOn << error;
            return QVariant(QStringLiteral("vorher"));
        });
        base::INITGLOBALS();
    }
    base::setCadStart({});
    EXPECT_TRUE(publishedBeforeTheCadProgram);

    // What the start installs for the run.
    base::installRunErrorHandler(base::programState().programErrorHandler);
    // Boxes from the start are cleared, so the counts below cover only the raised errors.
    boxes.clear();
    const AutomationError refused(QStringLiteral("AutoCAD"), 5,
                                  QStringLiteral("Zeichnung ist schreibgeschützt"));
    // An error from the CAD program is shown in a box and gives an invalid result. It never
    // reaches the earlier handler.
    EXPECT_FALSE(base::raiseError(refused).isValid());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().caption, QStringLiteral("Systemmeldung"));
    EXPECT_EQ(boxes.boxes().first().text, refused.description());
    EXPECT_EQ(boxes.boxes().first().kind, gui::BoxKind::Warning);
    EXPECT_TRUE(passedOn.isEmpty());

    const AutomationError other(QStringLiteral("DBFCDX"), 7, QStringLiteral("Datei gesperrt"));
    // Any other error goes on to the handler published as BSTDERROR, even though its scope has
    // ended. That handler's "vorher" comes back as the result, and one error beep sounds.
    EXPECT_EQ(base::raiseError(other), QVariant(QStringLiteral("vorher")));
    EXPECT_EQ(boxes.beeps(), QList<win::BeepSound>({win::BeepSound::Error}));
    EXPECT_EQ(passedOn, QList<AutomationError>({other}));

    // With the program's handler gone the runtime's default one is in force
    // again: it shows the error itself, without "Systemmeldung" or beep.
    tessarin::fennick::AxitGlobal();
    base::releaseProgramState();
    // Installing an empty handler leaves the runtime's default handler in force.
    base::installRunErrorHandler({});
    boxes.clear();
    EXPECT_FALSE(base::raiseError(refused).isValid());
    ASSERT_EQ(boxes.boxes().size(), 1);
    EXPECT_EQ(boxes.boxes().first().caption, QStringLiteral("Fehler"));
    EXPECT_TRUE(boxes.beeps().isEmpty());
}

} // namespace
