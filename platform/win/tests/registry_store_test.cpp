/*
 * Exercises RegistryStore, which keeps registry keys and values in a SQLite database file, only
 * through its public calls. The tests cover round trips of every value type, names that match
 * without regard to case, separate roots, the status codes for missing or refused operations, and
 * reading and writing whole trees. They also cover damaged, unreachable and locked files. Each
 * test gets a fresh temporary folder and a store bound to registry.db inside it; reads and flush
 * leave no file behind, as one test checks. Statuses are the long codes of win_status.h, with 0
 * meaning success.
 */
#include "support/captured_messages.h"
#include "support/thread_waits.h"
#include "testing/bound_by_file_permissions.h"
#include "win/registry_store.h"
#include "win/win_status.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

using namespace tessarin::win;

namespace {

class RegistryStoreTest : public ::testing::Test {
protected:
    // Declared before `file` and `store` because members are built in declaration order: `file`
    // calls dir.filePath and `store` takes `file`, so moving this member down would use an unbuilt
    // QTemporaryDir.
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("registry.db"));
    RegistryStore store{file};

    // Queries one value and checks its status against `expected`, which defaults to 0 (success).
    // EXPECT rather than ASSERT lets a failed lookup still return the default-constructed value,
    // so the calling test goes on and reports every mismatch. The path is streamed into the
    // failure message.
    RegistryValue read(RegistryRoot root, const QString& path, const QString& name, long expected = 0) {
        RegistryValue value;
        EXPECT_EQ(store.queryValue(root, path, name, value), expected) << path.toStdString();
        return value;
    }
};

// The open is not checked: a file that cannot be opened gives empty bytes. Callers use this to
// compare a file before and after the store touched it.
QByteArray fileBytes(const QString& file) {
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Each case is written and read back, then compared with RegistryValue's ==. The edge cases are an
// empty string, 5000 characters, the highest DWORD, binary data with embedded zero bytes, empty
// binary data, a multi-string list with an empty member, and an empty list.
TEST_F(RegistryStoreTest, EveryKeptTypeComesBackAsWritten) {
    const struct {
        const char* name;
        RegistryValue value;
    } cases[] = {
        {"text", RegistryValue::string(QStringLiteral("Größe ändern"))},
        {"empty text", RegistryValue::string(QString())},
        {"long text", RegistryValue::string(QString(5000, QLatin1Char('x')))},
        {"expand", RegistryValue::expandString(QStringLiteral("%HOME%/VUV"))},
        {"zero", RegistryValue::dword(0)},
        {"highest", RegistryValue::dword(0xffffffffu)},
        {"bytes", RegistryValue::binary(QByteArray("\x00\x01\xff\x00", 4))},
        {"no bytes", RegistryValue::binary(QByteArray())},
        {"list", RegistryValue::multiString({QStringLiteral("a"), QString(), QStringLiteral("ü")})},
        {"empty list", RegistryValue::multiString({})},
    };
    for (const auto& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // ASSERT stops the loop at the first refused write, so later cases never read back a value
        // that was not stored.
        ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("Software\\Test"), name, c.value), 0);
        EXPECT_TRUE(read(RootCurrentUser, QStringLiteral("Software\\Test"), name) == c.value) << c.name;
    }
}

