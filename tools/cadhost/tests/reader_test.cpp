// The pieces of the stand-in that need no bus: reading command strings,
// failure decisions, drawings in DWG files, hatch patterns, profiles, script
// steps that fail before they speak.
#include "command_reader.h"
#include "drawing_painter.h"
#include "dwg_layout.h"
#include "dwg_reader.h"
#include "dwg_writer.h"
#include "failure_injector.h"
#include "hatch_patterns.h"
#include "journal.h"
#include "profile_store.h"
#include "script_player.h"
#include "support/private_registry.h"
#include "support_folder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin::cadhost;

namespace {

// Reads from the DWG test data in the source tree. A missing file gives a failed expectation and
// an empty array.
QByteArray testData(const char* name) {
    QFile file(QStringLiteral(TESSARIN_SOURCE_DIR "/platform/dwg/tests/data/") + QLatin1String(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// The figure of the hatch preview: two closed polylines, a circle, a hatch.
Drawing testFigure() {
    Drawing drawing;
    drawing.polylines << Polyline{{{0, 0}, {20, 0}, {20, 10}, {0, 10}}, true}
                      << Polyline{{{8, 3}, {12, 3}, {10, 7}}, true};
    drawing.circles << Circle{{10, 5}, 4};
    drawing.hatches << drawing.hatchOverAll(Hatch{QStringLiteral("ANSI31,_O"), 2, 45, {}, {}});
    return drawing;
}

} // namespace

TEST(CommandReader, ReadsLispFormsAndPlainCommands) {
    // The symbol check accepts the lower-case setvar against "SETVAR", while a string item keeps
    // its case. The call map_version arrives as a nested list.
    const auto setvar = CommandReader::read(QStringLiteral("(setvar \"users1\" (map_version)) "));
    ASSERT_TRUE(setvar);
    ASSERT_TRUE(setvar->isLisp);
    ASSERT_EQ(setvar->forms.size(), 1);
    const LispValue& form = setvar->forms.first();
    ASSERT_EQ(form.items.size(), 3);
    EXPECT_TRUE(form.items.at(0).isSymbol("SETVAR"));
    EXPECT_EQ(form.items.at(1).text, QStringLiteral("users1"));
    EXPECT_TRUE(form.items.at(2).items.first().isSymbol("map_version"));

    // A path with doubled backslashes and an escaped quote arrive as one text.
    const auto dxf = CommandReader::read(QStringLiteral(R"((command "_dxfin" "C:\\PLAN\\a \"b\".dxf") )"));
    ASSERT_TRUE(dxf);
    EXPECT_EQ(dxf->forms.first().items.at(2).text, QStringLiteral(R"(C:\PLAN\a "b".dxf)"));

    // Octal \101 becomes 'A' and \n a newline, so "a\101\n" reads as "aA\n".
    const auto octal = CommandReader::read(QStringLiteral(R"((setvar "users1" "a\101\n") )"));
    ASSERT_TRUE(octal);
    EXPECT_EQ(octal->forms.first().items.at(2).text, QStringLiteral("aA\n"));

    // A command without parentheses is split into words at blanks, and the trailing blank gives no
    // empty word.
    const auto plain = CommandReader::read(QStringLiteral("vk-fläche 01101 "));
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->isLisp);
    EXPECT_EQ(plain->words, (QStringList{QStringLiteral("vk-fläche"), QStringLiteral("01101")}));
}

TEST(CommandReader, RefusesWhatCannotBeReadWhole) {
    const char* unreadable[] = {
        "(setvar \"users1\" \"abc) ",      // string not closed
        "(command \"_pline\" ",            // list not closed
        "(setvar \"users1\" \"a\\qb\") ",  // unknown escape
        "(C:MENUINIT)) ",                  // parenthesis too many
        "(load \"start\") nachgeschoben ", // text after the form
        "   ",                             // nothing at all
    };
    // Each text must be refused as a whole; the reader returns nothing and no partly read value.
    for (const char* text : unreadable)
        EXPECT_FALSE(CommandReader::read(QString::fromUtf8(text))) << text;
}

TEST(FailureInjector, FailsCountsBusyAndExitAsPlanned) {
    FailurePlan plan;
    // "2:GetVariable" sets a count of 2 for one member. "3" sets a count with no member, so any
    // member's calls count toward it.
    ASSERT_TRUE(FailurePlan::parseCount(QStringLiteral("2:GetVariable"), plan.failCalls, plan.failMember));
    ASSERT_TRUE(FailurePlan::parseCount(QStringLiteral("3"), plan.exitInCall, plan.exitMember));
    int count = 0;
    QString member;
    EXPECT_FALSE(FailurePlan::parseCount(QStringLiteral("zwei"), count, member));
    EXPECT_FALSE(FailurePlan::parseCount(QStringLiteral("-1"), count, member));

    FailureInjector injector(plan);
    injector.start();
    using V = FailureInjector::Verdict;
    // The member matches without case, so "getvariable" takes the first of the two failures.
    EXPECT_EQ(injector.judge(QStringLiteral("getvariable")), V::Fail);
    EXPECT_EQ(injector.judge(QStringLiteral("SendCommand")), V::Answer);
    // The third call of any member reaches the exit count. Exit wins over a failure and does not
    // use one up, so the next GetVariable still fails.
    EXPECT_EQ(injector.judge(QStringLiteral("GetVariable")), V::Exit); // the third call of any member
    EXPECT_EQ(injector.judge(QStringLiteral("GetVariable")), V::Fail);
    // Both failures are spent, so the fifth call is answered.
    EXPECT_EQ(injector.judge(QStringLiteral("GetVariable")), V::Answer);

    // This plan sets one nonzero field. Judged right after start(), it answers Caption with Busy.
    FailureInjector busy(FailurePlan{0, {}, 3600, 0, 0, {}});
    busy.start();
    EXPECT_EQ(busy.judge(QStringLiteral("Caption")), V::Busy);
}

TEST(DwgFile, SavedDrawingOpensWithItsFiguresAndShowsItsPreviewAtTheSeeker) {
    const Drawing drawing = testFigure();
    const QImage preview = DrawingPainter(drawing, HatchPatterns()).preview();
    const QByteArray file = DwgWriter::write(drawing, preview);

    // The written file starts with the version mark, and the long at seekerOffset points to the
    // preview section's start sentinel.
    EXPECT_TRUE(file.startsWith(dwg::version2000));
    std::uint32_t seeker = 0;
    ASSERT_TRUE(dwg::readLong(file, dwg::seekerOffset, seeker));
    EXPECT_EQ(file.mid(seeker, 16), dwg::previewStartSentinel());
    // The section's size runs from behind it up to the end sentinel.
    std::uint32_t size = 0;
    // A worked layout: 16 bytes of start sentinel, a 4-byte size, the section body of that size
    // from seeker + 20, then a 16-byte end sentinel. That sentinel ends exactly at the end of the
    // file.
    ASSERT_TRUE(dwg::readLong(file, seeker + 16, size));
    EXPECT_EQ(file.mid(seeker + 20 + size, 16), dwg::previewEndSentinel());
    EXPECT_EQ(seeker + 20 + size + 16, std::uint32_t(file.size()));

    const std::optional<Drawing> read = DwgReader::read(file);
    ASSERT_TRUE(read);
    // The figures read back equal to those written, and the stored preview keeps its size.
    EXPECT_EQ(*read, drawing);
    const QImage shown = DwgReader::preview(file);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown.size(), preview.size());
    // The hatch is in the picture: the pixel between circle and outline is not the ground.
    EXPECT_NE(shown.pixelColor(20, 60), shown.pixelColor(1, 1));
}

// Files from other programs read as an empty drawing that carries only their own preview. A
// truncated file still reads, with a 0 x 0 preview, while bytes that are no DWG at all are
// refused.
TEST(DwgFile, FilesOfOtherProgramsGiveTheirPreviewOnly) {
    const struct {
        const char* file;
        QSize size; // 0 x 0: no preview
    } cases[] = {
        {"r2000_sample.dwg", QSize(180, 88)},
        {"r2013_line.dwg", QSize(256, 102)},
        {"r2000_truncated.dwg", QSize(0, 0)},
    };
    for (const auto& c : cases) {
        const std::optional<Drawing> drawing = DwgReader::read(testData(c.file));
        ASSERT_TRUE(drawing) << c.file;
        EXPECT_TRUE(drawing->isEmpty()) << c.file;
        EXPECT_EQ(drawing->foreignPreview.size(), c.size) << c.file;
    }
    EXPECT_FALSE(DwgReader::read(QByteArray("kein DWG")));
}

TEST(HatchPatterns, FoundOnTheSupportPathByFileAndInAcadPat) {
    QTemporaryDir first, second;
    QFile own(first.filePath(QStringLiteral("Wiese.PAT")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("; Grünland\n*WIESE, Wiese\n90, 0,0, 0,1, 0.5,-0.5\n");
    own.close();
    QFile shared(second.filePath(QStringLiteral("acad.pat")));
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("*ANDERS, x\n0, 0,0, 0,2\n*LINIEN, Linien\n0, 0,0, 0,1\n");
    shared.close();
    // The support path lists the two folders with a trailing separator. Wiese.PAT is found as a
    // file of its own, and LINIEN only inside acad.pat.
    const HatchPatterns patterns =
        HatchPatterns::onSupportPath(first.path() + QLatin1Char(';') + second.path() + QLatin1Char(';'));

    // Pattern names compare without case.
    const std::optional<HatchPattern> lines = patterns.find(QStringLiteral("linien"));
    ASSERT_TRUE(lines);
    // LINIEN has lines at angle 0 spaced 1 apart. Over a 10 by 10 rectangle at scale 1 that gives
    // y = 0, 1, ..., 10, eleven lines.
    const auto drawn = lines->lines(QRectF(0, 0, 10, 10), 1, 0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), 11); // y = 0, 1, ..., 10

    const std::optional<HatchPattern> dashed = patterns.find(QStringLiteral("Wiese"));
    ASSERT_TRUE(dashed);
    // Wiese runs at 90 degrees with dashes of 0.5 and gaps of 0.5, so the same rectangle breaks
    // into more than 50 pieces.
    EXPECT_GT(dashed->lines(QRectF(0, 0, 10, 10), 1, 0)->size(), 50);
    // SOLID is known without any file.
    EXPECT_TRUE(patterns.find(QStringLiteral("SOLID"))->isSolid());
    EXPECT_FALSE(patterns.find(QStringLiteral("FEHLT")));
    // A pattern far too fine for a picture is drawn as a fill instead.
    EXPECT_FALSE(lines->lines(QRectF(0, 0, 10, 10), 0.0001, 0));
}

TEST(ProfileStore, ActiveProfileIsTheDefaultValueOfTheProfilesKey) {
    // ensureInstalled makes the first profile and makes it active. setSetting then writes to that
    // active profile.
    tessarin::testing::PrivateRegistry registry;
    ProfileStore profiles(registry.store(), Release::R15);
    profiles.ensureInstalled();
    EXPECT_EQ(profiles.activeProfile(), ProfileStore::firstProfile);

    ASSERT_TRUE(profiles.setSetting(ProfileStore::Setting::SupportPath, QStringLiteral("/a;/b")));
    ASSERT_TRUE(profiles.copyProfile(ProfileStore::firstProfile, QStringLiteral("Kardune Tessarin")));
    // Profile names compare without case, so a copy to a name that differs only in case is
    // refused. Copying from a missing profile is refused too, and so is activating one.
    EXPECT_FALSE(profiles.copyProfile(ProfileStore::firstProfile, QStringLiteral("kardune tessarin")));
    EXPECT_FALSE(profiles.copyProfile(QStringLiteral("Fehlt"), QStringLiteral("Neu")));
    EXPECT_FALSE(profiles.setActiveProfile(QStringLiteral("Fehlt")));
    ASSERT_TRUE(profiles.setActiveProfile(QStringLiteral("Kardune Tessarin")));

    tessarin::win::RegistryValue active;
    registry.store().queryValue(tessarin::win::RootCurrentUser,
                                profiles.productKeyPath() + QStringLiteral("\\Profiles"), QString(), active);
    EXPECT_EQ(active.text, QStringLiteral("Kardune Tessarin"));
    // The copy took the support path along.
    EXPECT_EQ(profiles.setting(ProfileStore::Setting::SupportPath), QStringLiteral("/a;/b"));
}

// A new user's first profile has the stand-in's own support folder on its
// path, with a line-type file for each kind of drawing units.
TEST(ProfileStore, TheFirstProfileFindsTheStandInsLineTypes) {
    // One registry serves both releases, each under its own key and with its own support folder.
    tessarin::testing::PrivateRegistry registry;
    for (const Release release : {Release::R14, Release::R15}) {
        ProfileStore profiles(registry.store(), release);
        profiles.ensureInstalled();
        const QString folder = profiles.setting(ProfileStore::Setting::SupportPath);
        EXPECT_EQ(QDir(folder), QDir(SupportFolder(release).path()));
        for (const char* name : {"acad.lin", "acadiso.lin"}) {
            QFile file(QDir(folder).filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            const QByteArray text = file.readAll();
            EXPECT_TRUE(text.startsWith("*BORDER,")) << name;
            EXPECT_TRUE(text.contains("\r\n*DASHDOT,")) << name;
        }
    }
    // Millimetres in the metric file.
    EXPECT_TRUE(
        SupportFolder::lineTypeText(25.4).contains("*DASHED,__ __ __ __ __ __ __ __\r\nA,12.7,-6.35\r\n"));
}

// A step that names an answer no earlier step kept fails before it speaks to
// anyone, and the script goes on with the next step.
TEST(ScriptPlayer, AnUnknownKeptAnswerFailsItsStepOnly) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("journal.txt"));
    {
        Journal journal(file);
        ScriptPlayer player(journal);
        // The first step names $LAYER, which no earlier step kept. The second uses the verb
        // "frage", which the player does not know. Each fails on its own, and play returns false.
        EXPECT_FALSE(player.play(QStringLiteral("execute VKRX SACHDATEN \"NAME|$LAYER\"\n"
                                                "frage VKRX SYSTEM X -> A\n")));
    }
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()),
              QStringLiteral("PLAY execute VKRX SACHDATEN \"NAME|$LAYER\" -> FEHLER Unbekannter Wert $LAYER\n"
                             "PLAY frage VKRX SYSTEM X -> A -> FEHLER Unbekannter Schritt\n"));
}
