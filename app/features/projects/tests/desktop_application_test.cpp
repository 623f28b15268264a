// Finding and starting the desktop's default application for a kind of
// file, in XDG folders of the test's own.
#include "project_test_support.h"
#include "projects/desktop_application.h"
#include "projects/pm_tab.h"

#include <QThread>

namespace tessarin::projects::testing {
namespace {

class DesktopApplicationTest : public ProjectTest {
protected:
    void SetUp() override {
        ProjectTest::SetUp();
        // Each XDG variable is saved before it is overridden; an unset one comes back as a null
        // array, which TearDown turns back into unset.
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"}) {
            saved_.append({name, qgetenv(name)});
        }
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path(QStringLiteral("config"))));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(path(QStringLiteral("etc"))));
        qputenv("XDG_DATA_HOME", QFile::encodeName(path(QStringLiteral("data"))));
        // The system's MIME database stays readable; its applications do not.
        QDir().mkpath(path(QStringLiteral("share")));
        QFile::link(QStringLiteral("/usr/share/mime"), path(QStringLiteral("share/mime")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(path(QStringLiteral("share"))));
        // Made up front so the helpers can write desktop entries and mimeapps.list straight into
        // them.
        QDir().mkpath(path(QStringLiteral("data/applications")));
        QDir().mkpath(path(QStringLiteral("config")));
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            // A null value means the variable was unset before, so it is removed rather than set
            // to an empty value.
            if (value.isNull()) {
                qunsetenv(name);
            } else {
                qputenv(name, value);
            }
        }
        ProjectTest::TearDown();
    }
    void addApplication(const QString& id, const QString& exec, const QString& extra = QString()) {
        // Each entry is minimal: the type, a shared Name and the Exec line, with extra keys such
        // as Hidden=true appended after.
        writeFile(path(QStringLiteral("data/applications/")) + id,
                  ("[Desktop Entry]\nType=Application\nName=Test\nExec=" + exec + "\n" + extra).toUtf8());
    }
    void setDefaults(const QString& lines) {
        // mimeapps.list in XDG_CONFIG_HOME holds the user's default application per MIME type.
        writeFile(path(QStringLiteral("config/mimeapps.list")),
                  ("[Default Applications]\n" + lines + "\n").toUtf8());
    }

    // Name and prior value of each overridden variable, filled in SetUp and restored in TearDown.
    QList<std::pair<const char*, QByteArray>> saved_;
};

TEST_F(DesktopApplicationTest, TheDefaultApplicationsCommandComesFromItsDesktopEntry) {
    addApplication(QStringLiteral("tessarin-writer.desktop"), QStringLiteral("/opt/writer/bin/writer %U"));
    // The quoted program path contains a space and must stay one argument.
    addApplication(QStringLiteral("tessarin-sheet.desktop"),
                   QStringLiteral("\"/opt/my sheet/run\" --neu \"100%%\" %f"));
    addApplication(QStringLiteral("tessarin-hidden.desktop"), QStringLiteral("/opt/hidden"),
                   QStringLiteral("Hidden=true\n"));
    addApplication(QStringLiteral("tessarin-text.desktop"), QStringLiteral("/opt/text %F"));
    // msword lists a missing entry first, so the writer is expected as the first entry that
    // exists; tiff points at a hidden entry, which counts as no default.
    setDefaults(QStringLiteral("application/msword=tessarin-missing.desktop;tessarin-writer.desktop;\n"
                               "application/vnd.ms-excel=tessarin-sheet.desktop\n"
                               "image/tiff=tessarin-hidden.desktop\n"
                               "text/plain=tessarin-text.desktop"));
    // Expected id, program and arguments per file: field codes such as %U and %f are dropped and
    // %% becomes %, e.g. "100%%" is expected as "100%".
    const struct {
        const char* file;
        const char* id; // "" for none
        const char* program;
        QStringList arguments;
    } cases[] = {
        {"Bericht.DOC", "tessarin-writer.desktop", "/opt/writer/bin/writer", {}},
        {"liste.xls", "tessarin-sheet.desktop", "/opt/my sheet/run", {"--neu", "100%"}},
        // A type whose parent type has a default: C source is text.
        {"main.c", "tessarin-text.desktop", "/opt/text", {}},
        {"Karte.tif", "", "", {}},
        {"DUMMY.*", "", "", {}},
        {"DUMMY.WK?", "", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto application = defaultApplicationFor(path(QString::fromLatin1(c.file)));
        // An empty id means no application may be found; the two wildcard names are expected to
        // find none either.
        if (*c.id == 0) {
            EXPECT_FALSE(application.has_value());
            continue;
        }
        ASSERT_TRUE(application.has_value());
        EXPECT_EQ(application->id, QString::fromLatin1(c.id));
        EXPECT_EQ(application->program, QString::fromLatin1(c.program));
        EXPECT_EQ(application->arguments, c.arguments);
    }
}

TEST_F(DesktopApplicationTest, NewStartsTheProgramOfTheFirstFileOrOfTheChosenTypeInTheFolder) {
    const QString folder = path(QStringLiteral("Texte")) + u'/';
    QDir().mkpath(folder);
    const QString marker = path(QStringLiteral("gestartet.txt"));
    const QString script = path(QStringLiteral("writer.sh"));
    // The script writes its working directory, so the test can check the program was started in
    // the list's folder.
    writeFile(script, ("#!/bin/sh\npwd > '" + marker + "'\n").toUtf8());
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    // The writer entry runs the script, and the default makes it the program for DOC files.
    addApplication(QStringLiteral("tessarin-writer.desktop"), script + QStringLiteral(" %U"));
    setDefaults(QStringLiteral("application/msword=tessarin-writer.desktop"));

    PM_TAB page;
    // The folder is empty under *.DOC, so PB_NEU has no first file and must take the type from the
    // chosen mask.
    page.setTYP(QStringLiteral("*.DOC"));
    page.setPFAD(folder);
    page.CREATELISTVIEWCOLUMNS();
    page.CREATELISTVIEWITEMS();
    page.PB_NEU();
    // However long a busy machine takes: the test's time limit bounds the
    // wait. The shell makes the file before it writes the line into it.
    QByteArray startedIn;
    while (!startedIn.endsWith('\n')) {
        QThread::msleep(20);
        QFile started(marker);
        if (started.open(QIODevice::ReadOnly)) {
            startedIn = started.readAll();
        }
    }
    // pwd prints no trailing slash, so one is appended before comparing with folder.
    EXPECT_EQ(QString::fromUtf8(startedIn).trimmed() + u'/', folder);
    EXPECT_TRUE(QDir(folder).isEmpty()) << "no scratch file is left in the folder";
    EXPECT_TRUE(messages_->boxes().isEmpty());

    // A listed file of a type nothing handles, or a mask without a type.
    writeFile(folder + QStringLiteral("a.tif"));
    // Under *.* the first listed file a.tif gives the type, and under *.TIF the type is TIF as
    // well; no entry handles TIF, so two boxes are expected.
    for (const char* mask : {"*.*", "*.TIF"}) {
        page.setTYP(QString::fromLatin1(mask));
        page.CREATELISTVIEWITEMS();
        page.PB_NEU();
    }
    ASSERT_EQ(messages_->boxes().size(), 2);
    EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Neue Datei"));
    EXPECT_EQ(messages_->boxes().first().text,
              QStringLiteral("Für den Dateityp TIF ist kein Programm zugeordnet."));
}

} // namespace
} // namespace tessarin::projects::testing
