// Whether the desktop has a program for workbooks, asked once beside the
// event loop and asked again as soon as a program is associated or its
// association is removed; a question that the desktop leaves unanswered
// counts as no program.
#include "balances/spreadsheet_desktop.h"
#include "core/clock.h"
#include "support/fixed_clock.h"
#include "support/hanging_query.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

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

// The desktop's answer, and whether it came at once (a kept one) rather
// than from the event loop.
struct Asked {
    bool programAssociated = false;
    bool atOnce = false;
};

Asked askTheDesktop() {
    QObject asker;
    std::optional<bool> answer;
    askDesktopForSpreadsheetProgram(&asker, [&answer](bool associated) { answer = associated; });
    const bool atOnce = answer.has_value();
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 60000));
    return {answer.value_or(false), atOnce};
}

} // namespace

TEST(SpreadsheetDesktopTest, TheKeptAnswerFollowsAProgramAssociatedAndRemoved) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-mime")).isEmpty()) {
        GTEST_SKIP() << "xdg-mime is not installed";
    }
    PrivateDesktop desktop;
    const Asked machine = askTheDesktop();
    EXPECT_FALSE(machine.atOnce);
    const Asked again = askTheDesktop();
    EXPECT_TRUE(again.atOnce);
    EXPECT_EQ(again.programAssociated, machine.programAssociated);

    desktop.associateWorkbooks();
    const Asked associated = askTheDesktop();
    EXPECT_FALSE(associated.atOnce);
    EXPECT_TRUE(associated.programAssociated);
    EXPECT_TRUE(askTheDesktop().atOnce);

    desktop.removeTheProgram();
    EXPECT_EQ(askTheDesktop().programAssociated, machine.programAssociated);
}

// A query that hangs is given up after a minute on the program's clock, as
// no program; its answer is not kept, so the next question asks again.
TEST(SpreadsheetDesktopTest, AQueryThatHangsCountsAsNoProgramAndIsAskedAgain) {
    PrivateDesktop desktop;
    desktop.associateWorkbooks();
    tessarin::testing::HangingQuery hanging;
    const tessarin::testing::FixedClock clock;
    QObject asker;
    std::optional<bool> answer;
    askDesktopForSpreadsheetProgram(&asker, [&answer](bool associated) { answer = associated; });
    ASSERT_TRUE(hanging.started());
    tessarin::Clock::advance(std::chrono::minutes(1));
    EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 60000));
    EXPECT_EQ(answer, std::optional(false));
    EXPECT_TRUE(hanging.allEnded()) << "the query's script or its child still runs";
    answer.reset();
    askDesktopForSpreadsheetProgram(&asker, [&answer](bool associated) { answer = associated; });
    EXPECT_FALSE(answer.has_value()) << "a given-up query's answer was kept";
}
