#pragma once
// What the project manager's tests share: a temporary installation with a
// real project table (the features' program folder), projects whose folders
// lie in the temporary folder, the program's log file, and the base's fake
// main window that the windows under test belong to, with the command the
// information page sends (`MainWindow` names the class, so that the shell's
// tests can give them the real one).
#include "base/init_globals.h"
#include "fake_main_window.h"
#include "feature_folder_test.h"
#include "tables/chk_projekt_db.h"
#include "tables/pm_db.h"
#include "utility/log_file.h"

#include <QDesktopServices>
#include <QFile>
#include <QMap>
#include <functional>
#include <memory>

namespace tessarin::projects::testing {

// Receives what would have gone to the desktop's "open", and lets a test
// look at the program's state at that moment.
class OpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
    std::function<void()> whenOpened;
public slots:
    void open(const QUrl& url) {
        opened << url;
        if (whenOpened) {
            whenOpened();
        }
    }
};

inline const QStringList& folderFields() {
    static const QStringList fields{QStringLiteral("Z_PFAD"), QStringLiteral("R_PFAD"),
                                    QStringLiteral("S_PFAD"), QStringLiteral("T_PFAD"),
                                    QStringLiteral("K_PFAD"), QStringLiteral("M_PFAD")};
    return fields;
}

template <class MainWindow> class ProjectWithMainWindowTest : public features::testing::PublishedFolderTest {
protected:
    void SetUp() override {
        PublishedFolderTest::SetUp();
        ASSERT_TRUE(tables::CHKPROJEKTDB());
        base::programState().log = std::make_unique<utility::LogFile>(path(QStringLiteral("test.log")));
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder_, "open");
    }
    void TearDown() override {
        window_.reset();
        base::programState().log.reset();
        PublishedFolderTest::TearDown();
    }

    // A project whose six folders are "<folder>/<field>/" below the temporary
    // folder (<folder> is the name unless given: the folders of a name as
    // long as the table holds would not fit their fields), created on disk;
    // answers its record number.
    long addProject(const QString& name, const QString& info = QString(),
                    const QString& folderName = QString()) {
        tables::PM_DB table;
        EXPECT_TRUE(table.Used());
        EXPECT_TRUE(table.Append());
        EXPECT_TRUE(table.FieldPut("NAME", name));
        EXPECT_TRUE(table.FieldPut("INFO", info));
        for (const QString& field : folderFields()) {
            const QString folder = projectFolder(folderName.isNull() ? name : folderName, field);
            QDir().mkpath(folder);
            EXPECT_TRUE(table.FieldPut(field, folder));
        }
        EXPECT_TRUE(table.SaveRecord());
        return table.RecNo();
    }
    QString projectFolder(const QString& name, const QString& field) const {
        return path(name + u'/' + field) + u'/';
    }
    QString storedField(long recno, const QString& field) const {
        tables::PM_DB table;
        table.GoTo(recno);
        return table.FieldGetTrim(field).toString();
    }
    void writeFile(const QString& filePath, const QByteArray& bytes = "x") const {
        QFile file(filePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The lines the program logged, without date, time and computer.
    QStringList logLines() const {
        QFile file(path(QStringLiteral("test.log")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        QStringList lines;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> parts = line.trimmed().split('\t');
            if (parts.size() >= 4) {
                lines << QString::fromLatin1(parts.mid(3).join('\t'));
            }
        }
        return lines;
    }
    MainWindow& mainWindow() {
        if (!window_) {
            window_ = std::make_unique<MainWindow>();
        }
        return *window_;
    }

    OpenRecorder recorder_;
    std::unique_ptr<MainWindow> window_;
};

// The base's fake main window with the main window's command that the
// information page sends when it closes its project.
class ProjectMainWindow : public base::testing::FakeMainWindow {
    Q_OBJECT
public:
    // Closes the window of the active project.
    Q_INVOKABLE void CLOSEPROJEKT() {
        const QList<QWidget*> open = projects;
        for (QWidget* window : open) {
            if (window->windowTitle().compare(activeProject, Qt::CaseInsensitive) == 0) {
                window->close();
                return;
            }
        }
    }
};

class ProjectTest : public ProjectWithMainWindowTest<ProjectMainWindow> {};

} // namespace tessarin::projects::testing
