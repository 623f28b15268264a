#pragma once
// What the project manager's tests share: the features' program folder
// (private registry, scripted message service), a project table with
// projects whose folders lie in the temporary folder, and project windows
// recorded instead of built, owned by the base's fake main window (`MainWindow`
// names the class, so that the shell's tests can give them the real one).
#include "base/project_window_seam.h"
#include "fake_main_window.h"
#include "feature_folder_test.h"
#include "tables/chk_projekt_db.h"
#include "tables/pm_db.h"
#include "win/upper_name.h"

#include <QDate>
#include <QDir>

#include <memory>
#include <vector>

namespace tessarin::projects::testing {

struct ProjectRow {
    QString name;
    long number = 0;
    QString drawings; // "" for a drawings folder that does not exist
    QString creator;
    QDate lastWrite;
    QString lastTime;
};

template <class MainWindow> class ProjectsWithMainWindowTest : public features::testing::PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        ASSERT_TRUE(tables::CHKPROJEKTDB());
        base::setProjectWindowMaker([this](QWidget*, const base::ProjectWindowRequest& request) {
            requests_ << request;
            auto* window = new QWidget;
            windows_.emplace_back(window);
            return window;
        });
        mainWindow_ = std::make_unique<MainWindow>();
    }
    void TearDown() override {
        mainWindow_.reset();
        windows_.clear();
        base::setProjectWindowMaker({});
        PublishedFolderTest::TearDown();
    }

    // A folder below the temporary folder, made, with a trailing separator.
    QString makeFolder(const QString& relative) const {
        QDir().mkpath(path(relative));
        return path(relative) + QLatin1Char('/');
    }

    void addProject(const ProjectRow& row) {
        tables::PM_DB table;
        ASSERT_TRUE(table.Used());
        ASSERT_TRUE(table.Append());
        EXPECT_TRUE(table.FieldPut("NAME", row.name));
        EXPECT_TRUE(table.FieldPut("P_NR", static_cast<qlonglong>(row.number)));
        EXPECT_TRUE(table.FieldPut("Z_PFAD", row.drawings.isEmpty() ? path(QStringLiteral("fehlt/CAD/"))
                                                                    : row.drawings));
        EXPECT_TRUE(table.FieldPut("ERZEUGER", row.creator));
        EXPECT_TRUE(table.FieldPut("LASTWRITE", row.lastWrite));
        EXPECT_TRUE(table.FieldPut("LASTTIME", row.lastTime));
        ASSERT_TRUE(table.SaveRecord());
    }
    void setFolderField(const QString& project, const QString& field, const QString& folder) {
        tables::PM_DB table;
        ASSERT_TRUE(table.SetOrder(QStringLiteral("PROJEKTE")));
        ASSERT_TRUE(table.Seek(win::upperName(project)));
        ASSERT_TRUE(table.RLock(table.RecNo()));
        EXPECT_TRUE(table.FieldPut(field, folder));
        ASSERT_TRUE(table.Commit());
        table.Unlock(table.RecNo());
    }
    QStringList projectNames() const {
        tables::PM_DB table;
        QStringList names;
        table.SetOrder(QStringLiteral("PROJEKTE"));
        for (table.GoTop(); !table.Eof(); table.Skip()) {
            names << table.FieldGetTrim("NAME").toString();
        }
        return names;
    }

    std::unique_ptr<MainWindow> mainWindow_;
    QList<base::ProjectWindowRequest> requests_;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

class ProjectsTest : public ProjectsWithMainWindowTest<base::testing::FakeMainWindow> {};

} // namespace tessarin::projects::testing