TEST_F(RegistryStoreTest, NamesDifferingOnlyInCaseAreOneNameAndKeepTheirFirstCase) {
    ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("Software\\Fläche"),
                             QStringLiteral("größe_merken"), RegistryValue::dword(1)),
              0);
    // The path and the name differ from the first write only in case, so this overwrites the value
    // 1 with 2 instead of adding a second value.
    ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("SOFTWARE\\FLÄCHE"),
                             QStringLiteral("GRÖßE_MERKEN"), RegistryValue::dword(2)),
              0);
    // A third spelling of both path and name still finds the one value, now 2.
    EXPECT_EQ(
        read(RootCurrentUser, QStringLiteral("software\\fläche"), QStringLiteral("Größe_Merken")).number, 2u);

    QList<NamedRegistryValue> values;
    ASSERT_EQ(store.values(RootCurrentUser, QStringLiteral("SOFTWARE\\FLÄCHE"), values), 0);
    ASSERT_EQ(values.size(), 1);
    // The listed name keeps the spelling of the first write, not that of the later overwrite.
    EXPECT_EQ(values[0].name, QStringLiteral("größe_merken"));
    QStringList names;
    ASSERT_EQ(store.subKeyNames(RootCurrentUser, QStringLiteral("SOFTWARE"), names), 0);
    // The key likewise keeps the case it was created with, although the listing was asked for with
    // "SOFTWARE".
    EXPECT_EQ(names, QStringList{QStringLiteral("Fläche")});

    // ß has no upper-case form: "GROSSE" is another name.
    read(RootCurrentUser, QStringLiteral("Software\\Fläche"), QStringLiteral("GROSSE_MERKEN"),
         StatusFileNotFound);
}

TEST_F(RegistryStoreTest, RootsAreSeparateTrees) {
    ASSERT_EQ(
        store.setValue(RootCurrentUser, QStringLiteral("K"), QStringLiteral("v"), RegistryValue::dword(1)),
        0);
    read(RootLocalMachine, QStringLiteral("K"), QStringLiteral("v"), StatusFileNotFound);
    read(RootClassesRoot, QStringLiteral("K"), QStringLiteral("v"), StatusFileNotFound);
    RegistryValue value;
    // RootPerformanceData is not a tree the store keeps: it answers an invalid handle, not "not
    // found".
    EXPECT_EQ(store.queryValue(RootPerformanceData, QStringLiteral("K"), QStringLiteral("v"), value),
              StatusInvalidHandle);
}

TEST_F(RegistryStoreTest, DefaultValueAndReplacedType) {
    // An empty QString as the name addresses the key's default value.
    ASSERT_EQ(store.setValue(RootClassesRoot, QStringLiteral("Excel.Application\\CLSID"), QString(),
                             RegistryValue::string(QStringLiteral("{00024500}"))),
              0);
    EXPECT_EQ(read(RootClassesRoot, QStringLiteral("Excel.Application\\CLSID"), QString()).text,
              QStringLiteral("{00024500}"));
    // Writing the same name with another type replaces both type and contents; the string is gone
    // and the value reads back as DWORD 7.
    ASSERT_EQ(store.setValue(RootClassesRoot, QStringLiteral("Excel.Application\\CLSID"), QString(),
                             RegistryValue::dword(7)),
              0);
    const auto value = read(RootClassesRoot, QStringLiteral("Excel.Application\\CLSID"), QString());
    EXPECT_EQ(value.type, RegistryType::DWord);
    EXPECT_EQ(value.number, 7u);
}

// "K\\K\\..." with the given number of levels.
QString nested(int levels) {
    // For example, nested(3) gives "K\\K\\K", and nested(0) gives an empty string.
    QStringList parts;
    for (int i = 0; i < levels; ++i)
        parts += QStringLiteral("K");
    return parts.join(QLatin1Char('\\'));
}

