/*
 * Exercises RegTool::run in-process through reg(), which captures the exit code and both output
 * texts, with each test working on its own PrivateRegistry. The tests cover adding, querying and
 * deleting values of each type, and the split between command-line mistakes (2, with the help) and
 * refusals (1). They also cover export and import round trips, an import that fails as a whole,
 * and German messages for damaged, unwritable, full or read-only registry files. Refusals are
 * checked in both the tool's error text and the log category tessarin.win.registry, caught by
 * refusalOf. The full-disk case needs a private tmpfs and is skipped where the system allows none.
 */
#include "reg_tool.h"
#include "support/captured_messages.h"
#include "support/child_process.h"
#include "support/private_registry.h"
#include "testing/bound_by_file_permissions.h"
#include "win/registry_store.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using namespace tessarin::win;
using tessarin::testing::PrivateRegistry;
using tessarin::tools::RegTool;

namespace {

struct Result {
    int code;
    QString out;
    QString err;
};

// Runs one command on a fresh RegTool and hands back its exit code with what it wrote to out and
// err.
Result reg(const QStringList& arguments) {
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int code = RegTool().run(arguments, outStream, errStream);
    return {code, out, err};
}

// A file that cannot be opened reads as empty text, so the comparison that uses it fails.
QString readFile(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QString::fromUtf8(f.readAll());
}

// A file for import beside the private registry.
QString importFile(const PrivateRegistry& registry, const char* text) {
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void; after a failed open the path is still returned.
    const QString file = registry.path(QStringLiteral("import.txt"));
    QFile f(file);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    return file;
}

// Each case adds one value and then queries it by name. The expected line shows the output layout:
// four spaces, name, four spaces, type, four spaces, data, with texts quoted, numbers decimal and
// bytes spaced. The cases also show that type names are taken in any case, that 0xff reads as 255,
// that a\0b splits into two strings, and that /ve sets the default value, shown as (Standard).
TEST(RegTool, AddsQueriesAndDeletesValuesOfEveryType) {
    PrivateRegistry registry;
    const QString key = QStringLiteral("HKCU\\SOFTWARE\\Ostrel\\Tessarin2000\\Extras");
    const struct {
        QStringList add;
        const char* line;
    } cases[] = {
        {{QStringLiteral("/v"), QStringLiteral("ACAD-Profil"), QStringLiteral("/d"),
          QStringLiteral("Kardune")},
         "    ACAD-Profil    REG_SZ    \"Kardune\""},
        {{QStringLiteral("/v"), QStringLiteral("Allgemein-Größe_merken"), QStringLiteral("/t"),
          QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("1")},
         "    Allgemein-Größe_merken    REG_DWORD    1"},
        {{QStringLiteral("/v"), QStringLiteral("Hex"), QStringLiteral("/t"), QStringLiteral("reg_dword"),
          QStringLiteral("/d"), QStringLiteral("0xff")},
         "    Hex    REG_DWORD    255"},
        {{QStringLiteral("/v"), QStringLiteral("Bytes"), QStringLiteral("/t"), QStringLiteral("REG_BINARY"),
          QStringLiteral("/d"), QStringLiteral("00ff10")},
         "    Bytes    REG_BINARY    00 ff 10"},
        {{QStringLiteral("/v"), QStringLiteral("Liste"), QStringLiteral("/t"), QStringLiteral("REG_MULTI_SZ"),
          QStringLiteral("/d"), QStringLiteral("a\\0b")},
         "    Liste    REG_MULTI_SZ    \"a\" \"b\""},
        {{QStringLiteral("/ve"), QStringLiteral("/d"), QStringLiteral("Vorgabe"), QStringLiteral("/f")},
         "    (Standard)    REG_SZ    \"Vorgabe\""},
    };
    for (const auto& c : cases) {
        const Result added = reg(QStringList{QStringLiteral("add"), key} + c.add);
        ASSERT_EQ(added.code, 0) << added.err.toStdString();
        QStringList query{QStringLiteral("query"), key};
        // Repeats the first one or two add arguments: "/ve" alone, or "/v" with the name, as in /v
        // Hex.
        query += c.add.mid(0, c.add[0] == QLatin1String("/ve") ? 1 : 2);
        const Result queried = reg(query);
        ASSERT_EQ(queried.code, 0) << queried.err.toStdString();
        EXPECT_TRUE(queried.out.contains(QString::fromUtf8(c.line) + QLatin1Char('\n')))
            << c.line << "\n"
            << queried.out.toStdString();
    }
    // A lower-case path still finds the keys. The heading keeps the typed case for the part asked
    // for and the stored case for the subkey Extras.
    const Result all = reg({QStringLiteral("query"), QStringLiteral("hkcu\\software\\ostrel\\tessarin2000")});
    EXPECT_EQ(all.code, 0);
    EXPECT_TRUE(
        all.out.contains(QStringLiteral("HKEY_CURRENT_USER\\software\\ostrel\\tessarin2000\\Extras\n")))
        << all.out.toStdString();

    // The value name matches in any case, so acad-profil deletes ACAD-Profil.
    EXPECT_EQ(reg({QStringLiteral("delete"), key, QStringLiteral("/v"), QStringLiteral("acad-profil")}).code,
              0);
    const Result gone =
        reg({QStringLiteral("query"), key, QStringLiteral("/v"), QStringLiteral("ACAD-Profil")});
    EXPECT_EQ(gone.code, 1);
    EXPECT_TRUE(gone.err.startsWith(QStringLiteral("Fehler: Der Schlüssel oder Wert wurde nicht gefunden.")));
    // Deleting an ancestor removes the whole subtree, so the key queried next is gone.
    EXPECT_EQ(reg({QStringLiteral("delete"), QStringLiteral("HKCU\\SOFTWARE")}).code, 0);
    EXPECT_EQ(reg({QStringLiteral("query"), key}).code, 1);
}

// A command line the tool does not understand is a wrong call (2) that says
// what is wrong and then gives the help; what the registry or a file
// refuses is a failure (1).
TEST(RegTool, BadInputGetsAGermanMessageAndChangesNothing) {
    PrivateRegistry registry;
    const struct {
        QStringList arguments;
        int code;
        const char* message;
    } cases[] = {
        {{}, 2, "Es fehlt der Befehl."},
        {{QStringLiteral("--bogus")}, 2, "Unbekannter Befehl \"--bogus\""},
        {{QStringLiteral("--help"), QStringLiteral("query")}, 2, "Unbekannter Befehl \"--help\""},
        {{QStringLiteral("rename"), QStringLiteral("HKCU\\A")}, 2, "Unbekannter Befehl \"rename\""},
        {{QStringLiteral("add"), QStringLiteral("HKXX\\A")},
         2,
         "beginnt mit keinem bekannten Hauptschlüssel"},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A"), QStringLiteral("/t"),
          QStringLiteral("REG_QWORD")},
         2,
         "/t braucht einen Typ"},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A"), QStringLiteral("/x")},
         2,
         "Unbekannte Option \"/x\""},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A"), QStringLiteral("/v")},
         2,
         "/v braucht einen Namen"},
        {{QStringLiteral("export"), QStringLiteral("HKCU\\A")},
         2,
         "Falsche Anzahl von Angaben für \"export\""},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A"), QStringLiteral("/v"), QStringLiteral("x"),
          QStringLiteral("/t"), QStringLiteral("REG_DWORD"), QStringLiteral("/d"), QStringLiteral("viel")},
         1,
         "REG_DWORD erwartet eine Zahl"},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A"), QStringLiteral("/v"), QStringLiteral("x"),
          QStringLiteral("/t"), QStringLiteral("REG_BINARY"), QStringLiteral("/d"), QStringLiteral("abc")},
         1,
         "REG_BINARY erwartet Hexadezimalziffern"},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A\\\\B")}, 1, "Der Schlüsselname ist ungültig"},
        {{QStringLiteral("add"), QStringLiteral("HKCU\\A\nB")}, 1, "Der Schlüsselname ist ungültig"},
        {{QStringLiteral("delete"), QStringLiteral("HKCU")}, 1, "Der Zugriff wurde verweigert"},
        {{QStringLiteral("import"), registry.path(QStringLiteral("fehlt.txt"))},
         1,
         "fehlt.txt\" wurde nicht gefunden."},
    };
    // Each case must leave out empty, start err with "Fehler: ", contain its message, and include
    // the help exactly when the code is 2. "--help" followed by more arguments counts as an
    // unknown command. A name with an empty part (A\\B) or with a line feed passes the command
    // line and is refused by the registry with 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const Result r = reg(c.arguments);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("Fehler: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_EQ(r.err.contains(RegTool::helpText()), c.code == 2) << r.err.toStdString();
    }
    // None of the refused add calls may have made key A, so openKey must not succeed for it.
    EXPECT_EQ(registry.store().openKey(RootCurrentUser, QStringLiteral("A")), 2);
    // The help asked for alone, in any of these three spellings, is a success: code 0, exactly the
    // help text on out, and nothing on err.
    for (const char* asked : {"--help", "-h", "/?"}) {
        const Result help = reg({QString::fromLatin1(asked)});
        EXPECT_EQ(help.code, 0) << asked;
        EXPECT_EQ(help.out, RegTool::helpText()) << asked;
        EXPECT_TRUE(help.err.isEmpty()) << asked;
    }
}

