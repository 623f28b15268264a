// The first start on a fresh machine, a second start, and the starts that
// must refuse: against real folders, tables and the emulated registry.
#include "shell/installation.h"

#include "catalogue/db_festsetz.h"
#include "catalogue/get_current_profile.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/my_server.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "shell/cad_stand_in.h"
#include "shell/catalogue_source.h"
#include "tables/dbstructure.h"
#include "tables/dictionary_tables.h"
#include "tables/table_upgrade.h"
#include "testing/bound_by_file_permissions.h"
#include "utility/ini_filespec.h"
#include "win/profile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::MyServer;
using namespace tessarin;
using shell::ensureInstallation;

namespace {

// Each test gets its own temporary folder with a registry file, an empty bin folder and a home
// folder below which the installation is made. The message service is replaced by a scripted one,
// so boxes are recorded instead of shown and tests can count them.
class Installation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        qputenv("TESSARIN_REGISTRY", QFile::encodeName(temp_.filePath(QStringLiteral("registry.db"))));
        QDir(temp_.path()).mkpath(QStringLiteral("bin"));
        QDir(temp_.path()).mkpath(QStringLiteral("home"));
        gui::MessageService::install(std::make_unique<gui::ScriptedMessageService>());
    }
    // The message service and the environment variable are process-wide, so both are undone here.
    // Otherwise they would carry over into later tests.
    void TearDown() override {
        gui::MessageService::install(nullptr);
        qunsetenv("TESSARIN_REGISTRY");
    }

    // Below this folder a successful start must leave only SYS and VUV, and snapshot() walks only
    // this folder.
    QString home() const { return temp_.filePath(QStringLiteral("home")); }
    // The trailing slash lets installed() append a file name directly: installed("VKRX.DBF") gives
    // <temp>/home/VUV/VKRX.DBF. Where a test compares against a message or a registered folder, it
    // uses QDir::cleanPath of this value, which drops the slash.
    QString vuvFolder() const { return home() + QStringLiteral("/VUV/"); }
    // A folder without a stand-in: nothing is registered from it.
    QString bin() const { return temp_.filePath(QStringLiteral("bin")); }
    // Only joins strings; the file need not exist.
    QString installed(const QString& name) const { return vuvFolder() + name; }

    // The real stand-in CAD program, built beside the tests.
    QString standInFolder() const { return QCoreApplication::applicationDirPath(); }

    // Every file below the home with its time and its bytes.
    std::map<QString, QString> snapshot() const {
        // Keys are absolute paths and std::map keeps them sorted. Two snapshots are therefore
        // equal exactly when the same entries exist with the same stamps, whatever order
        // QDirIterator visits them in.
        std::map<QString, QString> files;
        // Dirs are included, so even a new empty folder changes the snapshot. Hidden catches
        // dot-files.
        QDirIterator it(home(), QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            // A folder cannot be opened as a file and contributes the hash of an empty array, so
            // for folders only the modification time counts.
            const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            // The stamp is the modification time to the millisecond followed by the SHA-1 hex of
            // the bytes. A rewrite with identical bytes is caught by the time, and a change of
            // content within the same millisecond is caught by the hash.
            files[path] =
                it.fileInfo().lastModified().toString(Qt::ISODateWithMs) +
                QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
        }
        return files;
    }

    // The master catalogue as python3-dbfread reads it: code, name and
    // topology per record.
    QStringList readWithDbfread(const QString& table) const {
        // This runs a reader independent of the program's own table code. For each record the
        // script prints CODE_NR|TYPUS|FLAECHE, with text decoded as cp1252.
        QProcess python;
        python.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sys, dbfread\n"
                            "for r in dbfread.DBF(sys.argv[1], encoding='cp1252'):\n"
                            "    print(r['CODE_NR'] + '|' + r['TYPUS'] + '|' + str(r['FLAECHE']))\n"),
             table});
        // With -1 there is no timeout, so the test blocks until python exits.
        python.waitForFinished(-1);
        // A nonzero exit, for example dbfread not installed or an unreadable table, records a
        // failure showing python's stderr. The function still returns whatever output python gave.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        // SkipEmptyParts drops the empty piece after the last newline, so the list holds exactly
        // one entry per printed record.
        return QString::fromUtf8(python.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // This counts the master catalogue's records by opening the table directly with the DBFCDX
    // driver. The result is compared with the count seen through dbFestsetz.
    long installedRecordCount() const {
        MyServer master(installed(QStringLiteral("VKRX.DBF")), true, true, QStringLiteral("DBFCDX"));
        return master.RecCount();
    }

    // The folder is removed with all its contents when the fixture is destroyed, so nothing one
    // test installs is seen by the next.
    QTemporaryDir temp_;
};