TEST_F(RegistryStoreTest, StatusesOfMissingAndRefusedThings) {
    // Braced initializer lists are evaluated left to right, so the calls below run in the order
    // listed and later cases see what earlier ones did. For instance, "delete leaf" removes A\B\C
    // only after "delete key with subkeys" was refused because C still existed.
    ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("A\\B\\C")), 0);
    QStringList names;
    const struct {
        const char* what;
        long status;
        long expected;
    } cases[] = {
        {"open existing", store.openKey(RootCurrentUser, QStringLiteral("a\\b")), 0},
        {"open missing", store.openKey(RootCurrentUser, QStringLiteral("A\\X")), StatusFileNotFound},
        {"open root", store.openKey(RootUsers, QString()), 0},
        {"empty part", store.createKey(RootCurrentUser, QStringLiteral("A\\\\B")), StatusInvalidParameter},
        {"line break in a key name", store.createKey(RootCurrentUser, QStringLiteral("A\nB")),
         StatusInvalidParameter},
        {"tab in a key name", store.createKey(RootCurrentUser, QStringLiteral("A\\B\tC")),
         StatusInvalidParameter},
        {"longest key name", store.createKey(RootCurrentUser, QString(255, QLatin1Char('k'))), 0},
        {"key name too long", store.createKey(RootCurrentUser, QString(256, QLatin1Char('k'))),
         StatusInvalidParameter},
        {"deepest key", store.createKey(RootCurrentUser, nested(512)), 0},
        {"key nested too deep", store.createKey(RootCurrentUser, nested(513)), StatusInvalidParameter},
        {"longest value name",
         store.setValue(RootCurrentUser, QStringLiteral("A"), QString(16383, QLatin1Char('v')),
                        RegistryValue::dword(1)),
         0},
        {"value name too long",
         store.setValue(RootCurrentUser, QStringLiteral("A"), QString(16384, QLatin1Char('v')),
                        RegistryValue::dword(1)),
         StatusInvalidParameter},
        {"tree with a control character",
         store.writeTree({{RootCurrentUser, QStringLiteral("A\\Neu\x01"), {}}}), StatusInvalidParameter},
        {"bad root", store.createKey(RegistryRoot(42), QStringLiteral("A")), StatusInvalidHandle},
        {"bad type",
         store.setValue(RootCurrentUser, QStringLiteral("A"), QStringLiteral("v"), RegistryValue{}),
         StatusInvalidParameter},
        {"delete missing value", store.deleteValue(RootCurrentUser, QStringLiteral("A"), QStringLiteral("v")),
         StatusFileNotFound},
        {"delete value of missing key",
         store.deleteValue(RootCurrentUser, QStringLiteral("Z"), QStringLiteral("v")), StatusFileNotFound},
        {"delete key with subkeys", store.deleteKey(RootCurrentUser, QStringLiteral("A\\B")),
         StatusAccessDenied},
        {"delete missing key", store.deleteKey(RootCurrentUser, QStringLiteral("A\\X")), StatusFileNotFound},
        {"delete root", store.deleteTree(RootCurrentUser, QString()), StatusAccessDenied},
        {"list missing key", store.subKeyNames(RootCurrentUser, QStringLiteral("Q"), names),
         StatusFileNotFound},
        {"delete leaf", store.deleteKey(RootCurrentUser, QStringLiteral("a\\b\\c")), 0},
        {"leaf gone", store.openKey(RootCurrentUser, QStringLiteral("A\\B\\C")), StatusFileNotFound},
        {"flush", store.flush(RootCurrentUser), 0},
    };
    // The statuses were all taken while the array was built; this loop only compares them, naming
    // each case by its `what`.
    for (const auto& c : cases)
        EXPECT_EQ(c.status, c.expected) << c.what;
}

TEST_F(RegistryStoreTest, DeleteTreeTakesValuesAndSubkeysAlong) {
    // The writes create T\A\B and T\C with one value each, plus the sibling U, which must survive
    // the deletion.
    ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("T\\A\\B"), QStringLiteral("v"),
                             RegistryValue::dword(1)),
              0);
    ASSERT_EQ(
        store.setValue(RootCurrentUser, QStringLiteral("T\\C"), QStringLiteral("w"), RegistryValue::dword(2)),
        0);
    ASSERT_EQ(
        store.setValue(RootCurrentUser, QStringLiteral("U"), QStringLiteral("x"), RegistryValue::dword(3)),
        0);
    // The lower-case "t" still matches T; the whole subtree goes, with its values.
    ASSERT_EQ(store.deleteTree(RootCurrentUser, QStringLiteral("t")), 0);
    EXPECT_EQ(store.openKey(RootCurrentUser, QStringLiteral("T")), StatusFileNotFound);
    // A new key of the same name starts empty.
    ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("T\\A\\B")), 0);
    // The recreated T\A\B does not inherit the deleted value v.
    read(RootCurrentUser, QStringLiteral("T\\A\\B"), QStringLiteral("v"), StatusFileNotFound);
    // A key outside the deleted tree keeps its value.
    EXPECT_EQ(read(RootCurrentUser, QStringLiteral("U"), QStringLiteral("x")).number, 3u);
}

