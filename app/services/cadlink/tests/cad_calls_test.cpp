// The AutoCAD functions against the real stand-in: which object path each
// name takes in each release, the retry rule with injected failures, and
// new and open drawing.
#include "cad_fixture.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_start.h"
#include "cadlink/map_application.h"
#include "core/clock.h"
#include "private_session_bus.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace tessarin::cadlink;
using namespace tessarin::cadlink::test;

namespace {

// Each test runs once per release, 14 and 15, with the fixture's CAD program attached in SetUp.
class Calls : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { cad.attach(); }
    CadFixture cad{QString::fromLatin1(GetParam())};
    bool r14() const { return cad.release == QLatin1String("14"); }
};

// The name generator gives the two instances the suffixes R14 and R15.
INSTANTIATE_TEST_SUITE_P(Release, Calls, ::testing::Values("14", "15"),
                         [](const auto& info) { return std::string("R") + info.param; });

} // namespace

// Every case clears the journal, runs one call and looks for its release's journal line. A null
// line means that release must not reach the CAD program at all.
TEST_P(Calls, EachNameTakesItsReleasesPath) {
    const struct {
        std::function<void()> call;
        const char* r14Line;
        const char* r15Line;
    } cases[] = {
        {[] { ACADGETPROPERTY(CadProperty::SUPPORTPATH); }, "GET Preferences.SupportPath",
         "GET Files.SupportPath"},
        {[] { ACADSETPROPERTY(CadProperty::SUPPORTPATH, QStringLiteral("/a")); },
         "PUT Preferences.SupportPath", "PUT Files.SupportPath"},
        {[] { ACADGETPROPERTY(CadProperty::ACTIVEPROFILE); }, "GET Preferences.ActiveProfile",
         "GET Profiles.ActiveProfile"},
        {[] { ACADGETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH); }, nullptr,
         "GET Files.PrinterStyleSheetPath"},
        {[] { ACADSETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH, QStringLiteral("/u")); }, nullptr,
         "PUT Files.PrinterStyleSheetPath"},
        {[] { ACADGETPROPERTY(CadProperty::CAPTION); }, "GET Application.Caption", "GET Application.Caption"},
        {[] { ACADSETPROPERTY(CadProperty::VISIBLE, true); }, "PUT Application.Visible",
         "PUT Application.Visible"},
        {[] { ACADVAR(QStringLiteral("MEASUREMENT")); }, "CALL Document.GetVariable",
         "CALL Document.GetVariable"},
        {[] { ACADMETHOD(CadMethod::LISTARX); }, "CALL Application.ListArx", "CALL Application.ListArx"},
        {[] { ACADMETHOD(CadMethod::ZOOMEXTENTS); }, "CALL Viewport.ZoomExtents",
         "CALL Viewport.ZoomExtents"},
        {[] { ACADCMD(QStringLiteral("_regen ")); }, "DDE EXECUTE SYSTEM \"_regen \"",
         "CALL Document.SendCommand(\"_regen \")"},
        {[] { ACADNEW(); }, "CALL Document.New", "CALL Documents.Add"},
    };
    for (const auto& c : cases) {
        cad.clearJournal();
        c.call();
        const char* wanted = r14() ? c.r14Line : c.r15Line;
        const QStringList journal = cad.journal();
        if (wanted) {
            EXPECT_FALSE(journal.filter(QString::fromUtf8(wanted)).isEmpty()) << wanted;
        } else {
            EXPECT_TRUE(journal.isEmpty()) << journal.join(u'\n').toStdString();
        }
    }
    // Release 14 has no plot-style folder: an empty text, without asking.
    if (r14()) {
        EXPECT_EQ(ACADGETPROPERTY(CadProperty::PRINTERSTYLESHEETPATH), QVariant(QString()));
    }
}

// With the release text cleared, neither release's path applies. The setter and ACADCMD send
// nothing, the getter answers an invalid QVariant, and the test clock has not moved, so no retry
// pause was taken.
TEST_P(Calls, AReleaseTextOfNeitherReleaseSendsNothingAndRaisesNothing) {
    cadLink().GCACADVER.clear();
    const auto start = tessarin::Clock::now();
    ACADSETPROPERTY(CadProperty::SUPPORTPATH, QStringLiteral("/a"));
    EXPECT_FALSE(ACADGETPROPERTY(CadProperty::SUPPORTPATH).isValid());
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_TRUE(cad.journal(QStringLiteral("PUT")).isEmpty());
    EXPECT_TRUE(cad.journal(QStringLiteral("COMMAND")).isEmpty());
    EXPECT_EQ(tessarin::Clock::now(), start);
}