TEST_F(Installation, TheFirstStartCreatesEverythingAndASecondStartChangesNothing) {
    const shell::InstallationResult first = ensureInstallation(vuvFolder(), standInFolder());
    ASSERT_TRUE(first.ok) << first.message.toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    // These are the tables with their companion files: VKRX.CDX is the index for VKRX, ObjProf.DBT
    // holds memos, and AUTOINC.NTX indexes the counter table.
    for (const char* name : {"Kardune.INI", "DATABASE.DBF", "STRUCTURE.DBF", "INDEX.DBF", "VKRX.DBF",
                             "VKRX.CDX", "ObjProf.DBF", "ObjProf.DBT", "AUTOINC.DBF", "AUTOINC.NTX"}) {
        EXPECT_TRUE(QFile::exists(installed(QString::fromLatin1(name)))) << name;
    }
    // VERSION.DAT goes into SYS beside VUV, not into VUV. Only that it is not blank is checked.
    QFile version(home() + QStringLiteral("/SYS/VERSION.DAT"));
    ASSERT_TRUE(version.open(QIODevice::ReadOnly));
    EXPECT_FALSE(version.readAll().trimmed().isEmpty());
    // Nothing of the work is left beside the installation.
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("SYS"), QStringLiteral("VUV")}));

    // The second start must leave every path, time and hash as it was. An existing installation is
    // therefore detected and not written again.
    const auto before = snapshot();
    const shell::InstallationResult second = ensureInstallation(vuvFolder(), standInFolder());
    EXPECT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Installation, TheSettingsANewOfficeStartsWith) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), standInFolder()).ok);
    // The test reads each key back with "missing" as the default. An absent key then shows as
    // "missing" instead of matching an expected empty value; ACADVERSION, for example, must be
    // present and empty.
    const QString ini = installed(QStringLiteral("Kardune.INI"));
    struct Entry {
        const char* section;
        const char* key;
        QString value;
    };
    // Keys with umlauts are passed through fromUtf8, so the INI must hold them under exactly this
    // spelling. The folder entry is expected in native separators.
    const Entry entries[] = {
        {"System", "Logging", "0"},
        {"System", "Profil", "Standard"},
        {"System", "ACADVERSION", ""},
        {"System", "LoadMap", "1"},
        {"Start", "Blue", "255"},
        {"Start", "FontGreen", "224"},
        {"Verzeichnisse", "AutoCAD", QDir::toNativeSeparators(standInFolder())},
        {"ACAD", "Profil", "Kardune Tessarin"},
        {"PROJEKTE", "NEU_NUMMER", "1"},
        {"Allgemein", "Beenden_Bestätigen", "1"},
        {"Allgemein", "Größe_merken", "1"},
    };
    for (const Entry& e : entries) {
        EXPECT_EQ(win::getPrivateProfileString(QString::fromUtf8(e.section), QString::fromUtf8(e.key),
                                               QStringLiteral("missing"), 1024, ini),
                  e.value)
            << e.section << "/" << e.key;
    }
}