TEST_F(RegistryStoreTest, SubkeysAreListedByTheirUpperCaseForm) {
    // The keys are created in an order that differs from the expected one, so the check tests
    // sorting, not insertion order. Lower-case "zeta" lands between Beta and ärger because its
    // upper-case form is compared.
    for (const char* name : {"zeta", "Beta", "ärger", "Alpha", "Ölbild"})
        ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("L\\") + QString::fromUtf8(name)), 0);
    QStringList names;
    ASSERT_EQ(store.subKeyNames(RootCurrentUser, QStringLiteral("L"), names), 0);
    // In Windows-1252, Ä and Ö come after Z.
    EXPECT_EQ(names.join(QLatin1Char(',')), QStringLiteral("Alpha,Beta,zeta,ärger,Ölbild"));
}

TEST_F(RegistryStoreTest, TreeComesBackParentsFirstAndIsWrittenWhole) {
    // These writes only create the keys down to Tessarin2000 and Projekte. Software\Ostrel exists
    // only as their parent and holds no values, yet readTree still lists it.
    ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("Software\\Ostrel\\Tessarin2000"),
                             QStringLiteral("Currentprofile"),
                             RegistryValue::string(QStringLiteral("Standard"))),
              0);
    ASSERT_EQ(store.setValue(RootCurrentUser, QStringLiteral("Software\\Ostrel\\Tessarin2000\\Projekte"),
                             QStringLiteral("1"), RegistryValue::string(QStringLiteral("Nord"))),
              0);
    QList<RegistryKeyData> tree;
    // The start key is given in another case than it was stored in; the returned paths carry the
    // stored spelling.
    ASSERT_EQ(store.readTree(RootCurrentUser, QStringLiteral("SOFTWARE\\ostrel"), tree), 0);
    ASSERT_EQ(tree.size(), 3);
    EXPECT_EQ(tree[0].path, QStringLiteral("Software\\Ostrel"));
    EXPECT_EQ(tree[1].path, QStringLiteral("Software\\Ostrel\\Tessarin2000"));
    EXPECT_EQ(tree[2].path, QStringLiteral("Software\\Ostrel\\Tessarin2000\\Projekte"));
    // Only Tessarin2000 holds a value, which checks that values are placed under the right key.
    ASSERT_EQ(tree[1].values.size(), 1);

    // A store on a different file, so writeTree is checked by rebuilding the tree from nothing and
    // reading it back key by key and value by value.
    RegistryStore copy(dir.filePath(QStringLiteral("copy.db")));
    ASSERT_EQ(copy.writeTree(tree), 0);
    QList<RegistryKeyData> again;
    ASSERT_EQ(copy.readTree(RootCurrentUser, QStringLiteral("Software\\Ostrel"), again), 0);
    ASSERT_EQ(again.size(), tree.size());
    for (qsizetype i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(again[i].path, tree[i].path);
        ASSERT_EQ(again[i].values.size(), tree[i].values.size());
        for (qsizetype j = 0; j < tree[i].values.size(); ++j)
            EXPECT_TRUE(again[i].values[j].value == tree[i].values[j].value);
    }

    // One bad value anywhere and nothing of the tree is written.
    tree.append({RootCurrentUser, QStringLiteral("Neu"), {{QStringLiteral("x"), RegistryValue{}}}});
    // Renaming the first entry means a partial write would leave a key "Anderswo" behind, which
    // the last check looks for.
    tree[0].path = QStringLiteral("Anderswo");
    RegistryStore third(dir.filePath(QStringLiteral("third.db")));
    // The appended key holds a default RegistryValue, whose type the store refuses, as "bad type"
    // in the status test shows.
    EXPECT_EQ(third.writeTree(tree), StatusInvalidParameter);
    EXPECT_EQ(third.openKey(RootCurrentUser, QStringLiteral("Anderswo")), StatusFileNotFound);
}