// Values set straight in the store are exported, the tree is deleted and the file imported. The
// tree read again must match key by key and value by value in the same order, and the empty key
// Leer must come back as a key line with no values.
TEST(RegTool, ExportAndImportRoundTrip) {
    PrivateRegistry registry;
    auto store = registry.store();
    const QString tessarin = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000");
    ASSERT_EQ(store.setValue(RootCurrentUser, tessarin, QStringLiteral("Currentprofile"),
                             RegistryValue::string(QStringLiteral("Nord \"Ost\""))),
              0);
    ASSERT_EQ(store.setValue(RootCurrentUser, tessarin + QStringLiteral("\\Projekte"), QStringLiteral("1"),
                             RegistryValue::string(QStringLiteral("Bebauungsplan Süd"))),
              0);
    ASSERT_EQ(store.setValue(RootCurrentUser, tessarin + QStringLiteral("\\Fenster"), QStringLiteral("Daten"),
                             RegistryValue::binary(QByteArray("\x01\x02", 2))),
              0);
    ASSERT_EQ(store.createKey(RootCurrentUser, tessarin + QStringLiteral("\\Leer")), 0);
    QList<RegistryKeyData> before;
    ASSERT_EQ(store.readTree(RootCurrentUser, tessarin, before), 0);

    const QString file = registry.path(QStringLiteral("export.txt"));
    ASSERT_EQ(reg({QStringLiteral("export"), QStringLiteral("HKCU\\") + tessarin, file}).code, 0);
    const QString text = readFile(file);
    EXPECT_TRUE(text.contains(QStringLiteral("[HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Tessarin2000\\Leer]\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"1\" = REG_SZ \"Bebauungsplan Süd\"\n")));

    // Deleting the whole SOFTWARE key first makes sure only the import can bring the keys back.
    ASSERT_EQ(reg({QStringLiteral("delete"), QStringLiteral("HKCU\\SOFTWARE")}).code, 0);
    const Result imported = reg({QStringLiteral("import"), file});
    ASSERT_EQ(imported.code, 0) << imported.err.toStdString();
    QList<RegistryKeyData> after;
    ASSERT_EQ(store.readTree(RootCurrentUser, tessarin, after), 0);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        EXPECT_EQ(after[i].path, before[i].path);
        ASSERT_EQ(after[i].values.size(), before[i].values.size());
        for (qsizetype j = 0; j < before[i].values.size(); ++j)
            EXPECT_TRUE(after[i].values[j].value == before[i].values[j].value);
    }
    // A second export of the imported keys is the same text.
    const QString again = registry.path(QStringLiteral("again.txt"));
    ASSERT_EQ(reg({QStringLiteral("export"), QStringLiteral("HKCU\\") + tessarin, again}).code, 0);
    EXPECT_EQ(readFile(again), text);
}