TEST_F(Installation, TheStandInIsRegisteredOnlyWhereNoCadProgramIs) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), standInFolder()).ok);
    // This reads the emulated registry file named by TESSARIN_REGISTRY in SetUp.
    const ipc::RegistryClassesRoot classesRoot;
    // The lookup goes from the class name to its CLSID, and from there to the default value of
    // LocalServer32. That value is the command a client would start.
    const std::optional<QString> classId =
        ipc::AutomationClient(classesRoot).classIdOf("AutoCAD.Application");
    ASSERT_TRUE(classId);
    const std::optional<QString> command =
        classesRoot.defaultValue(QStringLiteral("CLSID\\") + *classId + QStringLiteral("\\LocalServer32"));
    ASSERT_TRUE(command);
    EXPECT_EQ(QProcess::splitCommand(*command).value(0), QDir(standInFolder()).filePath("tessarin-cadhost"));

    // A CAD program registered before stays as it is.
    const QString other = temp_.filePath(QStringLiteral("other"));
    QDir().mkpath(other);
    ASSERT_TRUE(QFile::copy(QDir(standInFolder()).filePath("tessarin-cadhost"), other + "/tessarin-cadhost"));
    ASSERT_TRUE(ensureInstallation(vuvFolder(), other).ok);
    // The registration still names the first folder, so a start does not overwrite an existing
    // registration.
    EXPECT_EQ(shell::CadStandIn::registeredFolder(), standInFolder());
}

// A program file missing beside the program is said, once a start, and
// the start goes on without a CAD program.
TEST_F(Installation, WithoutAStandInNothingIsRegisteredAndTheUserIsTold) {
    // The cast holds because SetUp installed a ScriptedMessageService.
    auto& boxes = static_cast<gui::ScriptedMessageService&>(gui::MessageService::instance());
    // There are two starts, each cleared beforehand and each expected to produce exactly one box.
    // The warning is therefore given again on every start, not only on the first.
    for (int start = 1; start <= 2; ++start) {
        boxes.clear();
        ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
        // bin() holds no tessarin-cadhost, so nothing is registered.
        EXPECT_EQ(shell::CadStandIn::registeredFolder(), QString());
        ASSERT_EQ(boxes.boxes().size(), 1) << start;
        EXPECT_EQ(boxes.boxes().first().kind, gui::BoxKind::Warning);
        EXPECT_EQ(boxes.boxes().first().caption, QStringLiteral("Start von AutoCAD"));
        EXPECT_TRUE(boxes.boxes().first().text.contains(QDir(bin()).filePath("tessarin-cadhost")))
            << boxes.boxes().first().text.toStdString();
        EXPECT_TRUE(boxes.boxes().first().text.contains(QStringLiteral("Ersatzprogramm fehlt")));
    }
    // With the stand-in there, nothing is said.
    boxes.clear();
    ASSERT_TRUE(ensureInstallation(vuvFolder(), standInFolder()).ok);
    EXPECT_TRUE(boxes.boxes().isEmpty());
}

TEST_F(Installation, AnUnwritableLocationGivesOneMessageAndLeavesNothing) {
    // A file where a folder would have to be: no user, not even root, can
    // create the installation there.
    QFile blocker(home() + QStringLiteral("/data"));
    // An empty file named data makes every path below it impossible to create, regardless of
    // permissions.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // There are two depths: one needs several missing folders below data, the other only VUV.
    for (const QString& folder :
         {home() + QStringLiteral("/data/tessarin/VUV/"), home() + QStringLiteral("/data/VUV/")}) {
        const shell::InstallationResult result = ensureInstallation(folder, bin());
        EXPECT_FALSE(result.ok);
        EXPECT_NE(result.exitCode(), 0);
        // The folder is named in cleanPath form, without the trailing slash.
        EXPECT_TRUE(result.message.contains(QDir::cleanPath(folder))) << result.message.toStdString();
        EXPECT_TRUE(result.message.startsWith(QStringLiteral("Ich kann die Installation")))
            << result.message.toStdString();
    }
    // After both refusals home holds only the blocker; no SYS folder was made.
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("data")}));
}