TEST_F(RegistryStoreTest, ReadingCreatesNoFile) {
    RegistryValue value;
    EXPECT_EQ(store.queryValue(RootCurrentUser, QStringLiteral("A"), QStringLiteral("b"), value),
              StatusFileNotFound);
    // flush of a root that was never written succeeds without making the file.
    EXPECT_EQ(store.flush(RootCurrentUser), 0);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(RegistryStoreTest, TheFileComesFromTheEnvironment) {
    // The two variables are saved so they can be put back after the test. Only EXPECTs follow, so
    // the restore always runs.
    const QByteArray oldRegistry = qgetenv("TESSARIN_REGISTRY");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // An empty TESSARIN_REGISTRY counts as unset: the file then falls under XDG_CONFIG_HOME, in
    // tessarin/registry.db.
    qputenv("TESSARIN_REGISTRY", QByteArray());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    const QString expected = dir.filePath(QStringLiteral("config/tessarin/registry.db"));
    EXPECT_EQ(RegistryStore::defaultFile(), expected);
    // A default-constructed store uses defaultFile(). Creating a key makes the file together with
    // the missing config/tessarin folders.
    EXPECT_EQ(RegistryStore().createKey(RootCurrentUser, QStringLiteral("X")), 0);
    EXPECT_TRUE(QFile::exists(expected));
    // Once TESSARIN_REGISTRY is set, its value is the file itself, with no folder added.
    qputenv("TESSARIN_REGISTRY", file.toUtf8());
    EXPECT_EQ(RegistryStore::defaultFile(), file);
    qputenv("TESSARIN_REGISTRY", oldRegistry);
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

TEST_F(RegistryStoreTest, DamagedOrForeignFileIsReportedAndLeftAlone) {
    struct Case {
        const char* what;
        QString file;
    };
    // Three files the store must refuse: filler bytes that are no database at all, a valid SQLite
    // database with other tables, and a real store file with one page overwritten.
    const QString garbage = dir.filePath(QStringLiteral("garbage.db"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, '\x5a'));
    }
    const QString foreign = dir.filePath(QStringLiteral("foreign.db"));
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "CREATE TABLE adressen(name TEXT); INSERT INTO adressen VALUES('x')", nullptr,
                     nullptr, nullptr);
        sqlite3_close(db);
    }
    const QString truncated = dir.filePath(QStringLiteral("truncated.db"));
    {
        // 200 values of 100 characters make the file well over 8192 bytes, so the overwritten
        // range lies inside real content.
        RegistryStore good(truncated);
        for (int i = 0; i < 200; ++i)
            ASSERT_EQ(good.setValue(RootCurrentUser, QStringLiteral("K%1").arg(i), QStringLiteral("v"),
                                    RegistryValue::string(QString(100, QLatin1Char('x')))),
                      0);
        QFile f(truncated);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // The first 4096 bytes, which hold the SQLite header, stay intact, so the file still opens
        // as a database and the damage shows only when its pages are read.
        bytes.replace(4096, 4096, QByteArray(4096, '\xee'));
        f.seek(0);
        f.write(bytes);
    }
    for (const Case& c :
         {Case{"garbage", garbage}, Case{"foreign", foreign}, Case{"damaged page", truncated}}) {
        // The bytes are taken before the store is constructed, so the final comparison covers
        // everything the store does with the file.
        const QByteArray before = fileBytes(c.file);
        RegistryStore damaged(c.file);
        // Collects the messages of the registry's log category for this case only.
        tessarin::testing::CapturedMessages log("tessarin.win.registry");
        RegistryValue value;
        QList<RegistryKeyData> tree;
        // An empty path reads the whole root. Both the read and the following write must be
        // refused with StatusBadDatabase.
        const long read = damaged.readTree(RootCurrentUser, QString(), tree);
        const long write = damaged.setValue(RootCurrentUser, QStringLiteral("K"), QStringLiteral("v"),
                                            RegistryValue::dword(1));
        const std::string err = log.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(read, StatusBadDatabase) << c.what;
        EXPECT_EQ(write, StatusBadDatabase) << c.what;
        // The message must contain this word and the file's path, so the user learns which file is
        // damaged.
        EXPECT_NE(err.find("beschädigt"), std::string::npos) << c.what << ": " << err;
        EXPECT_NE(err.find(c.file.toStdString()), std::string::npos) << c.what;
        // The store neither repairs nor overwrites a damaged file.
        EXPECT_EQ(fileBytes(c.file), before) << c.what;
    }
}