TEST(RegTool, AFaultyImportWritesNothing) {
    PrivateRegistry registry;
    const QString file = importFile(
        registry, "[HKCU\\Erst]\n\"a\" = REG_SZ \"gut\"\n[HKCU\\Dann]\n\"b\" = REG_DWORD kaputt\n");
    const Result r = reg({QStringLiteral("import"), file});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Zeile 4"))) << r.err.toStdString();
    EXPECT_EQ(registry.store().openKey(RootCurrentUser, QStringLiteral("Erst")), 2);
}

// A key name that the text format cannot carry would make every key above it
// impossible to back up.
TEST(RegTool, AnImportedKeyNameWithAControlCharacterIsRefusedAndExportGoesOn) {
    // The carriage return sits inside the key line, and the text format drops one only at a line's
    // end, so the name reaches the registry, which must refuse it. The export of Oben afterwards
    // must succeed and end with just its own key and value.
    PrivateRegistry registry;
    ASSERT_EQ(registry.store().setValue(RootCurrentUser, QStringLiteral("Oben"), QStringLiteral("a"),
                                        RegistryValue::string(QStringLiteral("gut"))),
              0);
    const QString file = importFile(registry, "[HKCU\\Oben\\Mit\rUmbruch]\n\"b\" = REG_SZ \"x\"\n");
    const Result refused = reg({QStringLiteral("import"), file});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Schlüsselname ist ungültig")))
        << refused.err.toStdString();

    const QString exported = registry.path(QStringLiteral("export.txt"));
    const Result r = reg({QStringLiteral("export"), QStringLiteral("HKCU\\Oben"), exported});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(
        readFile(exported).endsWith(QStringLiteral("[HKEY_CURRENT_USER\\Oben]\n\"a\" = REG_SZ \"gut\"\n")))
        << readFile(exported).toStdString();
}

