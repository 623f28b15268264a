// The designation explorer: the tree it builds from a catalogue, over the
// installed standard catalogue with the model tester, shown and hidden by
// the CAD-side module through the real "VKRX" service, and the drawing
// command that reaches the stand-in CAD program.
#include "base/init_globals.h"
#include "cad_fixture.h"
#include "catalogue/db_festsetz.h"
#include "dde/vkrx_dde_server.h"
#include "editor/styles/designation_icons.h"
#include "editor/styles/designation_tree.h"
#include "editor/styles/drawing_command.h"
#include "editor/styles/wexplfstop.h"
#include "fennick/named_globals.h"
#include "private_session_bus.h"
#include "support/test_process.h"
#include "testing/widget_assertions.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace tessarin::editor {

using tessarin::cadlink::test::CadFixture;
using tessarin::cadlink::test::PrivateSessionBus;

namespace {

const auto* bus = ::testing::AddGlobalTestEnvironment(new PrivateSessionBus);

// The tree as text: each item's key and image, its children in braces.
QString outline(const QAbstractItemModel& model, const QModelIndex& parent = QModelIndex()) {
    QStringList items;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex item = model.index(row, 0, parent);
        const QList<QIcon> images = designationImageList();
        const QString key = item.data(DesignationKeyRole).toString();
        QString text = key == designationRootKey ? QStringLiteral("root") : key;
        if (key != designationRootKey)
            text += QStringLiteral("[%1]").arg(designationImage(key));
        if (model.rowCount(item) > 0)
            text += u'{' + outline(model, item) + u'}';
        items << text;
    }
    return items.join(u' ');
}

QList<DesignationRecord> records(const QStringList& codes) {
    QList<DesignationRecord> list;
    for (const QString& code : codes)
        list.append({code, QStringLiteral("Name ") + code, 1});
    return list;
}

QModelIndex findKey(const QAbstractItemModel& model, const QString& key) {
    const QModelIndexList found =
        model.match(model.index(0, 0), DesignationKeyRole, key, 1, Qt::MatchExactly | Qt::MatchRecursive);
    return found.value(0);
}

// The main window as far as the explorer uses it.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void EXTRASOBJEKTVERWALTUNG() { ++editorsOpened; }
    int editorsOpened = 0;
};

} // namespace

TEST(DesignationTree, RecordsGoUnderTheLatestHeadingAboveThem) {
    const struct {
        QStringList codes;
        QString tree;
    } cases[] = {
        {{}, "root"},
        {{"01000", "01100", "01101", "01200", "01201", "02000", "02001"},
         "root{01000[2]{01100[2]{01101[2]} 01200[2]{01201[2]}} 02000[3]{02001[3]}}"},
        // The code order decides, not the digits.
        {{"01000", "01100", "02101"}, "root{01000[2]{01100[2]{02101[3]}}}"},
        {{"01100", "01101", "02000", "02001"}, "root{01100[2]{01101[2]} 02000[3]{02001[3]}}"},
        {{"00000", "15000", "16000", "99000", "AB000"},
         "root{00000[1] 15000[16] 16000[17] 99000[17] AB000[1]}"},
    };
    for (const auto& c : cases) {
        tessarin::fennick::ItemTreeModel model;
        model.appendColumn(QString());
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QModelIndex root = fillDesignationTree(model, records(c.codes));
        EXPECT_EQ(outline(model), c.tree) << c.codes.join(' ').toStdString();
        EXPECT_EQ(root.data().toString(), "Festsetzungen");
        EXPECT_TRUE(root.data(Qt::FontRole).value<QFont>().bold());
    }
}