// The stand-in fails a few calls: the functions get through; it fails them
// all: each answers its give-up value after the 30 seconds.
TEST_P(Calls, GiveUpValuesWhenTheCadProgramKeepsFailing) {
    // gaveUp is true when the call returned its give-up value: false for ACADVAR, an invalid
    // QVariant for the getter and ACADMETHOD, no kept caption for ACADCMD, and 0 for ACADHANDLE.
    struct Case {
        const char* name;
        std::function<bool()> gaveUp;
    } cases[] = {
        {"ACADVAR",
         [] {
             return ACADVAR(QStringLiteral("USERS1")) == QVariant(false);
         }},
        {"ACADGETPROPERTY",
         [] {
             return !ACADGETPROPERTY(CadProperty::CAPTION).isValid();
         }},
        {"ACADMETHOD",
         [] {
             return !ACADMETHOD(CadMethod::LISTARX).isValid();
         }},
        {"ACADCMD",
         [] {
             ACADCMD(QStringLiteral("_regen "));
             return !cadLink().GCACADCAPTION.has_value();
         }},
        {"ACADHANDLE",
         [] {
             return ACADHANDLE() == 0;
         }},
    };
    // In the first pass the calls outlast three failures and must give normal answers. In the
    // second pass the failures outlast the deadline, so each call must give its give-up value
    // after at least 30 seconds.
    for (const bool keepsFailing : {false, true}) {
        for (const Case& c : cases) {
            // Each case starts from fresh servers, so its failure count begins anew under the
            // option set just after.
            PrivateSessionBus::endServers();
            cad.setStandInOption(QStringLiteral("FAIL_CALLS"),
                                 keepsFailing ? QStringLiteral("100000") : QStringLiteral("3"));
            cad.attach();
            // The kept caption is reset, so the ACADCMD case can tell from it whether the
            // command's call went through.
            cadLink().GCACADCAPTION.reset();
            const auto start = tessarin::Clock::now();
            EXPECT_EQ(c.gaveUp(), keepsFailing) << c.name;
            if (keepsFailing) {
                EXPECT_GE(tessarin::Clock::now() - start, std::chrono::seconds(30)) << c.name;
            }
        }
    }
}

// A command the CAD program refused is not sent again: one SendCommand in
// the journal, no command run, and no 30 seconds spent on it.
TEST(SideEffects, ARefusedCommandIsNotSentAgain) {
    CadFixture cad(QStringLiteral("15"));
    cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("1:SendCommand"));
    cad.attach();
    const auto start = tessarin::Clock::now();
    ACADCMD(QStringLiteral("(command \"_circle\" \"0,0\" \"5\") "));
    // One SendCommand and no COMMAND line show that the refused call was neither repeated nor
    // carried out. The one-second bound shows that no retry pause was taken.
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Document.SendCommand")).size(), 1);
    EXPECT_TRUE(cad.journal(QStringLiteral("COMMAND")).isEmpty());
    EXPECT_LT(tessarin::Clock::now() - start, std::chrono::seconds(1));
}

TEST(SideEffects, ARefusedNewDocumentIsNotAddedAgain) {
    CadFixture cad(QStringLiteral("15"));
    cad.setStandInOption(QStringLiteral("FAIL_CALLS"), QStringLiteral("1:Add"));
    cad.attach();
    // The refused Add makes ACADOPEN answer false, since nothing was created, and Add appears only
    // once.
    EXPECT_FALSE(ACADOPEN(cad.path(QStringLiteral("neu.dwg")), QString()));
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Documents.Add")).size(), 1);
    // Nothing is saved into whatever drawing happened to be current.
    EXPECT_TRUE(cad.journal(QStringLiteral("CALL Document.SaveAs")).isEmpty());
}

// A busy CAD program has not carried the call out: it is sent again until
// the program takes it.
TEST(SideEffects, ABusyCadProgramGetsTheCommandOnceItTakesCalls) {
    CadFixture cad(QStringLiteral("15"));
    tessarin::Clock::useRealTime();
    cad.setStandInOption(QStringLiteral("BUSY"), QStringLiteral("1"));
    cad.attach();
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_EQ(cad.commandsRun(1), QStringList(QStringLiteral("COMMAND \"_regen \"")));
}

