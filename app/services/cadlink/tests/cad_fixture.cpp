#include "cad_fixture.h"

#include "cadlink/cad_link_state.h"
#include "core/clock.h"
#include "fennick/named_globals.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "private_session_bus.h"
#include "support/test_process.h"
#include "win/registry_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace tessarin::cadlink::test {

QString standInProgram() {
    // A non-empty variable overrides the binary built beside the tests; unset or empty falls back
    // to it.
    const QByteArray own = qgetenv("TESSARIN_CADHOST_PROGRAM");
    return own.isEmpty() ? tessarin::testing::binPath(QStringLiteral("tessarin-cadhost"))
                         : QString::fromLocal8Bit(own);
}

CadFixture::CadFixture(const QString& release) : release(release) {
    for (const char* sibling : {"VUV", "SYS", "PRG", "GFK", "USR", "MNU", "DGM", "INI"})
        QDir(dir_.path()).mkpath(QString::fromLatin1(sibling));
    ini_ = utility::IniFileSpec(folder(QStringLiteral("VUV")) + QStringLiteral("Kardune.INI"));
    ini_.WriteString(QStringLiteral("System"), QStringLiteral("Logging"), QStringLiteral("0"));
    fennick::SetGlobal(QStringLiteral("CDBKPATH"), folder(QStringLiteral("VUV")));
    fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(ini_));
    // Routed through setStandInOption so the destructor also unsets the journal variable.
    setStandInOption(QStringLiteral("JOURNAL"), path(QStringLiteral("journal.txt")));

    QProcess registration;
    registration.start(standInProgram(),
                       {QStringLiteral("--register"), QStringLiteral("--release"), release});
    // A timeout of -1 waits for as long as registration takes.
    EXPECT_TRUE(registration.waitForFinished(-1));
    EXPECT_EQ(registration.exitCode(), 0) << registration.readAllStandardError().toStdString();

    cadLink() = CadLinkState();
    // Fixed at one instant so tests can assert that no time passed, or exactly how much the code
    // advanced it.
    Clock::setFixed(std::chrono::system_clock::from_time_t(1'800'000'000));
}

CadFixture::~CadFixture() {
    // Servers are ended before the link state is cleared.
    PrivateSessionBus::endServers();
    for (const QString& name : options_)
        qunsetenv(name.toLatin1().constData());
    cadLink() = CadLinkState();
    fennick::AxitGlobal();
    Clock::useRealTime();
}

void CadFixture::setStandInOption(const QString& name, const QString& value) {
    const QString variable = QStringLiteral("TESSARIN_CADHOST_") + name;
    qputenv(variable.toLatin1().constData(), value.toUtf8());
    // Recorded so the destructor can unset it; setting a name twice records it twice, which only
    // unsets it twice.
    options_ << variable;
}

void CadFixture::writeIni(const QString& section, const QString& key, const QString& value) {
    ini_.WriteString(section, key, value);
}

QString CadFixture::folder(const QString& sibling) const {
    // For example, folder("SYS") gives "<temp>/SYS/".
    return dir_.filePath(sibling) + QLatin1Char('/');
}

QStringList CadFixture::journal() const {
    QFile file(path(QStringLiteral("journal.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList CadFixture::journal(const QString& prefix) const {
    QStringList lines;
    for (const QString& line : journal()) {
        if (line.startsWith(prefix))
            lines << line;
    }
    return lines;
}

QStringList CadFixture::commandsRun(qsizetype expected) const {
    const QString prefix = QStringLiteral("COMMAND ");
    // However long a busy machine takes: the test's time limit bounds the wait.
    QStringList commands = journal(prefix);
    // There is no timeout of its own. Events are processed between polls so the link keeps running
    // while it waits.
    while (commands.size() < expected) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
        commands = journal(prefix);
    }
    return commands;
}

void CadFixture::clearJournal() {
    // Truncated rather than removed, so the path stays valid for later reads.
    QFile::resize(path(QStringLiteral("journal.txt")), 0);
}

void CadFixture::addCadProfile(const QString& name) {
    const QString releaseKey =
        QStringLiteral("Software\\Autodesk\\AutoCAD\\R") + release + QStringLiteral(".0");
    win::RegistryStore store;
    win::RegistryValue product;
    store.queryValue(win::RootLocalMachine, releaseKey, QStringLiteral("CurVer"), product);
    store.createKey(win::RootCurrentUser,
                    releaseKey + u'\\' + product.text + QStringLiteral("\\Profiles\\") + name);
}

void CadFixture::attach() {
    const ipc::RegistryClassesRoot classesRoot;
    ipc::AutomationClient client(classesRoot);
    cadLink().GOACAD = client.CreateObject(QStringLiteral("AutoCAD.Application.") + release);
    ASSERT_FALSE(cadLink().GOACAD.isNull()) << client.lastError().description().toStdString();
    // Any release other than "14" gets "15.0".
    cadLink().GCACADVER = release == QLatin1String("14") ? QStringLiteral("14.01") : QStringLiteral("15.0");
    cadLink().cadProgramPresent = true;
}

} // namespace tessarin::cadlink::test