TEST_F(Installation, AReadOnlyParentLeavesNoHalfMadeFolder) {
    // The body runs only when ranInAChildBoundByFilePermissions() returns false; otherwise the
    // test returns and passes.
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    // The owner may read and enter home but cannot create anything in it.
    QFile::setPermissions(home(), QFile::ReadOwner | QFile::ExeOwner);
    const shell::InstallationResult result = ensureInstallation(vuvFolder(), bin());
    // Write permission is given back right after the call and before any check, so the temporary
    // folder can be removed whatever the outcome.
    QFile::setPermissions(home(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(result.ok);
    // Neither a half-made VUV nor a SYS folder may remain.
    EXPECT_TRUE(QDir(home()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

// Programs installed in a folder named VUV, as an office installs them: the
// folder is the program folder, and the first start makes the installation
// in it beside the program's own files, or says which folder must be
// writable and leaves everything as it was.
TEST_F(Installation, AProgramFolderHoldingTheProgramGetsTheInstallationBesideIt) {
    ASSERT_TRUE(QDir().mkpath(vuvFolder()));
    const QString standIn = vuvFolder() + QStringLiteral("tessarin-cadhost");
    ASSERT_TRUE(QFile::copy(QDir(standInFolder()).filePath("tessarin-cadhost"), standIn));
    QFile program(vuvFolder() + QStringLiteral("tessarin"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("Programm");
    program.close();
    // The program's own files are recorded before the start; each one must keep its time and hash.
    const auto programFiles = snapshot();

    const shell::InstallationResult result = ensureInstallation(vuvFolder(), vuvFolder());
    ASSERT_TRUE(result.ok) << result.message.toStdString();
    for (const char* name : {"Kardune.INI", "DATABASE.DBF", "VKRX.DBF", "ObjProf.DBF", "AUTOINC.DBF"}) {
        EXPECT_TRUE(QFile::exists(installed(QString::fromLatin1(name)))) << name;
    }
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/SYS/VERSION.DAT")));
    const auto after = snapshot();
    // Only files are compared. The VUV folder's own entry changes its time as files are added to
    // it.
    for (const auto& [path, stamp] : programFiles) {
        if (QFileInfo(path).isFile()) {
            // at() throws if a program file disappeared, and gtest reports the exception as a
            // failure.
            EXPECT_EQ(after.at(path), stamp) << path.toStdString();
        }
    }
    EXPECT_EQ(QDir(home()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({QStringLiteral("SYS"), QStringLiteral("VUV")}));
    EXPECT_EQ(shell::CadStandIn::registeredFolder(), QDir::cleanPath(vuvFolder()));
    // The INI's folder entry points at the same place in native separators. The {} default makes
    // an absent key read as empty.
    EXPECT_EQ(win::getPrivateProfileString(QStringLiteral("Verzeichnisse"), QStringLiteral("AutoCAD"), {},
                                           1024, installed(QStringLiteral("Kardune.INI"))),
              QDir::toNativeSeparators(QDir::cleanPath(vuvFolder())));

    // A second start finds the installation and changes nothing.
    const shell::InstallationResult second = ensureInstallation(vuvFolder(), vuvFolder());
    EXPECT_TRUE(second.ok) << second.message.toStdString();
    EXPECT_EQ(snapshot(), after);
}

TEST_F(Installation, AFolderThatCannotBeWrittenIsNamedAndNothingIsLeft) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    ASSERT_TRUE(QDir().mkpath(vuvFolder()));
    ASSERT_TRUE(QFile::copy(QDir(standInFolder()).filePath("tessarin-cadhost"),
                            vuvFolder() + QStringLiteral("tessarin-cadhost")));
    // Owner and group may read and enter; nobody may write. writable adds only owner write back.
    const QFileDevice::Permissions readOnly =
        QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    const QFileDevice::Permissions writable = readOnly | QFile::WriteOwner;
    struct Case {
        QString readOnlyFolder;
        QString binFolder;
        QString remedy;
    };
    // The first two cases differ from the third in the expected remedy, depending on whether the
    // program folder is the installation folder itself.
    const Case cases[] = {
        // The program's own folder: TESSARIN_HOME would not help there.
        {vuvFolder(), vuvFolder(), QStringLiteral("Bitte machen Sie den genannten Ordner beschreibbar.")},
        // The folder beside it, which takes SYS.
        {home(), vuvFolder(), QStringLiteral("Bitte machen Sie den genannten Ordner beschreibbar.")},
        // A program folder elsewhere: another one can be named.
        {vuvFolder(), bin(),
         QStringLiteral("Bitte geben Sie mit TESSARIN_HOME einen beschreibbaren Ordner an.")},
    };
    // The cases run one after another on the same home, which stays empty because every case must
    // leave nothing behind.
    for (const Case& c : cases) {
        // SCOPED_TRACE adds both folders to each failure message inside the loop.
        SCOPED_TRACE(c.readOnlyFolder.toStdString() + " " + c.binFolder.toStdString());
        const auto before = snapshot();
        ASSERT_TRUE(QFile::setPermissions(c.readOnlyFolder, readOnly));
        const shell::InstallationResult result = ensureInstallation(vuvFolder(), c.binFolder);
        // Write permission is restored before the checks so the next case and the cleanup can
        // write.
        QFile::setPermissions(c.readOnlyFolder, writable);
        EXPECT_FALSE(result.ok);
        // The message names the read-only folder, cleaned of its trailing slash, and ends with the
        // remedy that fits the case.
        EXPECT_TRUE(result.message.contains(
            QStringLiteral("Der Ordner %1 ist nicht beschreibbar.").arg(QDir::cleanPath(c.readOnlyFolder))))
            << result.message.toStdString();
        EXPECT_TRUE(result.message.endsWith(c.remedy)) << result.message.toStdString();
        EXPECT_EQ(snapshot(), before);
        // Not even the stand-in is registered.
        EXPECT_EQ(shell::CadStandIn::registeredFolder(), QString());
    }
}

TEST_F(Installation, ADamagedOrMissingInstalledFileIsNamedAndLeftAsItIs) {
    // The test starts from a complete, good installation.
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    struct Case {
        const char* file;
        bool remove;
    };
    // There are three cases: VKRX.DBF replaced by bytes that are not a dBASE table, and
    // STRUCTURE.DBF and Kardune.INI removed.
    for (const Case c : {Case{"VKRX.DBF", false}, Case{"STRUCTURE.DBF", true}, Case{"Kardune.INI", true}}) {
        const QString path = installed(QString::fromLatin1(c.file));
        // The good file is kept under .kept and renamed back after each case, so every case starts
        // from a good installation.
        const QString kept = path + QStringLiteral(".kept");
        ASSERT_TRUE(QFile::rename(path, kept));
        if (!c.remove) {
            QFile damaged(path);
            ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
            damaged.write("kein dBASE");
            damaged.close();
        }
        // The snapshot is taken after the damage. The start must not repair, replace or add
        // anything.
        const auto before = snapshot();
        const shell::InstallationResult result = ensureInstallation(vuvFolder(), bin());
        EXPECT_FALSE(result.ok) << c.file;
        // The message must name the full path of the damaged or missing file.
        EXPECT_TRUE(result.message.contains(path)) << result.message.toStdString();
        EXPECT_EQ(snapshot(), before) << c.file;
        // The damaged file, if any, is removed first, because QFile::rename fails when the target
        // already exists.
        QFile::remove(path);
        ASSERT_TRUE(QFile::rename(kept, path));
    }
    // Once every file is restored, the installation is accepted again.
    EXPECT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    // The counter table the program makes again itself may be missing.
    ASSERT_TRUE(QFile::remove(installed(QStringLiteral("AUTOINC.DBF"))));
    EXPECT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
}

TEST_F(Installation, AnEmptyProgramFolderIsFilled) {
    ASSERT_TRUE(QDir().mkpath(vuvFolder()));
    // An existing but empty VUV folder is filled instead of being refused as damaged.
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("VKRX.DBF"))));
}

TEST_F(Installation, AnExistingSysFolderKeepsItsFilesAndGetsWhatItLacks) {
    ASSERT_TRUE(QDir().mkpath(home() + QStringLiteral("/SYS")));
    QFile own(home() + QStringLiteral("/SYS/Tessarin.DWT"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("Vorlage");
    own.close();
    // An existing SYS folder does not stop the start, and its own file must survive next to the
    // new VERSION.DAT.
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/SYS/VERSION.DAT")));
    EXPECT_TRUE(QFile::exists(home() + QStringLiteral("/SYS/Tessarin.DWT")));
}

TEST_F(Installation, TheMasterCatalogueHoldsTheFifteenSectionsForAnotherReader) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    const QStringList records = readWithDbfread(installed(QStringLiteral("VKRX.DBF")));
    // More than 100 records must be read, so an empty or truncated table fails here.
    ASSERT_GT(records.size(), 100);
    QStringList chapters;
    QStringList names;
    for (const QString& record : records) {
        const QStringList fields = record.split(QLatin1Char('|'));
        ASSERT_EQ(fields.size(), 3) << record.toStdString();
        // A code ending in 000 is a chapter heading. Its first two digits name the chapter, so
        // 04000 gives "04", and its FLAECHE must be 0.
        if (fields.at(0).endsWith(QLatin1String("000"))) {
            chapters.append(fields.at(0).left(2));
            EXPECT_EQ(fields.at(2), QStringLiteral("0"));
        } else if (!fields.at(0).endsWith(QLatin1String("00"))) {
            EXPECT_TRUE(QStringList({"1", "2", "3"}).contains(fields.at(2))) << record.toStdString();
        }
        names.append(fields.at(1));
    }
    // Width 2, base 10 and zero padding give "01" through "15". The chapters must appear exactly
    // in this order, each once.
    QStringList expected;
    for (int chapter = 1; chapter <= 15; ++chapter) {
        expected.append(QStringLiteral("%1").arg(chapter, 2, 10, QLatin1Char('0')));
    }
    EXPECT_EQ(chapters, expected);
    // These names contain umlauts and ß, so they match only if the cp1252 text in the table
    // decodes correctly.
    for (const char* everyday :
         {"Wohnbauflächen (W)", "Allgemeine Wohngebiete (WA)", "Mischgebiete (MI)", "Gewerbegebiete (GE)",
          "Straßenverkehrsflächen", "Grünflächen", "Wasserflächen", "Baugrenze", "Baulinie",
          "Grenze des räumlichen Geltungsbereichs des Bebauungsplans"}) {
        EXPECT_TRUE(names.contains(QString::fromUtf8(everyday))) << everyday;
    }
}

TEST_F(Installation, TablesMadeFromTheInstalledDictionaryNeedNoUpgrade) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    // CDBKPATH is set to VUV; the checks below expect the created tables to appear there.
    tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), vuvFolder());
    tessarin::tables::installDictionary();
    for (const tessarin::tables::DictionaryTable& entry : tessarin::tables::installedDictionary()) {
        MyServer maker;
        const QString probe = entry.name + QStringLiteral("_New");
        // Each dictionary entry makes a probe table <name>_New from the installed dictionary,
        // which must then exist as a .DBF in VUV.
        ASSERT_TRUE(maker.CREATEFROMDIC(probe, QStringLiteral("DBFCDX"))) << entry.name.toStdString();
        EXPECT_TRUE(QFile::exists(installed(probe + QStringLiteral(".DBF"))));
    }
    // The master catalogue has the dictionary's layout: checking it changes nothing.
    QFile table(installed(QStringLiteral("VKRX.DBF")));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    // The raw bytes are kept so the check below can be shown to have rewritten nothing.
    const QByteArray before = table.readAll();
    table.close();
    MyServer catalogue;
    bool updated = false;
    // The structure check must report no update, leave the bytes identical and make no VKRX.BAK.
    EXPECT_TRUE(catalogue.CHKSTRUCFROMDIC(QStringLiteral("VKRX"), QStringLiteral("DBFCDX"),
                                          QStringLiteral("VKRX"), &updated));
    EXPECT_FALSE(updated);
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    EXPECT_EQ(table.readAll(), before);
    EXPECT_FALSE(QFile::exists(installed(QStringLiteral("VKRX.BAK"))));
    // The global is process-wide, so it is reset to an empty QVariant for later tests.
    tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), QVariant());
}

