// The exit decision: confirmation setting x CAD program attached x the
// user's answers, and the window's place stored with its minimums.
#include "shell/exit_sequence.h"

#include "fennick/registry_functions.h"
#include "settings/extras_values.h"
#include "settings/general_settings.h"
#include "settings/wdlg_extras.h"
#include "settings/wdlg_extras_allgemein.h"
#include "shell/main_window_geometry.h"
#include "shell/my_shell_window.h"
#include "shell_test_support.h"
#include "utility/ini_filespec.h"
#include "win/registry_store.h"

#include <QStringList>

#include <memory>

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
        // The success flag is true only when failQuitWith is empty; the message is passed back
        // with it.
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

// One row of the exit table. The answers are queued for the message boxes in order. boxCaptions
// and cadCalls are the captions and CAD calls expected, also in order.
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
    // Queued before the run. The final pendingAnswers check requires every answer to be used, so
    // each case lists exactly as many answers as boxes appear.
    for (QMessageBox::StandardButton answer : c.answers) {
        messages_->queueAnswer(answer);
    }
    RecordingCad cad;
    cad.attached = c.cadAttached;
    // Counts releaseGlobals calls: one when the program ends, none when it stays.
    int released = 0;

    ExitRequest request;
    request.endWithoutAsking = c.endWithoutAsking;
    // The middle flag is always true here, so each case that ends stores the place, which the
    // registry check below reads back as a width of 800.
    request.settings = {c.confirmEnd, true, c.confirmCadEnd};
    // 800x600 is above the 640x480 minimum, so it is stored unchanged.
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
    EXPECT_EQ(fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Breite")), c.ends ? 800 : 0);
    EXPECT_EQ(messages_->pendingAnswers(), 0);
}

// The calls expected when the CAD program is quit: the two modules are unloaded first, then quit.
const QStringList kQuitCalls{"unload pelkarn", "unload zododuza", "quit"};

// Example: ReorganisationSkipsConfirmation has confirmEnd set but endWithoutAsking skips the
// "Kardune Tessarin" box; the CAD question is still asked, and Yes leads to kQuitCalls. In
// CadAskedNoStaysVisible, No leaves the CAD program visible while the program itself ends. In
// ConfirmedNoStays, the first No stops everything, so no CAD box appears.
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

// No answer is queued, so the box falls back to its default button.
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
    // This message must appear in parentheses inside the warning text checked below.
    cad.failQuitWith = QStringLiteral("Aufruf wurde vom Empfänger abgelehnt");
    bool released = false;
    ExitRequest request;
    request.settings = {false, true, false};
    request.cad = &cad;
    request.releaseGlobals = [&released] {
        released = true;
    };

    // A failed quit does not stop the end: the warning is shown and the globals are still
    // released.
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

// The confirmation comes before anything else; then the program's windows
// close, and one that stays open keeps the program running with nothing of
// the end done.
TEST_F(ShellTest, AWindowThatStaysOpenStopsTheEnd) {
    struct Case {
        const char* name;
        QMessageBox::StandardButton confirmation;
        bool windowsClose;
        bool windowsAsked;
        bool ends;
    };
    // Only the messages are cleared between iterations, not the registry. The case that ends and
    // stores the width of 800 is therefore last, after the cases that expect 0.
    for (const Case& c : {Case{"Nein to the end", QMessageBox::No, true, false, false},
                          Case{"a window stays open", QMessageBox::Yes, false, true, false},
                          Case{"every window closes", QMessageBox::Yes, true, true, true}}) {
        SCOPED_TRACE(c.name);
        // The message recorder is shared by all iterations, so the boxes and answers from the
        // previous case are dropped here.
        messages_->clear();
        messages_->queueAnswer(c.confirmation);
        RecordingCad cad;
        cad.attached = true;
        bool windowsAsked = false;
        int released = 0;
        ExitRequest request;
        request.settings = {true, true, false};
        request.geometry = QRect(10, 20, 800, 600);
        // Records that the windows were asked to close, and returns this case's answer. The "Nein"
        // case must not reach this point.
        request.closeWindows = [&] {
            windowsAsked = true;
            return c.windowsClose;
        };
        request.cad = &cad;
        request.releaseGlobals = [&released] {
            ++released;
        };

        EXPECT_EQ(runExitSequence(request), c.ends);
        EXPECT_EQ(windowsAsked, c.windowsAsked);
        // When the end is refused, no CAD call is made, even though the CAD program is attached.
        EXPECT_EQ(cad.calls, c.ends ? kQuitCalls : QStringList());
        EXPECT_EQ(released, c.ends ? 1 : 0);
        EXPECT_EQ(fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Breite")),
                  c.ends ? 800 : 0);
    }
}

