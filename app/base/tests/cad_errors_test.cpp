// The error handling of the program's automation calls: the run's handler
// routes an error by where it came from, and the runtime's default handler
// shows it and appends it to the error log in the program folder.
#include "base/cad_errors.h"
#include "core/clock.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "win/local_time.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tessarin::Clock;
using tessarin::base::OLEERROR;
using tessarin::ipc::AutomationError;

TEST(OleError, RoutesBySubsystem) {
    tessarin::gui::ScopedScriptedMessages boxes;
    QList<AutomationError> passedOn;
    tessarin::fennick::SetGlobal(
        QStringLiteral("BSTDERROR"),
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
    tessarin::fennick::AxitGlobal();
}

namespace {

// An installation whose program folder is published as the program does,
// started from another folder, at a fixed instant in a fixed zone.
class RuntimeDefaultHandler : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir(installation_.path()).mkpath(QStringLiteral("VUV")));
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), programFolder());
        previousFolder_ = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(startFolder_.path()));
        Clock::setFixed(std::chrono::system_clock::from_time_t(1'800'000'000));
        tessarin::win::LocalTimeZone::setFixed(QTimeZone::utc());
        // The run's handler passes what is neither the CAD program's nor the
        // transport's to the handler that was in force before it.
        tessarin::fennick::SetGlobal(QStringLiteral("BSTDERROR"),
                                     QVariant::fromValue(tessarin::base::errorHandlerInForce()));
    }
    void TearDown() override {
        QDir::setCurrent(previousFolder_);
        Clock::useRealTime();
        tessarin::win::LocalTimeZone::useSystem();
        tessarin::fennick::AxitGlobal();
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