TEST_F(Installation, TheStandardProfileDrewItsNumberFromTheCounter) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    // The profile table uses the DBFNTX driver, while VKRX is opened with DBFCDX.
    MyServer profiles(installed(QStringLiteral("ObjProf.DBF")), true, true, QStringLiteral("DBFNTX"));
    ASSERT_TRUE(profiles.Used());
    ASSERT_EQ(profiles.RecCount(), 1);
    EXPECT_EQ(profiles.FieldGet("NAME").toString().trimmed(), QStringLiteral("Standard"));
    EXPECT_EQ(profiles.FieldGet("DATEI").toString().trimmed(), QStringLiteral("DODIRID"));
    EXPECT_EQ(profiles.FieldGet("INFO").toString(), QStringLiteral("Der vorgabemäßige Profilname"));
    // The profile took number 1. The next call to the counter yields 2, which shows that 1 was
    // drawn from AUTOINC rather than written directly.
    EXPECT_EQ(profiles.FieldGet("NR").toInt(), 1);
    dbAutoInc counters(installed(QStringLiteral("AUTOINC.DBF")));
    counters.SetIndex(installed(QStringLiteral("AUTOINC.NTX")));
    EXPECT_EQ(counters.NewID(QStringLiteral("ObjProf")), 2);
}

