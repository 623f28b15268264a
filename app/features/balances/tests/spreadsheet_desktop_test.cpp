// Whether the desktop has a program for workbooks, asked once and asked again
// as soon as a program is associated or its association is removed.
#include "balances/spreadsheet_desktop.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

using namespace tessarin::balances;

namespace {

// A home desktop of its own: the user's lists and desktop entries in a
// temporary folder. The machine's own stay, as the MIME database lives there.
class PrivateDesktop {
public:
    PrivateDesktop() {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name))
                                                                      : std::nullopt);
            QDir(root_.path()).mkpath(QString::fromLatin1(name));
            qputenv(name, QFile::encodeName(root_.filePath(QString::fromLatin1(name))));
        }
        QDir(dataHome()).mkpath(QStringLiteral("applications"));
    }
    ~PrivateDesktop() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name, *value);
            else
                qunsetenv(name);
        }
    }

    void associateWorkbooks() {
        writeFile(dataHome() + QStringLiteral("/applications/tabelle.desktop"),
                  "[Desktop Entry]\nType=Application\nName=Tabelle\nExec=true %f\n"
                  "MimeType=application/vnd.openxmlformats-officedocument.spreadsheetml.sheet;\n");
        writeFile(root_.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")),
                  "[Default Applications]\n"
                  "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet=tabelle.desktop\n");
    }
    void removeTheProgram() {
        QFile::remove(dataHome() + QStringLiteral("/applications/tabelle.desktop"));
        QFile::remove(root_.filePath(QStringLiteral("XDG_CONFIG_HOME/mimeapps.list")));
    }

private:
    QString dataHome() const { return root_.filePath(QStringLiteral("XDG_DATA_HOME")); }
    static void writeFile(const QString& path, const char* text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }

    QTemporaryDir root_;
    std::vector<std::pair<const char*, std::optional<QByteArray>>> saved_;
};

} // namespace

TEST(SpreadsheetDesktopTest, TheKeptAnswerFollowsAProgramAssociatedAndRemoved) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        GTEST_SKIP() << "xdg-mime is not installed";
    }
    PrivateDesktop desktop;
    const bool machineAnswer = desktopHasSpreadsheetProgram();
    EXPECT_EQ(desktopHasSpreadsheetProgramCached(), machineAnswer);
    EXPECT_EQ(desktopHasSpreadsheetProgramCached(), machineAnswer);

    desktop.associateWorkbooks();
    EXPECT_TRUE(desktopHasSpreadsheetProgram());
    EXPECT_TRUE(desktopHasSpreadsheetProgramCached());
    EXPECT_TRUE(desktopHasSpreadsheetProgramCached());

    desktop.removeTheProgram();
    EXPECT_EQ(desktopHasSpreadsheetProgramCached(), machineAnswer);
}