TEST(DesignationTree, IconsAndDrawingCommands) {
    EXPECT_EQ(designationImageList().size(), 17);
    for (const QIcon& icon : designationImageList())
        EXPECT_FALSE(icon.pixmap(16, 16).isNull());
    EXPECT_FALSE(designationIconClass("ICOFS1").isNull());
    EXPECT_TRUE(designationIconClass("ICOPLANZV16").isNull());

    const struct {
        int topology;
        QString code;
        std::optional<QString> command;
    } cases[] = {
        {1, "01101", "vk-fläche 01101 "}, {2, "03104", "vk-markierung 03104 "},
        {3, "02001", "vk-punkt 02001 "},  {0, "01100", std::nullopt},     // a heading is not drawn
        {7, "01101", std::nullopt},       {1, "01 _erase", std::nullopt}, // a blank would end the input
        {1, "(alert)", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(drawingCommand(c.topology, c.code), c.command) << c.code.toStdString();
}

namespace {

// The installed program folder, current, with its globals; the stand-in CAD
// program registered, its journal read by the fixture.
class InstalledExplorer : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder()));
        // The program's first start, by the program's own installation.
        const tessarin::testing::ProgramRun installed = tessarin::testing::runProgram(
            QStringLiteral("installation_writer"), {programFolder(), cad.path("bin")});
        ASSERT_EQ(installed.exitCode, 0) << installed.err.toStdString();
        // The program folder is this one, not the CAD fixture's.
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), programFolder());
        tessarin::base::INITGLOBALS();
        tessarin::editor::installDesignationExplorerMaker();
        previous_ = QDir::currentPath();
        QDir::setCurrent(programFolder());
    }
    void TearDown() override {
        QDir::setCurrent(previous_);
        tessarin::base::releaseProgramState();
        qunsetenv("TESSARIN_HOME");
    }
    QString programFolder() const { return cad.path("plan/VUV/"); }

    // The CAD-side module's script, played by the stand-in while this
    // program serves; the answers it got.
    QStringList play(const QStringList& steps) {
        const QString script = cad.path("module.txt");
        QFile file(script);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(steps.join(u'\n').toUtf8());
        file.close();
        cad.clearJournal();
        const tessarin::testing::ProgramRun player =
            tessarin::testing::runServing(tessarin::cadlink::test::standInProgram(), {"--play", script});
        EXPECT_NE(player.exitCode, -1) << "the script player did not end: " << player.err.toStdString();
        QStringList answers;
        for (const QString& line : cad.journal("PLAY "))
            answers << line.section(" -> ", 1);
        return answers;
    }

    CadFixture cad{QStringLiteral("15")};
    QString previous_;
};

} // namespace