TEST_F(Installation, TheStandardProfileOpensFromTheMasterCatalogueAtFirstUse) {
    ASSERT_TRUE(ensureInstallation(vuvFolder(), bin()).ok);
    // The missing stand-in was said; what follows must ask nothing.
    static_cast<gui::ScriptedMessageService&>(gui::MessageService::instance()).clear();
    // CDBKPATH, OINI and the dictionary are all set up before dbFestsetz is constructed in the
    // block below.
    tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), vuvFolder());
    tessarin::utility::IniFileSpec ini(installed(QStringLiteral("Kardune.INI")));
    tessarin::fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(ini));
    tessarin::tables::installDictionary();
    {
        // The block ends the catalogue object's life before the file checks and AxitGlobal.
        tessarin::catalogue::dbFestsetz catalogue;
        ASSERT_TRUE(catalogue.Used());
        // 01103 is the code of the Allgemeine Wohngebiete record.
        EXPECT_TRUE(catalogue.Seek(QStringLiteral("01103")));
        EXPECT_EQ(catalogue.FieldGet("TYPUS").toString().trimmed(),
                  QStringLiteral("Allgemeine Wohngebiete (WA)"));
        // The catalogue opened through dbFestsetz must hold the same records as the installed
        // VKRX.DBF.
        EXPECT_EQ(catalogue.RecCount(), installedRecordCount());
    }
    // The first use creates DODIRID.DBF, the name held in the standard profile's DATEI field.
    EXPECT_TRUE(QFile::exists(installed(QStringLiteral("DODIRID.DBF"))));
    EXPECT_EQ(tessarin::catalogue::GetCurrentProfile(), QStringLiteral("DODIRID"));
    // Nothing asked the user anything: no missing table, no upgrade.
    for (const auto& box :
         static_cast<gui::ScriptedMessageService&>(gui::MessageService::instance()).boxes()) {
        ADD_FAILURE() << box.caption.toStdString() << ": " << box.text.toStdString();
    }
    tessarin::fennick::AxitGlobal();
}

