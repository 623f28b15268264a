#pragma once
// What the tests of the project window's automation members share: a
// program folder whose current profile's catalogue weighs two codes, the
// project's attribute-data folder "Plan/SACHDAT", and the program's log in
// the test's folder with its lines read back.
#include "base/init_globals.h"
#include "catalogue_fixture.h"
#include "core/cp1252.h"
#include "projects/project_classes.h"
#include "utility/log_file.h"

#include <QDir>
#include <QFile>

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
            // The log is written in Windows-1252, as every file of the system.
            const QStringList lines =
                QString::fromStdString(fromCp1252(file.readAll().toStdString())).split(QLatin1Char('\n'));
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

} // namespace tessarin::projects::testing