TEST_P(Calls, UnloadArxNormalisesNames) {
    // Three modules are loaded first, in mixed spellings.
    for (const char* module : {"PELKARN.ARX", "zododuza.arx", "andere.arx"})
        ACADMETHOD(CadMethod::LOADARX, {QString::fromLatin1(module)});
    cad.clearJournal();
    // Names match without regard to case, and "pelkarn" finds PELKARN.ARX without its extension.
    // "fehlt" is not loaded and gets no call, so the journal holds just two UnloadArx calls, each
    // in the loaded spelling.
    ACADUNLOADARX({QStringLiteral("pelkarn"), QStringLiteral("ZODODUZA.ARX"), QStringLiteral("fehlt")});
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Application.UnloadArx")),
              QStringList({QStringLiteral("CALL Application.UnloadArx(\"PELKARN.ARX\")"),
                           QStringLiteral("CALL Application.UnloadArx(\"ZODODUZA.ARX\")")}));
}

TEST_P(Calls, OpenExistingOrMissingWithAndWithoutTemplate) {
    // A drawing to open and a template to start from, both written by the stand-in.
    const QString existing = cad.path(QStringLiteral("vorhanden.dwg"));
    const QString templateFile = cad.path(QStringLiteral("vorlage.dwg"));
    // One new drawing saved under two names gives both a file to open and a template.
    ACADNEW();
    ACADMETHOD(CadMethod::SAVEAS, {existing});
    ACADMETHOD(CadMethod::SAVEAS, {templateFile});
    ASSERT_TRUE(QFile::exists(existing));
    const struct {
        const char* file;
        bool useTemplate;
        bool created;
    } cases[] = {
        {"vorhanden.dwg", false, false},
        {"vorhanden.dwg", true, false},
        {"neu1.dwg", false, true},
        {"neu2.dwg", true, true},
    };
    // ACADOPEN answers true only for a file that did not exist before. The template appears in the
    // journal only when a new file is made with it, Open is called only for an existing file, and
    // every case leaves the program visible.
    for (const auto& c : cases) {
        cad.clearJournal();
        const QString file = cad.path(QString::fromLatin1(c.file));
        EXPECT_EQ(ACADOPEN(file, c.useTemplate ? templateFile : QString()), c.created) << c.file;
        EXPECT_TRUE(QFile::exists(file)) << c.file;
        EXPECT_EQ(ACADGETPROPERTY(CadProperty::VISIBLE), QVariant(true));
        const QStringList templateUse = cad.journal().filter(QStringLiteral("vorlage.dwg"));
        EXPECT_EQ(templateUse.isEmpty(), !(c.created && c.useTemplate)) << c.file;
        EXPECT_EQ(
            cad.journal()
                .filter(r14() ? QStringLiteral("CALL Document.Open") : QStringLiteral("CALL Documents.Open"))
                .size(),
            c.created ? 0 : 1);
    }
    // A name without a folder is looked for in the current folder, and the
    // CAD program is given the full path.
    const QString before = QDir::currentPath();
    // Run from the fixture's folder, the upper-case name finds the existing file, and the journal
    // shows that file's full path.
    QDir::setCurrent(cad.path(QString()));
    cad.clearJournal();
    EXPECT_FALSE(ACADOPEN(QStringLiteral("VORHANDEN.DWG"), QString()));
    QDir::setCurrent(before);
    EXPECT_FALSE(cad.journal().filter(existing).isEmpty());
}

TEST_P(Calls, ShowRaisesTheCadProgramsWindow) {
    // ACADSHOW answers non-zero and raises the window through exactly one Raise call.
    EXPECT_NE(ACADSHOW(), 0);
    EXPECT_EQ(cad.journal(QStringLiteral("CALL Application.Raise")).size(), 1);
}

TEST_P(Calls, MapVersionPutsUsers1Back) {
    // The old text holds a quote and a backslash, so putting it back depends on quoting it for
    // Lisp. The command below writes it with both characters escaped.
    const QString old = QStringLiteral("a\"b\\c");
    ACADCMD(QStringLiteral("(setvar \"users1\" \"a\\\"b\\\\c\") "));
    ASSERT_EQ(ACADVAR(QStringLiteral("USERS1")), QVariant(old));
    const QString version = GETMAPVERSION();
    // The version must be a real answer different from the saved text, and USERS1 must read the
    // old text again afterwards.
    EXPECT_NE(version, QStringLiteral("?"));
    EXPECT_NE(version, old);
    EXPECT_EQ(ACADVAR(QStringLiteral("USERS1")), QVariant(old));
}