TEST(CatalogueSource, RefusesLinesThatWouldMakeABrokenRecord) {
    // Each case places one bad line after a comment line and an empty line. The error must
    // therefore start with "Zeile 3:", which shows that both of those lines count.
    struct Case {
        const char* line;
        const char* fault;
    };
    // The faults are, in order: 7 columns instead of 8; a four-digit code; a heading code ending
    // in 00 given a topology; a heading mark on a code that is not a heading; the topology X; the
    // colour 256 and a non-number; and an empty name. The colours 1, 5 and 6 pass in the next
    // test.
    const Case cases[] = {
        {"01101 | F | HA_FL | 1 | ANSI31 | WS | § 2 BauNVO", "Spalten"},
        {"0110 | F | HA_FL | 1 | ANSI31 | WS | § 2 BauNVO | 1.1.1", "fünfstellig"},
        {"01100 | F | HA_FL | 1 | ANSI31 | WS | § 2 BauNVO | 1.1.1", "Überschriften"},
        {"01101 | - |  |  |  | WS | § 2 BauNVO | 1.1.1", "Überschriften"},
        {"01101 | X | HA_FL | 1 | ANSI31 | WS | § 2 BauNVO | 1.1.1", "Topologie"},
        {"01101 | F | HA_FL | 256 | ANSI31 | WS | § 2 BauNVO | 1.1.1", "Farbe"},
        {"01101 | F | HA_FL | rot | ANSI31 | WS | § 2 BauNVO | 1.1.1", "Farbe"},
        {"01101 | F | HA_FL | 1 | ANSI31 |  | § 2 BauNVO | 1.1.1", "Bezeichnung"},
    };
    for (const Case& c : cases) {
        QList<shell::CatalogueLine> lines;
        QString error;
        EXPECT_FALSE(shell::parseCatalogueSource(QStringLiteral("# Kopf\n\n") + QString::fromUtf8(c.line),
                                                 lines, error))
            << c.line;
        EXPECT_TRUE(error.startsWith(QStringLiteral("Zeile 3:"))) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << error.toStdString();
    }
}

