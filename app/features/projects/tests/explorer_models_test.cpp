// The explorer's item models over a fixture project table: which projects
// the tree and the projects list show (drawings folder missing here and on
// another computer), what a node is, the folder lists with their masks from
// the registry, and the sort markers of the column captions.
#include "explorer_test_support.h"
#include "fennick/registry_functions.h"
#include "projects/project_list_model.h"
#include "projects/project_tree_model.h"

#include <QAbstractItemModelTester>
#include <QFile>

namespace tessarin::projects {
namespace {

using testing::ProjectRow;

// Each test starts from five projects. Three have drawings folders that exist. One has a missing
// folder and was created on this computer. One has a missing folder and was created on another
// computer. The tree is filled from records read in the PROJEKTE order.
class ExplorerModelsTest : public testing::ProjectsTest {
protected:
    void SetUp() override {
        ProjectsTest::SetUp();
        // The tree compares this name with each project's creator to decide how to treat a project
        // whose drawings folder is missing.
        const QString here = QStringLiteral("dieser-rechner");
        addProject({QStringLiteral("Nordstadt"), 1, makeFolder(QStringLiteral("Nordstadt/CAD")), here,
                    QDate(2024, 3, 5), QStringLiteral("10:20:30")});
        // An empty drawings value makes addProject store a path below "fehlt/CAD/", which is never
        // created. "Weg" is therefore created here but unreachable.
        addProject({QStringLiteral("Weg"), 2, QString(), here, {}, {}});
        // This project has the same missing folder, but it was created elsewhere. The tree leaves
        // it out entirely, so projectIndex(3) is invalid.
        addProject({QStringLiteral("Fremd"), 3, QString(), QStringLiteral("anderer-rechner"), {}, {}});
        // Projects named like folders are projects all the same.
        addProject({QStringLiteral("Raster"), 4, makeFolder(QStringLiteral("Raster/CAD")), here,
                    QDate(2023, 1, 2), QStringLiteral("08:00:00")});
        addProject({QStringLiteral("Daten"), 5, makeFolder(QStringLiteral("Daten/CAD")), here,
                    QDate(2025, 7, 1), QStringLiteral("12:00:00")});
        // This is a fresh table object used only to read the records once. The tree and every list
        // test work on the copy kept in records_.
        tables::PM_DB table;
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        records_ = readProjectRecords(table);
        // The tree keeps both the records and this computer's name. Reachability and hiding are
        // both decided from them.
        tree_.setProjects(records_, here);
    }

    // This collects the column-0 display texts of every child row under parent, in row order.
    QStringList childTexts(const QModelIndex& parent) const {
        QStringList texts;
        for (int row = 0; row < tree_.rowCount(parent); ++row) {
            texts << tree_.index(row, 0, parent).data().toString();
        }
        return texts;
    }
    // This collects one column's display texts over all of the list's top-level rows.
    QStringList column(const ProjectListModel& list, int column) const {
        QStringList texts;
        for (int row = 0; row < list.rowCount(); ++row) {
            texts << list.index(row, column).data().toString();
        }
        return texts;
    }
    // This reads every horizontal caption as shown, including any sort marker appended to it.
    QStringList captions(const ProjectListModel& list) const {
        QStringList texts;
        for (int section = 0; section < list.columnCount(); ++section) {
            texts << list.headerData(section, Qt::Horizontal).toString();
        }
        return texts;
    }