TEST_F(RegistryStoreTest, AFileThatCannotBeOpenedAnswersAccessDenied) {
    // This makes the fixture's file exist, so in the second case below a regular file sits where a
    // folder of the path should be.
    ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("A")), 0);
    const struct {
        const char* what;
        QString path;
        long read;
    } cases[] = {
        {"a folder where the file should be", dir.path(), StatusAccessDenied},
        // Nothing can be there, so a reader finds nothing; a writer cannot create it.
        {"a file where its folder should be", file + QStringLiteral("/sub/registry.db"), StatusFileNotFound},
    };
    // In both cases a write answers access denied and logs a message containing "zugegriffen".
    // Only the read differs, as the `read` field gives.
    for (const auto& c : cases) {
        RegistryStore unusable(c.path);
        tessarin::testing::CapturedMessages log("tessarin.win.registry");
        EXPECT_EQ(unusable.openKey(RootCurrentUser, QStringLiteral("A")), c.read) << c.what;
        EXPECT_EQ(unusable.createKey(RootCurrentUser, QStringLiteral("A")), StatusAccessDenied) << c.what;
        const std::string err = log.messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_NE(err.find("zugegriffen"), std::string::npos) << c.what << ": " << err;
    }
}

TEST_F(RegistryStoreTest, UnreadableFileAnswersAccessDenied) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("A")), 0);
    // With no permissions at all, the existing file can no longer be opened, which the store
    // reports as access denied.
    QFile::setPermissions(file, QFileDevice::Permissions());
    tessarin::testing::CapturedMessages log("tessarin.win.registry");
    EXPECT_EQ(store.openKey(RootCurrentUser, QStringLiteral("A")), StatusAccessDenied);
    const std::string err = log.messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(err.find("zugegriffen"), std::string::npos) << err;
    // Owner read and write come back at the end; EXPECT, not ASSERT, above keeps this line
    // reached.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST_F(RegistryStoreTest, AWriterWaitsForAnotherOneInsteadOfFailing) {
    ASSERT_EQ(store.createKey(RootCurrentUser, QStringLiteral("A")), 0);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the database's write lock on a second connection and holds it until
    // the thread below commits.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Readers are not held up by the writer.
    EXPECT_EQ(store.openKey(RootCurrentUser, QStringLiteral("A")), 0);
    // The other writer ends once this one waits for it.
    std::thread release([other, writer = tessarin::testing::ThreadWaitWatch(::gettid())] {
        // COMMIT waits until sawAWait returns. So the setValue below meets a lock that is still
        // held, and a store that failed at once on a busy database would fail this test.
        writer.sawAWait();
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    // It must succeed after the other writer commits, not answer a busy or locked status.
    EXPECT_EQ(
        store.setValue(RootCurrentUser, QStringLiteral("A"), QStringLiteral("v"), RegistryValue::dword(5)),
        0);
    // The thread is joined before the other connection is closed, since the thread still uses that
    // connection.
    release.join();
    sqlite3_close(other);
    // The value written while the other writer held the lock is stored.
    EXPECT_EQ(read(RootCurrentUser, QStringLiteral("A"), QStringLiteral("v")).number, 5u);
}

} // namespace