TEST(CatalogueSource, EachTopologyGetsItsRepresentation) {
    QList<shell::CatalogueLine> lines;
    QString error;
    ASSERT_TRUE(shell::parseCatalogueSource(
        QStringLiteral("01103 | F | HA_FL | 1 | ANSI31 | WA | § 4 | 1.1.3\n"
                       "03005 | L | MARKI | 5 | DASHDOT | Baugrenze | § 23 | 3.5\n"
                       "04102 | P | PUNKT | 6 | PZ_SCHULE | Schule | § 9 | 4.1\n"
                       "04000 | - | | | | Gemeinbedarf | § 9 | 4\n"),
        lines, error))
        << error.toStdString();
    // catalogueRecord's pairs are turned into a map of strings. Because operator[] inserts missing
    // keys as empty, absence is checked with count.
    const auto record = [&](int i) {
        std::map<QString, QString> fields;
        for (const auto& [name, value] : shell::catalogueRecord(lines.at(i))) {
            fields[name] = value.toString();
        }
        return fields;
    };
    // An area line (F) gets FLAECHE 1 and its hatch from column 5 with ",_I" added, plus a SOLID
    // fill. Colour 1 is padded to width 3 as "  1", and L_S_FAR is "  7" though the line gives no
    // second colour. The last column becomes the PlanZV reference.
    auto area = record(0);
    EXPECT_EQ(area["FLAECHE"], "1");
    EXPECT_EQ(area["HPNAME"], "ANSI31,_I");
    EXPECT_EQ(area["HPNAME_F"], "SOLID,_I");
    EXPECT_EQ(area["L_F_FAR"], "  1");
    EXPECT_EQ(area["L_S_FAR"], "  7");
    EXPECT_EQ(area["L_G_LTP"], "continuous");
    EXPECT_EQ(area["RECHT2"], "PlanZV 1990, Anlage Nr. 1.1.3");
    // A line (L) gets FLAECHE 2, column 3 as MODE and column 5 as its line type, with no hatch.
    auto line = record(1);
    EXPECT_EQ(line["FLAECHE"], "2");
    EXPECT_EQ(line["MODE"], "MARKI");
    EXPECT_EQ(line["L_F_LTP"], "DASHDOT");
    EXPECT_EQ(line.count("HPNAME"), 0u);
    auto point = record(2);
    // A point (P) gets FLAECHE 3 and column 5 as SYMB.
    EXPECT_EQ(point["FLAECHE"], "3");
    EXPECT_EQ(point["SYMB"], "PZ_SCHULE");
    auto heading = record(3);
    // A heading (-) gets FLAECHE 0 and none of the drawing fields.
    EXPECT_EQ(heading["FLAECHE"], "0");
    EXPECT_EQ(heading.count("MODE"), 0u);
    EXPECT_EQ(heading.count("L_F_NAM"), 0u);
}

} // namespace
