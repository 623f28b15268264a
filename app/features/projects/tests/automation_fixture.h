#pragma once
// What the tests of the project window's automation members share: a
// program folder whose current profile's catalogue weighs two codes, the
// project's attribute-data folder "Plan/SACHDAT", and the program's log in
// the test's folder with its lines read back; and for the tests from another
// process, the active project "Plan" of a main window that the application
// object serves on the bus.
#include "base/init_globals.h"
#include "catalogue_fixture.h"
#include "projects/project_classes.h"
#include "shell/jop2000.h"
#include "shell/my_shell_window.h"
#include "support/test_process.h"
#include "utility/log_file.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace tessarin::projects::testing {

class AutomationMembersTest : public catalogue::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        makeProfiles({{1, "Standard", "DODIRID"}});
        makeTable(QStringLiteral("DODIRID.DBF"),
                  {{"CODE_NR", "C", 5, 0}, {"WERT1", "N", 8, 2}, {"WERT2", "N", 8, 2}, {"WERT3", "N", 8, 2}},
                  {{"01000", 1.5, 2.5, 3.5}, {"02000", 4.0, 5.0, 6.0}});
        QDir(dir.path()).mkpath(QStringLiteral("Plan/SACHDAT"));
        base::programState().computerName = QStringLiteral("PC");
        base::programState().log = std::make_unique<utility::LogFile>(path(QStringLiteral("PC.LOG")));
    }
    void TearDown() override {
        base::programState().log.reset();
        base::programState().computerName.clear();
        CatalogueTest::TearDown();
    }

    // The texts of the log lines written since the last call.
    QStringList newLogLines() {
        base::programState().log.reset();
        QFile file(path(QStringLiteral("PC.LOG")));
        QStringList texts;
        if (file.open(QIODevice::ReadOnly)) {
            const QStringList lines = QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'));
            for (qsizetype i = logLinesSeen_; i < lines.size(); ++i) {
                if (!lines.at(i).isEmpty()) {
                    texts << QString(lines.at(i)).remove(QLatin1Char('\r')).section(QLatin1Char('\t'), 3);
                }
            }
            logLinesSeen_ = lines.size() - 1;
        }
        base::programState().log = std::make_unique<utility::LogFile>(path(QStringLiteral("PC.LOG")), true);
        return texts;
    }

private:
    qsizetype logLinesSeen_ = 0;
};

class ActiveProjectTest : public AutomationMembersTest {
protected:
    void SetUp() override {
        AutomationMembersTest::SetUp();
        registerProjectClasses();
        projectWindow_ = new QWidget(&mainWindow_);
        projectWindow_->setWindowTitle(QStringLiteral("Plan"));
        projectWindow_->setProperty("S_PFAD", path(QStringLiteral("Plan/SACHDAT/")));
        mainWindow_.REGISTERPROJECT(projectWindow_);
        mainWindow_.setACTIVEDOCUMENTNAME(QStringLiteral("Plan"));
        application_.INIT();
        application_.setMainWindow(&mainWindow_);
    }
    void TearDown() override {
        application_.shutDownComponent();
        AutomationMembersTest::TearDown();
    }

    MYSHELLWINDOW mainWindow_;
    QWidget* projectWindow_ = nullptr;
    JOP2000 application_{{{},
                          tessarin::testing::binPath(QStringLiteral("tessarin")),
                          QUuid::createUuid().toString(QUuid::WithBraces).toUpper()}};
};

} // namespace tessarin::projects::testing