TEST_F(InstalledExplorer, TreeOfTheStandardCatalogue) {
    tessarin::catalogue::dbFestsetz catalogue;
    ASSERT_TRUE(catalogue.Used());
    WEXPLFSTOP explorer(nullptr, &catalogue, nullptr);
    QAbstractItemModelTester tester(explorer.TreeModel(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);

    // A request that moves the shared catalogue waits until the fill is done.
    bool moved = false;
    QMetaObject::invokeMethod(
        &catalogue,
        [&] {
            catalogue.GoBottom();
            moved = true;
        },
        Qt::QueuedConnection);
    explorer.INITDATA();
    EXPECT_FALSE(moved) << "no events run while the tree is filled";
    EXPECT_FALSE(explorer.isVisible());
    EXPECT_FALSE(explorer.VISIBLE());
    EXPECT_EQ(explorer.windowTitle(), "Kardune Tessarin Festsetzungen");
    EXPECT_EQ(explorer.geometry(), QRect(10, 10, 300, 500));

    // Every designation of the delivered catalogue, each chapter under the root.
    // The source holds one line per designation besides blank lines and
    // comments.
    QFile source(QStringLiteral(TESSARIN_SOURCE_DIR "/data/install/catalogue/VKRX.txt"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QStringList lines = QString::fromUtf8(source.readAll()).split(u'\n');
    lines.removeIf(
        [](const QString& line) { return line.trimmed().isEmpty() || line.trimmed().startsWith(u'#'); });
    const QAbstractItemModel& model = *explorer.TreeModel();
    const QModelIndex root = model.index(0, 0);
    EXPECT_TRUE(explorer.TreeView()->isExpanded(root));
    EXPECT_EQ(model.rowCount(root), 15);
    EXPECT_EQ(model.match(root, DesignationKeyRole, "*", -1, Qt::MatchWildcard | Qt::MatchRecursive).size(),
              lines.size() + 1);
    const QModelIndex baulinie = findKey(model, "03004");
    EXPECT_EQ(baulinie.parent(), findKey(model, "03000"));
    EXPECT_EQ(baulinie.data().toString(), "03004 Baulinie");
    EXPECT_EQ(findKey(model, "01100").parent(), findKey(model, "01000"));
    EXPECT_EQ(catalogue.FieldGetTrim("CODE_NR").toString(), "01000") << "left on the first record";
    QCoreApplication::processEvents();
    EXPECT_TRUE(moved);

    // "&Zeichnen" follows the selection: never on the root, a chapter or a heading.
    const struct {
        QString key;
        bool drawable;
    } selections[] = {
        {"01000", false}, {"03004", true}, {"VKRXROOT", false}, {"01100", false}, {"02001", true}};
    QAction* draw = explorer.drawAction();
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->text(), "&Zeichnen");
    for (const auto& selection : selections) {
        explorer.TreeView()->setCurrentIndex(findKey(model, selection.key));
        EXPECT_EQ(explorer.currentItem(), selection.key);
        EXPECT_EQ(draw->isEnabled(), selection.drawable) << selection.key.toStdString();
    }
    explorer.show();
    explorer.TreeView()->setCurrentIndex(findKey(model, "03004"));
    QCoreApplication::processEvents();
    tessarin::testing::saveScreenshot(explorer, QStringLiteral("festsetzungen_explorer"));
    QStringList entries;
    for (QAction* action : explorer.contextMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries, (QStringList{"&Ausblenden", "-", "&Zeichnen", "-", "&Objektverwaltung..."}));
}

TEST_F(InstalledExplorer, ShownHiddenAndAskedByTheCadSideModule) {
    MainWindow owner;
    auto& server = *new dde::VKRX_DDESERVER(QStringLiteral("VKRX"), &owner);
    ASSERT_TRUE(server.isRegistered());
    server.INITTOPICS();
    ASSERT_NE(server.explorer(), nullptr);
    EXPECT_EQ(server.explorer()->TreeModel()->rowCount(server.explorer()->TreeModel()->index(0, 0)), 15);

    EXPECT_EQ(play({"request VKRX FESTSETZUNG POPUPVISIBLE", "execute VKRX FESTSETZUNG SHOWPOPUP",
                    "request VKRX FESTSETZUNG POPUPVISIBLE", "execute VKRX FESTSETZUNG HIDEPOPUP",
                    "request VKRX FESTSETZUNG POPUPVISIBLE", "execute VKRX FESTSETZUNG SHOWPOPUP",
                    "request VKRX FESTSETZUNG POPUPVISIBLE"}),
              (QStringList{"\"0\"", "OK", "\"1\"", "OK", "\"0\"", "OK", "\"1\""}));
    QPointer<WEXPLFSTOP> first = qobject_cast<WEXPLFSTOP*>(server.explorer());
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(first->windowFlags() & Qt::WindowStaysOnTopHint);

    // The context menu's commands reach the explorer by name.
    const QList<QAction*> entries = first->contextMenu()->actions();
    entries.last()->trigger(); // "&Objektverwaltung..."
    EXPECT_EQ(owner.editorsOpened, 1);
    entries.first()->trigger(); // "&Ausblenden"
    EXPECT_FALSE(first->isVisible());
    EXPECT_FALSE(first->VISIBLE());
    first->SHOW();

    // The user closes it: it is gone for the service, and the next
    // "SHOWPOPUP" makes a new one, filled afresh.
    first->close();
    EXPECT_EQ(server.explorer(), nullptr);
    EXPECT_EQ(play({"request VKRX FESTSETZUNG POPUPVISIBLE", "execute VKRX FESTSETZUNG SHOWPOPUP",
                    "request VKRX FESTSETZUNG POPUPVISIBLE"}),
              (QStringList{"\"0\"", "OK", "\"1\""}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(server.explorer(), nullptr);
    EXPECT_EQ(server.explorer()->TreeModel()->rowCount(server.explorer()->TreeModel()->index(0, 0)), 15);

    // A new catalogue after the profile changed fills the tree anew.
    server.UPDATESERVER();
    EXPECT_EQ(server.explorer()->catalogue(), server.catalogue());
    EXPECT_EQ(server.explorer()->TreeModel()->rowCount(server.explorer()->TreeModel()->index(0, 0)), 15);
    server.DESTROY();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(InstalledExplorer, DrawingReachesTheCadProgramAndHeadingsSendNothing) {
    cad.attach();
    tessarin::catalogue::dbFestsetz catalogue;
    WEXPLFSTOP explorer(nullptr, &catalogue, nullptr);
    const QAbstractItemModel& model = *explorer.TreeModel();
    cad.clearJournal();

    // Double clicks on the root, a chapter and a group heading send nothing.
    for (const char* key : {"VKRXROOT", "03000", "01100"})
        explorer.TREEVIEWMOUSEBUTTONDOUBLECLICK(findKey(model, key));
    explorer.TREEVIEWMOUSEBUTTONDOUBLECLICK(findKey(model, "03004"));
    explorer.TreeView()->setCurrentIndex(findKey(model, "02001"));
    explorer.drawAction()->trigger();
    EXPECT_EQ(cad.commandsRun(2),
              (QStringList{"COMMAND \"vk-markierung 03004 \"", "COMMAND \"vk-punkt 02001 \""}));
    EXPECT_EQ(catalogue.FieldGetTrim("CODE_NR").toString(), "02001") << "left on the designation drawn";
}

} // namespace tessarin::editor

#include "designation_explorer_test.moc"