    // These are the records read in SetUp. The tree test and the list tests share them.
    QList<ProjectRecord> records_;
    ProjectTreeModel tree_;
};

// The tree holds one root row. Its children are the reachable projects plus those missing here, in
// name order; a project missing elsewhere is absent.
TEST_F(ExplorerModelsTest, TreeShowsProjectsInNameOrderAndLeavesOutThoseMissingElsewhere) {
    // The tester checks the model's index and row invariants throughout the test and aborts on the
    // first violation.
    QAbstractItemModelTester tester(&tree_, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(tree_.rowCount(), 1);
    const QModelIndex root = tree_.rootIndex();
    EXPECT_EQ(root.data().toString(), QStringLiteral("Kardune Tessarin-Projekte"));
    EXPECT_TRUE(root.data(Qt::FontRole).value<QFont>().bold());
    // "Fremd" is missing from this list, while "Weg" is present even though its folder does not
    // exist.
    EXPECT_EQ(childTexts(root), QStringList({"Daten", "Nordstadt", "Raster", "Weg"}));

    // projectIndex looks a project up by its number, and 2 is "Weg".
    const QModelIndex missingHere = tree_.projectIndex(2);
    ASSERT_TRUE(missingHere.isValid());
    EXPECT_FALSE(missingHere.data(ProjectTreeModel::ReachableRole).toBool());
    EXPECT_TRUE(
        missingHere.data(Qt::ToolTipRole).toString().contains(QStringLiteral("existiert nicht mehr")));
    EXPECT_TRUE(tree_.projectIndex(1).data(ProjectTreeModel::ReachableRole).toBool());
    EXPECT_FALSE(tree_.projectIndex(3).isValid());
}

// The project "Raster" shares its caption with a folder node beneath it. kindOf must therefore
// tell the two apart without reading the caption.
TEST_F(ExplorerModelsTest, NodesAreKnownByWhatTheyAreNotByTheirCaption) {
    const QModelIndex rasterProject = tree_.projectIndex(4);
    EXPECT_EQ(ProjectTreeModel::kindOf(rasterProject), ProjectTreeModel::NodeKind::Project);
    EXPECT_EQ(ProjectTreeModel::kindOf(tree_.projectIndex(5)), ProjectTreeModel::NodeKind::Project);
    // Every project has six folder children in this fixed order. Row 1 carries the same text as
    // the "Raster" project.
    EXPECT_EQ(childTexts(rasterProject),
              QStringList({"Zeichnungen", "Raster", "Texte", "Tabellen", "Sachdaten", "Multimedia"}));
    const QModelIndex rasterFolder = tree_.index(1, 0, rasterProject);
    EXPECT_EQ(ProjectTreeModel::kindOf(rasterFolder), ProjectTreeModel::NodeKind::Folder);
    // The folder role holds the ProjectFolder value as an int, so it is compared through
    // static_cast.
    EXPECT_EQ(rasterFolder.data(ProjectTreeModel::FolderRole).toInt(),
              static_cast<int>(ProjectFolder::Raster));
    EXPECT_EQ(rasterFolder.data(ProjectTreeModel::ProjectNameRole).toString(), QStringLiteral("Raster"));
    // projectOf walks up from a folder node to the project that owns it, here number 4.
    EXPECT_EQ(tree_.projectOf(rasterFolder)->number, 4);
    EXPECT_EQ(ProjectTreeModel::kindOf(tree_.rootIndex()), ProjectTreeModel::NodeKind::Root);
    // The root belongs to no project, so projectOf returns nullptr for it.
    EXPECT_EQ(tree_.projectOf(tree_.rootIndex()), nullptr);
}

// The list drops both projects with missing drawings folders. "Weg" is dropped as well, even
// though the tree shows it.
TEST_F(ExplorerModelsTest, ProjectsListShowsOnlyReachableProjectsWithTheirLastChange) {
    ProjectListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.showProjects(records_);
    EXPECT_EQ(list.content(), ProjectListModel::Content::Projects);
    EXPECT_EQ(column(list, ProjectListModel::Name), QStringList({"Daten", "Nordstadt", "Raster"}));
    // Dates are shown as dd.MM.yyyy, so QDate(2025, 7, 1) becomes "01.07.2025".
    EXPECT_EQ(column(list, ProjectListModel::Datum), QStringList({"01.07.2025", "05.03.2024", "02.01.2023"}));
    EXPECT_EQ(column(list, ProjectListModel::Uhrzeit), QStringList({"12:00:00", "10:20:30", "08:00:00"}));
    // showNothing empties the list and leaves it with zero rows.
    list.showNothing();
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ExplorerModelsTest, FolderListsUseTheDrawingMaskOrThePagesFileType) {
    // makeFolder returns the path with a trailing separator, so file names can be appended
    // directly.
    const QString folder = makeFolder(QStringLiteral("Nordstadt/TEXTE"));
    // Each file holds five bytes. The two drawing files differ in the case of their extension.
    for (const char* name : {"b.DWG", "a.dwg", "brief.doc", "plan.txt"}) {
        QFile file(folder + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("12345");
    }
    // The registry stores one file-type value per page caption under this key, in the current
    // user's hive.
    const QString fileTypes = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projektmanager\\Dateityp");
    ASSERT_TRUE(
        fennick::RegistryWrite(fennick::CU, fileTypes, QStringLiteral("Texte"), QStringLiteral("*.doc")));
    // The drawings page's own file type does not change the drawings list.
    ASSERT_TRUE(fennick::RegistryWrite(fennick::CU, fileTypes, QStringLiteral("Zeichnungen"),
                                       QStringLiteral("*.DXF")));

    // The drawings case lists a.dwg before b.DWG, which shows that matching and order both ignore
    // case. It also ignores the stored "*.DXF".
    const struct {
        ProjectFolder folder;
        QStringList names;
    } cases[] = {
        {ProjectFolder::Zeichnungen, {"a.dwg", "b.DWG"}},
        {ProjectFolder::Texte, {"brief.doc"}},
        {ProjectFolder::Tabellen, {}}, // no file type chosen yet: nothing
    };
    ProjectListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    for (const auto& c : cases) {
        SCOPED_TRACE(folderCaption(c.folder).toStdString());
        // folderMask maps a folder kind to its mask: the fixed drawing mask, or the registry value
        // for the page's caption.
        list.showFolder(folder, folderMask(c.folder), QIcon());
        EXPECT_EQ(list.content(), ProjectListModel::Content::Files);
        EXPECT_EQ(column(list, ProjectListModel::Name), c.names);
    }
    list.showFolder(folder, QStringLiteral("*.doc"), QIcon());
    // The size column shows the byte count, "5" for the five bytes written.
    EXPECT_EQ(column(list, ProjectListModel::Groesse), QStringList({"5"}));
    // A folder that does not exist yields zero rows rather than a failure.
    list.showFolder(path(QStringLiteral("gibtsnicht")), QStringLiteral("*.doc"), QIcon());
    EXPECT_EQ(list.rowCount(), 0);
}

TEST_F(ExplorerModelsTest, ColumnClicksAlternateTheDirectionAndMarkTheCaption) {
    ProjectListModel list;
    QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    list.showProjects(records_);
    // The list has five columns, and the last one has an empty caption.
    EXPECT_EQ(captions(list), QStringList({"Name", "Größe", "Geändert am", "Geändert um", ""}));

    // The first click on a column sorts it ascending and appends " >". The next click on the same
    // column reverses the order and shows " <". Moving to another column starts again at ascending
    // and removes the marker from the previous caption.
    const struct {
        int column;
        QStringList captions;
        QStringList names;
    } clicks[] = {
        {ProjectListModel::Name,
         {"Name >", "Größe", "Geändert am", "Geändert um", ""},
         {"Daten", "Nordstadt", "Raster"}},
        {ProjectListModel::Name,
         {"Name <", "Größe", "Geändert am", "Geändert um", ""},
         {"Raster", "Nordstadt", "Daten"}},
        {ProjectListModel::Datum,
         {"Name", "Größe", "Geändert am >", "Geändert um", ""},
         {"Raster", "Nordstadt", "Daten"}},
        {ProjectListModel::Datum,
         {"Name", "Größe", "Geändert am <", "Geändert um", ""},
         {"Daten", "Nordstadt", "Raster"}},
    };
    for (const auto& click : clicks) {
        list.sortByColumn(click.column);
        EXPECT_EQ(captions(list), click.captions);
        EXPECT_EQ(column(list, ProjectListModel::Name), click.names);
    }
    // A new filling takes the marker away.
    list.showNothing();
    // Refilling the list clears both the marker and the remembered column.
    EXPECT_EQ(captions(list).first(), QStringLiteral("Name"));
}

} // namespace
} // namespace tessarin::projects
