// The rules of the CAD link that hold without a CAD program: quoting, the
// support-path comparison, the error handlers, and giving up at once or
// within the limit without spinning.
#include "base/cad_errors.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_drawings.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_quote.h"
#include "cadlink/cad_retry.h"
#include "cadlink/cad_start.h"
#include "cadlink/support_path_entries.h"
#include "core/clock.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "win/local_time.h"
#include "win/quit_request.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace tessarin::cadlink;
using tessarin::Clock;
using tessarin::ipc::AutomationError;

TEST(CadQuote, EscapesBackslashAndQuoteAndRefusesLineBreaks) {
    tessarin::gui::ScopedScriptedMessages boxes;
    struct Case {
        QString text;
        std::optional<QString> quoted;
    } cases[] = {
        {QStringLiteral("abc"), QStringLiteral("\"abc\"")},
        {QString(), QStringLiteral("\"\"")},
        {QStringLiteral("C:\\plan\\a.dwg"), QStringLiteral("\"C:\\\\plan\\\\a.dwg\"")},
        {QStringLiteral("x\") (command \"_quit"), QStringLiteral("\"x\\\") (command \\\"_quit\"")},
        {QStringLiteral("Größe \\\""), QStringLiteral("\"Größe \\\\\\\"\"")},
        {QStringLiteral("zwei\nZeilen"), std::nullopt},
        {QStringLiteral("cr\r"), std::nullopt},
        {QStringLiteral("nul") + QChar(0), std::nullopt},
    };
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(quoteForCad(c.text), c.quoted) << c.text.toStdString();
        refused += c.quoted ? 0 : 1;
    }
    ASSERT_EQ(boxes->boxes().size(), refused);
    EXPECT_EQ(boxes->boxes().first().kind, tessarin::gui::BoxKind::Warning);
    EXPECT_TRUE(boxes->boxes().first().text.contains(QStringLiteral("zwei Zeilen")));
}

