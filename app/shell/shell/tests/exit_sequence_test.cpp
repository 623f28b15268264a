// The exit decision: confirmation setting x CAD program attached x the
// user's answers, and the window's place stored with its minimums.
#include "shell/exit_sequence.h"

#include "fennick/registry_functions.h"
#include "settings/extras_values.h"
#include "shell/main_window_geometry.h"
#include "shell_test_support.h"
#include "utility/ini_filespec.h"

#include <QStringList>

namespace tessarin::shell {
namespace {

using testing::ShellTest;

class RecordingCad : public base::ShellCadLink {
public:
    bool attached = false;
    QString failQuitWith;
    QStringList calls;

    bool attachRunning() override { return attached; }
    base::CadCallResult unloadModule(const QString& module) override {
        calls << QStringLiteral("unload ") + module;
        return {};
    }
    base::CadCallResult quit() override {
        calls << QStringLiteral("quit");
        return {failQuitWith.isEmpty(), failQuitWith};
    }
    base::CadCallResult makeVisible() override {
        calls << QStringLiteral("visible");
        return {};
    }
    base::CadCallResult bringToFront() override {
        calls << QStringLiteral("front");
        return {};
    }
};

const QString kWindowKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Fenster");
const QString kExtrasKey = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

struct ExitCase {
    const char* name;
    bool confirmEnd;
    bool endWithoutAsking;
    bool cadAttached;
    bool confirmCadEnd;
    QList<QMessageBox::StandardButton> answers;
    bool ends;
    QStringList boxCaptions;
    QStringList cadCalls;
};

// Names each case in the test's name, which stays the same from run to run.
void PrintTo(const ExitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitDecision : public ShellTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitDecision, EndsAsTheSettingsAndAnswersSay) {
    const ExitCase& c = GetParam();
    for (QMessageBox::StandardButton answer : c.answers) {
        messages_->queueAnswer(answer);
    }
    RecordingCad cad;
    cad.attached = c.cadAttached;
    int released = 0;

    ExitRequest request;
    request.endWithoutAsking = c.endWithoutAsking;
    request.settings = {c.confirmEnd, true, c.confirmCadEnd};
    request.geometry = QRect(10, 20, 800, 600);
    request.cad = &cad;
    request.releaseGlobals = [&released] {
        ++released;
    };

    EXPECT_EQ(runExitSequence(request), c.ends);
    QStringList captions;
    for (const auto& box : messages_->boxes()) {
        captions << box.caption;
    }
    EXPECT_EQ(captions, c.boxCaptions);
    EXPECT_EQ(cad.calls, c.cadCalls);
    EXPECT_EQ(released, c.ends ? 1 : 0);
    // Refused: nothing stored. Ended: the place is stored.
    EXPECT_EQ(RegistryReadInt(CU, kWindowKey, QStringLiteral("Breite")), c.ends ? 800 : 0);
    EXPECT_EQ(messages_->pendingAnswers(), 0);
}

const QStringList kQuitCalls{"unload pelkarn", "unload zododuza", "quit"};

INSTANTIATE_TEST_SUITE_P(
    Table, ExitDecision,
    ::testing::Values(
        ExitCase{"NoConfirmationNoCad", false, false, false, false, {}, true, {}, {}},
        ExitCase{
            "ConfirmedYes", true, false, false, false, {QMessageBox::Yes}, true, {"Kardune Tessarin"}, {}},
        ExitCase{
            "ConfirmedNoStays", true, false, true, true, {QMessageBox::No}, false, {"Kardune Tessarin"}, {}},
        ExitCase{"ReorganisationSkipsConfirmation",
                 true,
                 true,
                 true,
                 true,
                 {QMessageBox::Yes},
                 true,
                 {"Programmende"},
                 kQuitCalls},
        ExitCase{"CadQuitWithoutAsking", false, false, true, false, {}, true, {}, kQuitCalls},
        ExitCase{
            "CadAskedYes", false, false, true, true, {QMessageBox::Yes}, true, {"Programmende"}, kQuitCalls},
        ExitCase{"CadAskedNoStaysVisible",
                 false,
                 false,
                 true,
                 true,
                 {QMessageBox::No},
                 true,
                 {"Programmende"},
                 {"visible"}},
        ExitCase{"CadNotAttachedAsksNothing",
                 true,
                 false,
                 false,
                 true,
                 {QMessageBox::Yes},
                 true,
                 {"Kardune Tessarin"},
                 {}}));

TEST_F(ShellTest, TheCadQuestionDefaultsToNo) {
    RecordingCad cad;
    cad.attached = true;
    ExitRequest request;
    request.settings = {false, false, true};
    request.cad = &cad;
    EXPECT_TRUE(runExitSequence(request));
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().at(0).text, QStringLiteral("Soll ich auch AutoCAD Map beenden?"));
    EXPECT_EQ(messages_->boxes().at(0).defaultButton, QMessageBox::No);
    // Without an answer the box takes its default: the CAD program stays.
    EXPECT_EQ(cad.calls, QStringList{"visible"});
}

TEST_F(ShellTest, ACadProgramThatFailsToQuitIsReportedAndTheProgramStillEnds) {
    RecordingCad cad;
    cad.attached = true;
    cad.failQuitWith = QStringLiteral("Aufruf wurde vom Empfänger abgelehnt");
    bool released = false;
    ExitRequest request;
    request.settings = {false, true, false};
    request.cad = &cad;
    request.releaseGlobals = [&released] {
        released = true;
    };

    EXPECT_TRUE(runExitSequence(request));
    ASSERT_EQ(messages_->boxes().size(), 1);
    const auto& box = messages_->boxes().at(0);
    EXPECT_EQ(box.kind, gui::BoxKind::Warning);
    EXPECT_EQ(box.caption, QStringLiteral("AutoCAD Map"));
    EXPECT_EQ(box.text, QStringLiteral("AutoCAD Map reagiert nicht auf Befehle!\r\n"
                                       "(Aufruf wurde vom Empfänger abgelehnt)\r\n"
                                       "Bitte überprüfen Sie, ob AutoCAD Map\r\n"
                                       "noch eine Eingabe erwartet\r\n"
                                       "und drücken Sie dann 'OK'"));
    EXPECT_TRUE(released);
}

TEST_F(ShellTest, TheSettingsAreReadWithTheirDefaults) {
    ExitSettings none = readExitSettings();
    EXPECT_FALSE(none.confirmEnd);
    EXPECT_TRUE(none.keepGeometry); // missing: keep
    EXPECT_FALSE(none.confirmCadEnd);

    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-Beenden_Bestätigen"), 1);
    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-Größe_Merken"), 0);
    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-ACADEnde_Bestätigen"), 1);
    ExitSettings set = readExitSettings();
    EXPECT_TRUE(set.confirmEnd);
    EXPECT_FALSE(set.keepGeometry);
    EXPECT_TRUE(set.confirmCadEnd);
}

// While the registry holds no flags, the end follows the older INI file of
// the program folder, as the settings dialog shows it: a fresh
// installation's "Kardune.INI" asks to confirm the end.
TEST_F(ShellTest, WithoutRegistryValuesTheEndFollowsTheProgramsIniFile) {
    IniFileSpec ini(programFolder() + QStringLiteral("/Kardune.INI"));
    settings::kIniConfirmClose.setValue(ini, 1);
    settings::kIniKeepSize.setValue(ini, 0);
    settings::kIniConfirmCloseAcad.setValue(ini, 1);
    ExitSettings fromIni = readExitSettings();
    EXPECT_TRUE(fromIni.confirmEnd);
    EXPECT_FALSE(fromIni.keepGeometry);
    EXPECT_TRUE(fromIni.confirmCadEnd);

    // What the dialog saved to the registry wins.
    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-Beenden_Bestätigen"), 0);
    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-Größe_Merken"), 1);
    RegistryWrite(CU, kExtrasKey, QStringLiteral("Allgemein-ACADEnde_Bestätigen"), 0);
    ExitSettings saved = readExitSettings();
    EXPECT_FALSE(saved.confirmEnd);
    EXPECT_TRUE(saved.keepGeometry);
    EXPECT_FALSE(saved.confirmCadEnd);
}

TEST_F(ShellTest, WithoutKeepingTheSizeNothingIsStored) {
    ExitRequest request;
    request.settings = {false, false, false};
    request.geometry = QRect(1, 2, 900, 700);
    EXPECT_TRUE(runExitSequence(request));
    EXPECT_EQ(RegistryReadInt(CU, kWindowKey, QStringLiteral("Breite")), 0);
}

struct GeometryCase {
    QRect window;
    QRect stored;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.window.x() << ',' << c.window.y() << ',' << c.window.width() << 'x' << c.window.height();
}

class GeometryMinimums : public ShellTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(GeometryMinimums, AreKeptWhenStoredAndRead) {
    ASSERT_TRUE(saveMainWindowGeometry(GetParam().window));
    const QRect stored(RegistryReadInt(CU, kWindowKey, QStringLiteral("X")),
                       RegistryReadInt(CU, kWindowKey, QStringLiteral("Y")),
                       RegistryReadInt(CU, kWindowKey, QStringLiteral("Breite")),
                       RegistryReadInt(CU, kWindowKey, QStringLiteral("Hoehe")));
    EXPECT_EQ(stored, GetParam().stored);
    EXPECT_EQ(loadMainWindowGeometry(), GetParam().stored);
}

INSTANTIATE_TEST_SUITE_P(Table, GeometryMinimums,
                         ::testing::Values(GeometryCase{{-8, -30, 1024, 768}, {0, 0, 1024, 768}},
                                           GeometryCase{{100, 50, 500, 300}, {100, 50, 640, 480}},
                                           GeometryCase{{0, 0, 640, 480}, {0, 0, 640, 480}},
                                           GeometryCase{{1920, 10, 1280, 479}, {1920, 10, 1280, 480}}));

TEST_F(ShellTest, NoStoredPlaceGivesTheMinimumAtTheOrigin) {
    EXPECT_EQ(loadMainWindowGeometry(), QRect(0, 0, 640, 480));
}

TEST_F(ShellTest, AFailedRegistryWriteIsReportedNotSwallowed) {
    // A registry file that cannot be created: its folder is a plain file.
    QFile blocker(path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TESSARIN_REGISTRY", QFile::encodeName(path(QStringLiteral("blocked/registry.db"))));
    EXPECT_FALSE(saveMainWindowGeometry(QRect(0, 0, 800, 600)));
}

} // namespace
} // namespace tessarin::shell