// The three flags as the settings dialog shows them and as the main window's
// own end acts on them, for what the registry and the program's
// "Kardune.INI" hold: both read them one way. The registry serves once the
// dialog has stored its page there (its font choice, a text, marks it);
// until then the INI file does. Only the number 1 sets a flag.
struct FlagsCase {
    const char* name;
    // Values written under kExtrasKey before the dialog is built.
    QList<std::pair<QString, win::RegistryValue>> registry;
    QList<std::pair<QString, QString>> ini; // key of section "Allgemein", value
    settings::ExitFlags expected;
};

void PrintTo(const FlagsCase& c, std::ostream* os) {
    *os << c.name;
}

class ExitFlagsReading : public ShellTest, public ::testing::WithParamInterface<FlagsCase> {};

TEST_P(ExitFlagsReading, TheDialogShowsWhatTheEndDoes) {
    const FlagsCase& c = GetParam();
    win::RegistryStore store;
    for (const auto& [name, value] : c.registry) {
        // setValue returns 0 on success.
        ASSERT_EQ(store.setValue(win::RootCurrentUser, kExtrasKey, name, value), 0);
    }
    // The INI file is written in the program folder.
    utility::IniFileSpec ini(programFolder() + QStringLiteral("/Kardune.INI"));
    for (const auto& [key, value] : c.ini) {
        ini.WriteString(QStringLiteral("Allgemein"), key, value);
    }

    settings::wdlgExtras dialog;
    const settings::wdlgExtrasAllgemein& page = *dialog.PageAllgemein();
    EXPECT_EQ(page.ConfirmClose()->isChecked(), c.expected.confirmEnd);
    EXPECT_EQ(page.KeepSize()->isChecked(), c.expected.keepGeometry);
    EXPECT_EQ(page.ConfirmCloseAcad()->isChecked(), c.expected.confirmCadEnd);

    // The main window's own end, with the CAD program running and every
    // question answered Ja.
    messages_->queueAnswer(QMessageBox::Yes);
    // Two Ja answers: one for the end question, one for the CAD question. An answer whose box is
    // not shown stays queued, which this test does not check.
    messages_->queueAnswer(QMessageBox::Yes);
    auto cad = std::make_unique<RecordingCad>();
    cad->attached = true;
    MYSHELLWINDOW window;
    // The window takes ownership of the fake through the unique_ptr.
    window.setCadLink(std::move(cad));
    window.show();
    // With a width of 800, a stored "Breite" of 800 shows that keepGeometry was acted on.
    window.resize(800, 600);
    ASSERT_TRUE(window.close());
    QStringList asked;
    for (const auto& box : messages_->boxes()) {
        asked << box.caption;
    }
    EXPECT_EQ(asked.contains(QStringLiteral("Kardune Tessarin")), c.expected.confirmEnd)
        << asked.join(u',').toStdString();
    EXPECT_EQ(fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Breite")),
              c.expected.keepGeometry ? 800 : 0);
    EXPECT_EQ(asked.contains(QStringLiteral("Programmende")), c.expected.confirmCadEnd);
}

using win::RegistryValue;
// The registry names are the INI keys with "Allgemein-" in front of them.
const QString kConfirm = QStringLiteral("Allgemein-Beenden_Bestätigen");
const QString kKeep = QStringLiteral("Allgemein-Größe_merken");
const QString kConfirmCad = QStringLiteral("Allgemein-ACADEnde_Bestätigen");
// According to the cases below, this entry as text marks the page as stored in the registry; as a
// DWORD it does not.
const QString kFontChoice = QStringLiteral("Allgemein-EditFont");
// An INI file in which all four entries are "1".
const QList<std::pair<QString, QString>> kInstalledIni{
    {QStringLiteral("Beenden_Bestätigen"), QStringLiteral("1")},
    {QStringLiteral("Größe_merken"), QStringLiteral("1")},
    {QStringLiteral("ACADEnde_Bestätigen"), QStringLiteral("1")},
    {QStringLiteral("EditFont"), QStringLiteral("1")}};

