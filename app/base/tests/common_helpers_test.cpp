/*
 * Tests the common helpers with table-driven cases for list difference, umlaut spelling, full
 * folder names and file-name checks. Folder changes run inside temporary folders and use the
 * program state's start folder as the way back. Waiting runs under a fixed clock with a pause hook
 * that moves it forward. Listing, menu and beep helpers are checked against temporary files, a
 * real menu and a scripted message service. Each test that changes shared state (the current
 * folder, the clock, the pause hook, the message service or the start folder) puts it back before
 * it ends.
 */
#include "base/common_helpers.h"

#include "base/init_globals.h"
#include "core/clock.h"
#include "fennick/menu_items.h"
#include "gui/command_dispatch.h"
#include "gui/scripted_message_service.h"
#include "win/current_folder.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessarin;
using namespace tessarin::base;

namespace {

// One row as one element of a list: a braced list of a single QVariantList
// would be a copy of that row to clang, not a list holding it.
QVariant row(const char* name) {
    // Every field after the name is the same in each row, so only the name tells the rows apart in
    // these cases.
    return QVariantList{QString::fromLatin1(name), QStringLiteral("C"), 10, 0};
}

TEST(CommonHelpers, ADiffKeepsTheRowsWhoseWholeNameTheOtherListLacks) {
    struct Case {
        const char* what;
        QVariantList first;
        QVariantList second;
        QVariantList expected;
    };
    // In the blanks case the padded TYPUS in the second list still removes the plain one. In the
    // prefix case WERT1 removes nothing.
    const Case cases[] = {
        {"rows", {row("A"), row("B"), row("C")}, {row("A"), row("C")}, {row("B")}},
        {"names that merely begin alike",
         {row("WERT"), row("RECHT")},
         {row("WERT1"), row("RECHT2")},
         {row("WERT"), row("RECHT")}},
        {"blanks around a name", {row("TYPUS")}, {row("TYPUS     ")}, {}},
        {"plain values", {1, QStringLiteral("x"), 3}, {3, QStringLiteral("x")}, {1}},
        {"an empty text is not every text", {QString()}, {QStringLiteral("A")}, {QString()}},
        {"empty second list", {row("A")}, {}, {row("A")}},
    };
    for (const Case& c : cases) {
        // The case's label is printed with a failure, so the failing row can be told apart.
        EXPECT_EQ(ADIFF(c.first, c.second), c.expected) << c.what;
    }
}

// Each umlaut becomes two letters that keep its case, and ß becomes ss. Folder names gain a
// leading and a trailing slash, and an empty name gives "/".
TEST(CommonHelpers, TwoLetterUmlautsAndFullFolderNames) {
    const std::pair<QString, QString> umlauts[] = {
        {QStringLiteral("Größe Übersicht"), QStringLiteral("Groesse Uebersicht")},
        {QStringLiteral("ÄÖÜäöüß"), QStringLiteral("AeOeUeaeoeuess")},
        {QStringLiteral("Plan 7"), QStringLiteral("Plan 7")},
    };
    for (const auto& [text, expected] : umlauts) {
        EXPECT_EQ(STRNOUMLAUT(text), expected);
    }
    const std::pair<QString, QString> paths[] = {
        {QStringLiteral("PLAN"), QStringLiteral("/PLAN/")},
        {QStringLiteral("/PLAN"), QStringLiteral("/PLAN/")},
        {QStringLiteral("/srv/PLAN/"), QStringLiteral("/srv/PLAN/")},
        {QString(), QStringLiteral("/")},
    };
    for (const auto& [path, expected] : paths) {
        EXPECT_EQ(MAKEFULLPATHNAME(path), expected) << path.toStdString();
    }
}

// Names are refused when they end in a dot or blank, are empty, hold separators, wildcards,
// quotes, pipes or control characters, or are device names with or without an extension. CONTO
// only begins with CON and passes.
TEST(CommonHelpers, FileNamesBothSystemsAccept) {
    const std::pair<const char*, bool> names[] = {
        {"Plan_1", true}, {"Größe-2", true}, {"Plan.", false}, {"Plan ", false}, {"", false},
        {"a/b", false},   {"a\\b", false},   {"a:b", false},   {"a*b", false},   {"a?b", false},
        {"a\"b", false},  {"a<b", false},    {"a|b", false},   {"CON", false},   {"lpt1.txt", false},
        {"CONTO", true},  {"\tx", false},
    };
    for (const auto& [name, valid] : names) {
        EXPECT_EQ(VALIDFILENAME(QString::fromUtf8(name)), valid) << name;
    }
}

TEST(CommonHelpers, FolderChangesAndTheWayBack) {
    QTemporaryDir temp;
    const QString previous = win::currentFolder();
    programState().startFolder = temp.path();
    QDir(temp.path()).mkpath(QStringLiteral("Plan"));
    QFile(temp.filePath(QStringLiteral("file.txt"))).open(QIODevice::WriteOnly);

    ASSERT_TRUE(RESTOREWORKPATH());
    // RESTOREWORKPATH has just made the temporary folder current, so the trimmed "Plan" is found
    // inside it.
    EXPECT_TRUE(CHANGEPATH(QStringLiteral("  Plan ")));
    EXPECT_EQ(win::currentFolder(), temp.filePath(QStringLiteral("Plan")));
    EXPECT_FALSE(CHANGEPATH(temp.filePath(QStringLiteral("missing"))));
    EXPECT_EQ(win::currentFolder(), temp.filePath(QStringLiteral("Plan")));
    EXPECT_FALSE(ISDIR(temp.filePath(QStringLiteral("file.txt"))));
    EXPECT_TRUE(ISDIR(temp.path()));
    // ISDIR looks at folders without changing the current one.
    EXPECT_EQ(win::currentFolder(), temp.filePath(QStringLiteral("Plan")));
    EXPECT_TRUE(RESTOREWORKPATH());
    EXPECT_EQ(win::currentFolder(), temp.path());
    EXPECT_TRUE(ALLDRIVES().contains(QStringLiteral("/")));
    // The previous folder and an empty start folder are restored, so later tests see the state
    // they expect.
    win::setCurrentFolder(previous);
    programState().startFolder.clear();
}

TEST(CommonHelpers, WaitSecondsEndsAcrossMidnight) {
    // 23:59:58 UTC; five seconds later the time of day has started again.
    const auto beforeMidnight = Clock::TimePoint(std::chrono::seconds(1'700'006'398));
    Clock::setFixed(beforeMidnight);
    int pauses = 0;
    setWaitPause([&] {
        ++pauses;
        Clock::advance(std::chrono::milliseconds(250));
    });
    WAITSECONDS(5);
    // Twenty pauses of 250 ms make exactly the five seconds. The wait ends right after midnight
    // instead of running on past it.
    EXPECT_EQ(pauses, 20);
    EXPECT_EQ(Clock::now() - beforeMidnight, std::chrono::seconds(5));
    // Clearing the hook and returning to real time keep later tests from seeing the fake clock.
    setWaitPause({});
    Clock::useRealTime();
}

TEST(CommonHelpers, PlaceholderRowsForEmptyListings) {
    QTemporaryDir temp;
    const QString folder = temp.path() + QStringLiteral("/  ");
    // The folder ending in blanks holds no file, so the listing is one placeholder row,
    // "[NAMENLOS]" for a drawing mask and "[keine]" for any other mask.
    EXPECT_EQ(LB_DATEIENFILL(folder, QStringLiteral("*.dwg")).value(0).value(0),
              QStringLiteral("[NAMENLOS]"));
    EXPECT_EQ(LB_DATEIENFILL(folder, QStringLiteral("*.txt")).value(0).value(0), QStringLiteral("[keine]"));
    QFile(temp.filePath(QStringLiteral("A.DWG"))).open(QIODevice::WriteOnly);
    const QList<QVariantList> rows = LB_DATEIENFILL(temp.path() + QLatin1Char('/'), QStringLiteral("*.dwg"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().value(0), QStringLiteral("A.DWG"));
    // Each listed file gives a row of five columns, with the name first.
    EXPECT_EQ(rows.first().size(), 5);
    // A mask with "ß" finds the names that hold it, as the tables upper-case.
    QFile(temp.filePath(QStringLiteral("Straße 5.dwg"))).open(QIODevice::WriteOnly);
    EXPECT_EQ(LB_DATEIENFILL(temp.path() + QLatin1Char('/'), QStringLiteral("straße*.dwg")).value(0).value(0),
              QStringLiteral("Straße 5.dwg"));
}

TEST(CommonHelpers, MenuIdsByCommandAndSmallValues) {
    QMenu menu;
    QAction* open = menu.addAction(QStringLiteral("&Öffnen"));
    gui::setCommandName(open, QStringLiteral("DATEIOEFFNEN"));
    tessarin::fennick::SetMenuItemId(open, 26001);
    // The menu is searched by command name and gives back the id set on that action; an unknown
    // command gives 0.
    EXPECT_EQ(MENUGETID(&menu, QStringLiteral("DATEIOEFFNEN")), 26001u);
    EXPECT_EQ(MENUGETID(&menu, QStringLiteral("KEINBEFEHL")), 0u);

    QVariant variable = 1;
    // An invalid value leaves the variable as it is; a valid one replaces it.
    NOTNULL(variable, QVariant());
    EXPECT_EQ(variable, 1);
    NOTNULL(variable, QStringLiteral("x"));
    EXPECT_EQ(variable, QStringLiteral("x"));
    // Logging off: nothing happens.
    LOGGING(QStringLiteral("nichts"));
}

TEST(CommonHelpers, BeepsAndTheDrawingChooserGoThroughTheMessageService) {
    auto scripted = std::make_unique<gui::ScriptedMessageService>();
    auto* service = scripted.get();
    // From here on, beeps and choosers are recorded by the scripted service instead of reaching
    // the desktop, until install(nullptr) removes it.
    gui::MessageService::install(std::move(scripted));
    EXPECT_TRUE(INFOBEEP());
    EXPECT_TRUE(WARNINGBEEP());
    EXPECT_TRUE(ERRORBEEP());
    EXPECT_EQ(service->beeps(), (QList<win::BeepSound>{win::BeepSound::Information, win::BeepSound::Warning,
                                                       win::BeepSound::Error}));
    // The queued path is what the drawing chooser answers, so SUCHEDWG returns it unchanged.
    service->queueChoice(QStringLiteral("/srv/plan/a.dwg"));
    EXPECT_EQ(SUCHEDWG(nullptr), QStringLiteral("/srv/plan/a.dwg"));
    ASSERT_EQ(service->choosers().size(), 1);
    EXPECT_EQ(service->choosers().first().filter, QStringLiteral("AutoCAD-Zeichnungen (*.DWG)"));
    gui::MessageService::install(nullptr);
}

} // namespace