TEST(RegTool, ADamagedRegistryFileIsAnErrorNotACrash) {
    PrivateRegistry registry;
    {
        QFile f(registry.file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // 2048 bytes of 0x01 replace the registry file, and the query must then fail with 1 and
        // call the file damaged.
        f.write(QByteArray(2048, '\x01'));
    }
    tessarin::testing::CapturedMessages log("tessarin.win.registry");
    const Result r = reg({QStringLiteral("query"), QStringLiteral("HKCU")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("beschädigt"))) << r.err.toStdString();
}

// What the tool and the registry's log said of a refusal, and both as one
// text.
struct Refusal {
    int code;
    QString err;
    QString log;
    QString said;
};

// Captures the log only while the one command runs; `said` puts err before the log so that one
// search covers both.
Refusal refusalOf(const QStringList& arguments) {
    tessarin::testing::CapturedMessages log("tessarin.win.registry");
    const Result r = reg(arguments);
    const QString logged = log.messages().join(QLatin1Char('\n'));
    return {r.code, r.err, logged, r.err + logged};
}

// Whether the tool and the log both said why the file failed (with the
// system's cause where it gave one).
bool namesWhy(const Refusal& refusal, const QString& why) {
    // err must carry the whole German sentence with the cause in parentheses, and the log the same
    // cause written as "(cause).".
    return refusal.err.contains(QStringLiteral("Die Registrierungsdatei kann nicht benutzt werden (") + why +
                                QStringLiteral("); nichts wurde geändert.")) &&
           refusal.log.contains(QStringLiteral("(") + why + QStringLiteral(")."));
}

// Whether the refusal said `what` and nothing in the database's own English.
bool saysInGerman(const Refusal& refusal, const QStringList& what) {
    // Printing the combined text lets a failing run show what was said.
    std::fprintf(stderr, "%s\n", qPrintable(refusal.said));
    const bool english =
        refusal.said.contains(QStringLiteral("database")) || refusal.said.contains(QStringLiteral("disk")) ||
        refusal.said.contains(QStringLiteral("attempt")) || refusal.said.contains(QStringLiteral("unable")) ||
        refusal.said.contains(QStringLiteral("malformed")) ||
        refusal.said.contains(QStringLiteral("operation"));
    // With an empty `what`, only code 1 and the absence of the listed words are checked.
    return refusal.code == 1 && !english && std::all_of(what.begin(), what.end(), [&](const QString& part) {
               return refusal.said.contains(part);
           });
}

// Runs `work` in a child process with a file system of its own, of
// `bytes`, at `folder` (in a mount namespace of its own, so that nobody
// else sees it), and answers its exit status; kNoFileSystem where the
// system lets the child make none.
constexpr int kNoFileSystem = 125;
// The child first tries a new mount namespace alone, which needs privilege. Otherwise it adds a
// user namespace and maps its own ids to 0 there, writing "deny" to setgroups before gid_map, as
// Linux requires for an unprivileged map. Remounting / as recursively private keeps the tmpfs from
// propagating outward. The tmpfs of `bytes` then covers `folder`, and work's result becomes the
// exit status.
int exitStatusOnASmallFileSystem(const QString& folder, int bytes, const std::function<int()>& work) {
    return tessarin::testing::exitStatusOfForked([&] {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        const auto writeTo = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
            const bool written = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                ::close(fd);
            return written;
        };
        // Root where it may; else a user namespace in which this user is root.
        if (::unshare(CLONE_NEWNS) != 0 &&
            (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 || !writeTo("/proc/self/setgroups", "deny") ||
             !writeTo("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
             !writeTo("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")))
            return kNoFileSystem;
        const std::string size = "size=" + std::to_string(bytes);
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tessarin-test", QFile::encodeName(folder).constData(), "tmpfs", 0, size.c_str()) != 0)
            return kNoFileSystem;
        return work();
    });
}

// A registry file that cannot grow (the disk full, the limit `ulimit -f`
// sets), a damaged one and one that is no database: the tool and the log
// say in German what happened, and nothing of a refused value is kept.
TEST(RegTool, EveryRefusalOfTheRegistryFileIsSaidInGerman) {
    const QString key = QStringLiteral("HKCU\\Software\\Kardune");
    const auto add = [&](const QString& name, const QString& data) {
        return QStringList{QStringLiteral("add"), key, QStringLiteral("/v"), name,
                           QStringLiteral("/d"),  data};
    };
    // 1 << 20 is 1048576 characters, far more than either limit below leaves room for: 65536 bytes
    // of growth, or a 262144-byte tmpfs.
    const QString large(1 << 20, u'x');
    {
        SCOPED_TRACE("the file-size limit");
        PrivateRegistry registry;
        // The first add creates the file, so its size is known before the limit is set 65536 bytes
        // above it.
        ASSERT_EQ(reg(add(QStringLiteral("x"), QStringLiteral("1"))).code, 0);
        // The refused add runs in a child under the limit, and exit status 0 means both checks
        // held there.
        EXPECT_EQ(tessarin::testing::exitStatusUnderFileSizeLimit(
                      QFileInfo(registry.file()).size() + 65536,
                      [&] {
                          const Refusal refusal = refusalOf(add(QStringLiteral("y"), large));
                          return saysInGerman(refusal, {}) &&
                                         namesWhy(refusal,
                                                  QStringLiteral("sie kann nicht geschrieben werden: Die "
                                                                 "Datei würde größer, als erlaubt ist"))
                                     ? 0
                                     : 1;
                      }),
                  0);
        // Back in this process, nothing of the refused value y may have been kept.
        EXPECT_EQ(reg({QStringLiteral("query"), key, QStringLiteral("/v"), QStringLiteral("y")}).code, 1);
    }
    // A file of other bytes, and the registry's file with its pages of keys
    // overwritten.
    const struct {
        const char* what;
        std::function<QByteArray(QByteArray)> damage;
        QStringList said;
    } damaged[] = {
        {"no database",
         [](QByteArray) { return QByteArray(2048, '\x01'); },
         {QStringLiteral("beschädigt"), QStringLiteral("keine Datenbank")}},
        {"a damaged database",
         [](QByteArray file) { return file.left(4096) + QByteArray(file.size() - 4096, '\xa5'); },
         {QStringLiteral("beschädigt"), QStringLiteral("ihr Inhalt ist beschädigt")}},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        PrivateRegistry registry;
        ASSERT_EQ(reg(add(QStringLiteral("x"), QStringLiteral("1"))).code, 0);
        QFile f(registry.file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = d.damage(f.readAll());
        // Truncating, rewinding and then writing leaves the file holding exactly the damaged
        // bytes.
        ASSERT_TRUE(f.resize(0) && f.seek(0) && f.write(bytes) == bytes.size());
        f.close();
        EXPECT_TRUE(saysInGerman(refusalOf({QStringLiteral("query"), key}), d.said));
    }
    {
        SCOPED_TRACE("a full disk");
        PrivateRegistry registry;
        // 256 << 10 is 262144 bytes. The tmpfs starts empty, so work first adds x, which must fit,
        // and then the large y, which must be refused and leave nothing behind.
        const int full = exitStatusOnASmallFileSystem(registry.path(QString()), 256 << 10, [&] {
            if (reg(add(QStringLiteral("x"), QStringLiteral("1"))).code != 0)
                return 1;
            const Refusal refusal = refusalOf(add(QStringLiteral("y"), large));
            const bool refused =
                saysInGerman(refusal, {}) &&
                namesWhy(refusal,
                         QStringLiteral("die Platte ist voll, oder die Datei darf nicht weiter wachsen"));
            return refused && reg({QStringLiteral("query"), key, QStringLiteral("/v"), QStringLiteral("y")})
                                      .code == 1
                       ? 0
                       : 1;
        });
        // Where neither a namespace nor the mount was allowed, the case is skipped instead of
        // failed.
        if (full == kNoFileSystem)
            GTEST_SKIP() << "the system lets this test make no small file system of its own to fill";
        EXPECT_EQ(full, 0);
    }
}

// A registry file its owner made read-only: a write is refused, saying so in
// German.
TEST(RegTool, AReadOnlyRegistryFileIsSaidInGerman) {
    if (tessarin::testing::ranInAChildBoundByFilePermissions())
        return;
    PrivateRegistry registry;
    const QStringList add{QStringLiteral("add"), QStringLiteral("HKCU\\Software\\Kardune"),
                          QStringLiteral("/v"),  QStringLiteral("x"),
                          QStringLiteral("/d"),  QStringLiteral("1")};
    ASSERT_EQ(reg(add).code, 0);
    // Only read bits remain, for the owner, the group and others, so the next add must be refused.
    ASSERT_TRUE(
        QFile::setPermissions(registry.file(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    EXPECT_TRUE(saysInGerman(refusalOf(add), {QStringLiteral("Der Zugriff wurde verweigert"),
                                              QStringLiteral("sie darf nur gelesen werden")}));
}

// An export to a symbolic link that leads to no file, nowhere or round in a
// circle, is refused, saying why; the link stays, and nothing is made where
// it leads.
TEST(RegTool, AnExportToALinkThatLeadsToNoFileIsRefusedAndTheLinkStays) {
    PrivateRegistry registry;
    ASSERT_EQ(registry.store().createKey(RootCurrentUser, QStringLiteral("Software\\Kardune")), 0);
    const QString link = registry.path(QStringLiteral("export.txt"));
    const struct {
        const char* leadsTo;
        const char* reason;
    } cases[] = {{"nirgends.txt", "führt ins Leere"}, {"export.txt", "führt im Kreis"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leadsTo);
        ASSERT_EQ(::symlink(c.leadsTo, QFile::encodeName(link).constData()), 0);
        const Result r = reg({QStringLiteral("export"), QStringLiteral("HKCU\\Software\\Kardune"), link});
        // Any failing code is accepted, but the message must give the reason.
        EXPECT_NE(r.code, 0);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.reason))) << r.err.toStdString();
        // symLinkTarget answers an absolute path, so the relative target is compared after
        // resolving it in the registry's folder. An unchanged target shows the link itself was not
        // replaced.
        EXPECT_EQ(QFileInfo(link).symLinkTarget(), registry.path(QString::fromUtf8(c.leadsTo)));
        EXPECT_FALSE(QFileInfo::exists(registry.path(QStringLiteral("nirgends.txt"))));
        // Removing the link lets the next case create one at the same path, since symlink fails
        // where a file already exists.
        ASSERT_EQ(::unlink(QFile::encodeName(link).constData()), 0);
    }
}

} // namespace