// Examples: in StoredByTheDialog the text font choice makes the registry serve, so Größe_merken =
// 0 overrides the INI's 1, giving {true, false, true}. In FlagsWithoutAStoredPageGiveWayToTheIni
// there is no font choice, so only the INI's Beenden_Bestätigen counts, giving {true, false,
// false}. In ATextOneIsNotANumber the text "1" leaves confirmEnd off, while DWORD 1 sets
// keepGeometry.
INSTANTIATE_TEST_SUITE_P(
    Table, ExitFlagsReading,
    ::testing::Values(FlagsCase{"NothingStored", {}, {}, {false, false, false}},
                      FlagsCase{"AnInstallationsIni", {}, kInstalledIni, {true, true, true}},
                      FlagsCase{"StoredByTheDialog",
                                {{kConfirm, RegistryValue::dword(1)},
                                 {kKeep, RegistryValue::dword(0)},
                                 {kConfirmCad, RegistryValue::dword(1)},
                                 {kFontChoice, RegistryValue::string(QStringLiteral("1"))}},
                                kInstalledIni,
                                {true, false, true}},
                      FlagsCase{"StoredZerosOverAnIniThatAsks",
                                {{kConfirm, RegistryValue::dword(0)},
                                 {kKeep, RegistryValue::dword(0)},
                                 {kConfirmCad, RegistryValue::dword(0)},
                                 {kFontChoice, RegistryValue::string(QStringLiteral("2"))}},
                                kInstalledIni,
                                {false, false, false}},
                      FlagsCase{"ATwoIsNotSet",
                                {{kConfirm, RegistryValue::dword(2)},
                                 {kKeep, RegistryValue::dword(2)},
                                 {kConfirmCad, RegistryValue::dword(2)},
                                 {kFontChoice, RegistryValue::string(QStringLiteral("1"))}},
                                {},
                                {false, false, false}},
                      FlagsCase{"ATextOneIsNotANumber",
                                {{kConfirm, RegistryValue::string(QStringLiteral("1"))},
                                 {kKeep, RegistryValue::dword(1)},
                                 {kFontChoice, RegistryValue::string(QStringLiteral("1"))}},
                                {},
                                {false, true, false}},
                      FlagsCase{"FlagsWithoutAStoredPageGiveWayToTheIni",
                                {{kConfirm, RegistryValue::dword(0)}, {kKeep, RegistryValue::dword(1)}},
                                {{QStringLiteral("Beenden_Bestätigen"), QStringLiteral("1")}},
                                {true, false, false}},
                      FlagsCase{"AFontChoiceThatIsNoTextLeavesTheIniServing",
                                {{kConfirm, RegistryValue::dword(1)}, {kFontChoice, RegistryValue::dword(2)}},
                                {{QStringLiteral("Größe_merken"), QStringLiteral("1")}},
                                {false, true, false}},
                      FlagsCase{"AnIniTwoIsNotSet",
                                {},
                                {{QStringLiteral("Beenden_Bestätigen"), QStringLiteral("2")},
                                 {QStringLiteral("ACADEnde_Bestätigen"), QStringLiteral("1")}},
                                {false, false, true}}),
    [](const ::testing::TestParamInfo<FlagsCase>& info) { return std::string(info.param.name); });

// keepGeometry is false, so "Breite" reads as 0, just as it does when nothing was ever stored.
TEST_F(ShellTest, WithoutKeepingTheSizeNothingIsStored) {
    ExitRequest request;
    request.settings = {false, false, false};
    request.geometry = QRect(1, 2, 900, 700);
    EXPECT_TRUE(runExitSequence(request));
    EXPECT_EQ(fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Breite")), 0);
}

struct GeometryCase {
    QRect window;
    QRect stored;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.window.x() << ',' << c.window.y() << ',' << c.window.width() << 'x' << c.window.height();
}

class GeometryMinimums : public ShellTest, public ::testing::WithParamInterface<GeometryCase> {};

// The four values are read back from the registry, and the same rectangle must come from
// loadMainWindowGeometry.
TEST_P(GeometryMinimums, AreKeptWhenStoredAndRead) {
    ASSERT_TRUE(saveMainWindowGeometry(GetParam().window));
    const QRect stored(fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("X")),
                       fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Y")),
                       fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Breite")),
                       fennick::RegistryReadInt(fennick::CU, kWindowKey, QStringLiteral("Hoehe")));
    EXPECT_EQ(stored, GetParam().stored);
    EXPECT_EQ(loadMainWindowGeometry(), GetParam().stored);
}

// Negative x and y are raised to 0, and a width or height under 640x480 is raised to it; for
// example, height 479 becomes 480. x = 1920 is kept, so no upper limit applies.
INSTANTIATE_TEST_SUITE_P(Table, GeometryMinimums,
                         ::testing::Values(GeometryCase{{-8, -30, 1024, 768}, {0, 0, 1024, 768}},
                                           GeometryCase{{100, 50, 500, 300}, {100, 50, 640, 480}},
                                           GeometryCase{{0, 0, 640, 480}, {0, 0, 640, 480}},
                                           GeometryCase{{1920, 10, 1280, 479}, {1920, 10, 1280, 480}}));

// Nothing is stored, so the result is the minimum size at the origin.
TEST_F(ShellTest, NoStoredPlaceGivesTheMinimumAtTheOrigin) {
    EXPECT_EQ(loadMainWindowGeometry(), QRect(0, 0, 640, 480));
}

TEST_F(ShellTest, AFailedRegistryWriteIsReportedNotSwallowed) {
    // A registry file that cannot be created: its folder is a plain file.
    QFile blocker(path(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The environment variable points the registry file into a folder that is really a plain file.
    // The store cannot be created there, so the save must return false.
    qputenv("TESSARIN_REGISTRY", QFile::encodeName(path(QStringLiteral("blocked/registry.db"))));
    EXPECT_FALSE(saveMainWindowGeometry(QRect(0, 0, 800, 600)));
}

} // namespace
} // namespace tessarin::shell
