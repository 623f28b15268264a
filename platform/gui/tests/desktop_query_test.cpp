// Questions put to the desktop beside the event loop: the answer of a
// program that answers, none from a program that is not there, and a
// program that hangs with a child of its own, which the event loop serves
// past until the bound on the program's clock gives it up, or its asker
// goes, and which then leaves no process behind.
#include "core/clock.h"
#include "gui/desktop_query.h"
#include "support/fixed_clock.h"
#include "support/hanging_query.h"

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using tessarin::Clock;
using tessarin::gui::DesktopQuery;
using tessarin::testing::HangingQuery;
using namespace std::chrono_literals;

namespace {

constexpr std::chrono::milliseconds aMinute = 60s;

class DesktopQueryTest : public ::testing::Test {
protected:
    // Asks and keeps what comes back.
    DesktopQuery* ask(QObject* asker, const QString& program, const QStringList& arguments = {}) {
        return DesktopQuery::ask(asker, program, arguments, aMinute,
                                 [this](const DesktopQuery::Answer& answer) { answer_ = answer; });
    }
    bool answered() {
        return QTest::qWaitFor([this] { return answer_.has_value(); }, 60000);
    }

    const tessarin::testing::FixedClock clock_;
    std::optional<DesktopQuery::Answer> answer_;
};

} // namespace

// What the program left running once it answered is ended with it.
TEST_F(DesktopQueryTest, AProgramsOutputAndExitCodeAreItsAnswer) {
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("abfrage"));
    const QString leftRunning = dir.filePath(QStringLiteral("kind"));
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nsleep 600 >/dev/null &\necho $! > '%1'\n"
                                    "echo \"tabelle.desktop $1\"\nexit 3\n")
                         .arg(leftRunning)
                         .toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QObject asker;
    ask(&asker, program, {QStringLiteral("xlsx")});
    EXPECT_FALSE(answer_) << "the answer comes from the event loop";
    ASSERT_TRUE(answered());
    EXPECT_TRUE(answer_->answered);
    EXPECT_EQ(answer_->exitCode, 3);
    EXPECT_EQ(answer_->output, QByteArray("tabelle.desktop xlsx\n"));
    QFile noted(leftRunning);
    ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
    const QString child = QStringLiteral("/proc/%1/stat").arg(noted.readAll().trimmed().toInt());
    const auto ended = [&child] {
        QFile stat(child);
        // Gone, or a zombie that nobody has reaped yet.
        return !stat.open(QIODevice::ReadOnly) || stat.readAll().contains(") Z ");
    };
    EXPECT_TRUE(QTest::qWaitFor(ended, 60000)) << "the program's child still runs";
}

TEST_F(DesktopQueryTest, AProgramThatIsNotInstalledGivesNoAnswer) {
    QObject asker;
    ask(&asker, QStringLiteral("tessarin-keine-solche-abfrage"));
    EXPECT_FALSE(answer_) << "the answer comes from the event loop";
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer_->answered);
}

TEST_F(DesktopQueryTest, AHangingQueryIsGivenUpAfterItsBoundWithEveryProcessItStarted) {
    HangingQuery hanging;
    QObject asker;
    const QPointer<DesktopQuery> query = ask(&asker, QStringLiteral("xdg-mime"), {QStringLiteral("query")});
    ASSERT_TRUE(hanging.started());
    EXPECT_EQ(query->session(), hanging.processes().value(0));

    // The event loop goes on meanwhile: a timer set now runs, and the
    // query still waits, as it does until its bound has passed.
    bool timerRan = false;
    QTimer::singleShot(0, [&timerRan] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&timerRan] { return timerRan; }, 60000));
    Clock::advance(aMinute - 1s);
    QTest::qWait(300);
    EXPECT_FALSE(answer_);
    EXPECT_TRUE(hanging.anyRunning());

    Clock::advance(1s);
    ASSERT_TRUE(answered());
    EXPECT_FALSE(answer_->answered);
    EXPECT_TRUE(hanging.allEnded()) << "the script or its child still runs";
    EXPECT_TRUE(QTest::qWaitFor([&query] { return query.isNull(); }, 60000));
}

TEST_F(DesktopQueryTest, AQueryWhoseAskerIsGoneEndsWithEveryProcessItStarted) {
    HangingQuery hanging;
    auto asker = std::make_unique<QObject>();
    ask(asker.get(), QStringLiteral("xdg-mime"));
    ASSERT_TRUE(hanging.started());
    asker.reset();
    EXPECT_TRUE(hanging.allEnded()) << "the script or its child still runs";
    Clock::advance(aMinute);
    QTest::qWait(300);
    EXPECT_FALSE(answer_) << "nobody is left to be told";
}

// An answer is a line or a few: a program that writes on and on is ended as
// soon as it has written more than an answer can be, without waiting for
// its bound, and gives no answer; one that writes just that much is heard.
TEST_F(DesktopQueryTest, AProgramThatWritesMoreThanAnAnswerGivesNone) {
    QTemporaryDir dir;
    const struct {
        const char* program;
        QByteArray script;
        bool answered;
    } cases[] = {
        {"endless", "#!/bin/sh\nyes tabelle.desktop\n", false},
        {"one byte too many",
         "#!/bin/sh\nhead -c " + QByteArray::number(DesktopQuery::longestAnswer + 1) + " /dev/zero\n", false},
        {"the longest answer",
         "#!/bin/sh\nhead -c " + QByteArray::number(DesktopQuery::longestAnswer) + " /dev/zero\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const QString program = dir.filePath(QString::fromLatin1(c.program).replace(u' ', u'_'));
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(c.script);
        script.close();
        ASSERT_TRUE(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        answer_.reset();
        QObject asker;
        // The program's clock stands still: the bound never passes.
        ask(&asker, program);
        ASSERT_TRUE(answered());
        EXPECT_EQ(answer_->answered, c.answered);
        EXPECT_EQ(answer_->output.size(), c.answered ? DesktopQuery::longestAnswer : 0);
    }
}