TEST(SupportPathEntries, WholeEntriesWithoutRegardToCaseOrTrailingSeparator) {
    struct Case {
        const char* path;
        const char* folder;
        bool found;
    } cases[] = {
        {"/p/SYS;/p/PRG", "/p/SYS", true}, {"/p/sys", "/p/SYS", true},     {"/p/SYS/;x", "/p/SYS", true},
        {"/p/SYS\\", "/p/SYS", true},      {" /p/SYS ;", "/p/SYS/", true}, {"/p/SYSTEM", "/p/SYS", false},
        {"/q/p/SYS", "/p/SYS", false},     {"", "/p/SYS", false},          {"/p/GRÖßE", "/p/größe", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SupportPathEntries(QString::fromUtf8(c.path)).contains(QString::fromUtf8(c.folder)),
                  c.found)
            << c.path << " / " << c.folder;
}

TEST(OleError, RoutesBySubsystem) {
    tessarin::gui::ScopedScriptedMessages boxes;
    QList<AutomationError> passedOn;
    SetGlobal(QStringLiteral("BSTDERROR"),
              QVariant::fromValue(tessarin::base::ErrorHandler([&](const AutomationError& error) {
                  passedOn << error;
                  return QVariant(QStringLiteral("vorher"));
              })));
    const tessarin::base::ScopedErrorHandler handler(OLEERROR);
    struct Case {
        QString subsystem;
        bool breaks;
        bool box;
        bool passed;
    } cases[] = {
        {AutomationError::clientSubsystem, true, false, false},
        {QStringLiteral("AutoCAD"), true, true, false},
        {QStringLiteral("DBFCDX"), false, false, true},
    };
    for (const Case& c : cases) {
        boxes->clear();
        passedOn.clear();
        const AutomationError error(c.subsystem, 5, QStringLiteral("Beschreibung ") + c.subsystem);
        QVariant answer;
        bool afterError = false;
        const bool ranThrough = tessarin::base::recoveryBlock([&] {
            answer = tessarin::base::raiseError(error);
            afterError = true;
        });
        EXPECT_EQ(ranThrough, !c.breaks) << c.subsystem.toStdString();
        EXPECT_EQ(afterError, !c.breaks);
        EXPECT_EQ(boxes->boxes().size(), c.box ? 1 : 0);
        if (c.box) {
            EXPECT_EQ(boxes->boxes().first().caption, QStringLiteral("Systemmeldung"));
            EXPECT_EQ(boxes->boxes().first().text, error.description());
        }
        EXPECT_EQ(passedOn.size(), c.passed ? 1 : 0);
        EXPECT_EQ(boxes->beeps().size(), c.passed ? 1 : 0);
        if (c.passed) {
            EXPECT_EQ(answer, QVariant(QStringLiteral("vorher")));
        }
    }
    // Outside any recovery block nothing can be broken to: the error answers nothing.
    EXPECT_FALSE(
        tessarin::base::raiseError(AutomationError(QStringLiteral("AutoCAD"), 5, QStringLiteral("x")))
            .isValid());
    AxitGlobal();
}

// Without a CAD program every function answers its give-up value at once:
// the fixed clock does not move, so nothing waited.
TEST(NoCadProgram, EveryFunctionGivesUpAtOnce) {
    tessarin::gui::ScopedScriptedMessages boxes;
    cadLink() = CadLinkState();
    cadLink().GCACADVER = QStringLiteral("15.0");
    const auto start = std::chrono::system_clock::from_time_t(1'800'000'000);
    Clock::setFixed(start);
    EXPECT_FALSE(ACADVAR(QStringLiteral("ACADVER")).toBool());
    EXPECT_EQ(ACADVAR(QStringLiteral("ACADVER")).metaType().id(), QMetaType::Bool);
    EXPECT_FALSE(ACADGETPROPERTY(CadProperty::SUPPORTPATH).isValid());
    EXPECT_FALSE(ACADMETHOD(CadMethod::LISTARX).isValid());
    ACADSETPROPERTY(CadProperty::VISIBLE, true);
    ACADCMD(QStringLiteral("_regen "));
    EXPECT_FALSE(cadLink().GCACADCAPTION.has_value());
    EXPECT_EQ(ACADHANDLE(), 0);
    EXPECT_EQ(ACADSHOW(), 0);
    ACADUNLOADARX({QStringLiteral("pelkarn")});
    ACADNEW();
    EXPECT_FALSE(ACADOPEN(QStringLiteral("/nicht/da.dwg"), QString()));
    EXPECT_EQ(GETMAPVERSION(), QStringLiteral("?"));
    EXPECT_EQ(Clock::now(), start);
    EXPECT_TRUE(boxes->boxes().isEmpty());
    Clock::useRealTime();
}

// A CAD program that cannot be reached costs the 30 seconds of the retry
// rule, asleep between attempts: on a clock running 30 times as fast that is
// about a second, of which the process spends only a small part on the CPU.
TEST(UnreachableCadProgram, GivesUpAfterTheLimitWithoutSpinning) {
    cadLink() = CadLinkState();
    cadLink().cadProgramPresent = true;
    cadLink().GCACADVER = QStringLiteral("15.0");
    Clock::useRealTime(30.0);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto start = Clock::now();
    const QVariant answer = ACADVAR(QStringLiteral("USERS1"));
    const auto clockElapsed = Clock::now() - start;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    Clock::useRealTime();
    cadLink() = CadLinkState();

    EXPECT_EQ(answer, QVariant(false));
    EXPECT_GE(clockElapsed, std::chrono::seconds(30));
    const auto cpuMicroseconds = [](const rusage& u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1'000'000LL + u.ru_utime.tv_usec +
               u.ru_stime.tv_usec;
    };
    const double cpuSeconds = double(cpuMicroseconds(after) - cpuMicroseconds(before)) / 1e6;
    const double realSeconds = std::chrono::duration<double>(clockElapsed).count() / 30.0;
    // A busy loop would use the CPU for all of the wait.
    EXPECT_LT(cpuSeconds, realSeconds * 0.5) << "CPU " << cpuSeconds << " s of " << realSeconds << " s";
}

// Once the program is asked to quit nothing is tried any more, and a quit
// asked for between two attempts ends the retries: the rule does not go
// round again however much of its 30 seconds is left.
TEST(QuitRequested, TheRetryRuleStopsTrying) {
    cadLink() = CadLinkState();
    cadLink().cadProgramPresent = true;
    cadLink().GCACADVER = QStringLiteral("15.0");
    int attempts = 0;
    const auto failing = [&attempts](int quitAt) {
        return [&attempts, quitAt] {
            if (++attempts == quitAt)
                tessarin::win::QuitRequest::request();
            return ACADERROR(AutomationError::client(AutomationError::Disconnected, QStringLiteral("x")));
        };
    };
    EXPECT_FALSE(underRetryRule(failing(3)).has_value());
    EXPECT_EQ(attempts, 3);

    attempts = 0;
    EXPECT_FALSE(underRetryRule(failing(0)).has_value());
    EXPECT_EQ(attempts, 0);
    EXPECT_TRUE(RetryDeadline().expired());
    cadLink() = CadLinkState();
}

namespace {

// An installation whose program folder is published as the program does,
// started from another folder, at a fixed instant in a fixed zone.
class RuntimeDefaultHandler : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(installation_.path()).mkpath(QStringLiteral("VUV")));
        SetGlobal(QStringLiteral("CDBKPATH"), programFolder());
        previousFolder_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(startFolder_.path()));
        Clock::setFixed(std::chrono::system_clock::from_time_t(1'800'000'000));
        tessarin::win::LocalTimeZone::setFixed(QTimeZone::utc());
        // The run's handler passes what is neither the CAD program's nor the
        // transport's to the handler that was in force before it.
        SetGlobal(QStringLiteral("BSTDERROR"), QVariant::fromValue(tessarin::base::errorHandlerInForce()));
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        Clock::useRealTime();
        tessarin::win::LocalTimeZone::useSystem();
        AxitGlobal();
    }

    QString programFolder() const { return installation_.filePath(QStringLiteral("VUV")) + u'/'; }

    tessarin::gui::ScopedScriptedMessages boxes;

private:
    QTemporaryDir installation_;
    QTemporaryDir startFolder_;
    QString previousFolder_;

protected:
    const QTemporaryDir& startFolder() const { return startFolder_; }
};

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// An error that the run's handler passes on is shown in an error box and
// appended, one line each, to the error log in the program folder; what the
// log held stays, and the file is found whatever its capitals.
TEST_F(RuntimeDefaultHandler, ShowsTheErrorAndAppendsItToTheErrorLog) {
    const QString log = programFolder() + QStringLiteral("Fehler.log");
    {
        QFile earlier(log);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("01.01.2027\t10:00:00\tDBFNTX\t0x00000001\t\tfr\xfchere Zeile\r\n");
    }
    const tessarin::base::ScopedErrorHandler run(OLEERROR);
    const AutomationError locked(QStringLiteral("DBFCDX"), 7,
                                 QStringLiteral("Datei gesperrt:\r\nÄNDERUNG.DBF"), QStringLiteral("Append"));
    const AutomationError bare(QStringLiteral("Laufzeit"), -2147467259, QStringLiteral("Größe unbekannt"));
    EXPECT_FALSE(tessarin::base::raiseError(locked).isValid());
    EXPECT_FALSE(tessarin::base::raiseError(bare).isValid());

    ASSERT_EQ(boxes->boxes().size(), 2);
    const auto& first = boxes->boxes().at(0);
    EXPECT_EQ(first.kind, tessarin::gui::BoxKind::Error);
    EXPECT_EQ(first.caption, QStringLiteral("Fehler"));
    EXPECT_EQ(first.text, QStringLiteral("Fehler im Subsystem DBFCDX (Fehlercode 0x00000007) bei Append:\r\n"
                                         "Datei gesperrt:\r\nÄNDERUNG.DBF"));
    EXPECT_EQ(boxes->boxes().at(1).text,
              QStringLiteral("Fehler im Subsystem Laufzeit (Fehlercode 0x80004005):\r\nGröße unbekannt"));
    EXPECT_EQ(boxes->beeps().size(), 2);

    EXPECT_EQ(fileBytes(log), QByteArray("01.01.2027\t10:00:00\tDBFNTX\t0x00000001\t\tfr\xfchere Zeile\r\n"
                                         "15.01.2027\t08:00:00\tDBFCDX\t0x00000007\tAppend\t"
                                         "Datei gesperrt: \xc4NDERUNG.DBF\r\n"
                                         "15.01.2027\t08:00:00\tLaufzeit\t0x80004005\t\tGr\xf6\xdf"
                                         "e unbekannt\r\n"));
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("FEHLER.LOG")));
    EXPECT_TRUE(QDir(startFolder().path()).isEmpty());
}

// A log that cannot be written does not hide the error: the box still comes,
// and says that the log could not take it.
TEST_F(RuntimeDefaultHandler, AnErrorLogThatCannotBeWrittenIsSaidInTheBox) {
    const QString log = programFolder() + QStringLiteral("FEHLER.LOG");
    ASSERT_TRUE(QDir().mkpath(log)); // a folder where the file should be
    const AutomationError error(QStringLiteral("DBFCDX"), 7, QStringLiteral("Datei gesperrt"));
    EXPECT_FALSE(tessarin::base::runtimeDefaultError(error).isValid());
    ASSERT_EQ(boxes->boxes().size(), 1);
    const QString text = boxes->boxes().first().text;
    EXPECT_TRUE(text.startsWith(QStringLiteral("Fehler im Subsystem DBFCDX (Fehlercode 0x00000007):\r\n"
                                               "Datei gesperrt\r\n\r\n"
                                               "Der Fehler konnte nicht in das Fehlerprotokoll \"") +
                                log + QStringLiteral("\" geschrieben werden: ")))
        << text.toStdString();
    EXPECT_TRUE(QFileInfo(log).isDir());
    EXPECT_TRUE(QDir(startFolder().path()).isEmpty());
}
