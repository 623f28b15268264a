// The catalogue update after a program update, on real profile tables.
#include "catalogue/db_obj_prof.h"
#include "harrowin/my_server.h"
#include "shell/catalogue_update.h"
#include "shell_test_support.h"

#include <QFile>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::shell {
namespace {

using testing::PublishedFolderTest;
using Row = QVariantMap;

// Each table in these tests is created and opened with this one driver name, so the helpers below
// read and write the tables in the same format.
const QString kDriver = QStringLiteral("DBFCDX");

// Builds a field description from a Latin-1 name, a one-letter type and a length; the fourth value
// is always 0 here.
FieldDescriptor field(const char* name, const char* type, int length) {
    return {QString::fromLatin1(name), QString::fromLatin1(type), length, 0};
}

// A function-local static, built on the first call, so the returned reference stays valid for the
// whole run. Each profile table is made from this list, with one field removed or changed.
const FieldList& masterFields() {
    static const FieldList fields{field("CODE_NR", "C", 10), field("BEZ", "C", 20),
                                  field("WERT", "N", 5),     field("WERT1", "N", 5),
                                  field("USERMOD", "L", 1),  field("ALT_CODE", "C", 10)};
    return fields;
}

// Works on a copy, so the master list stays whole. The match is on the exact name: without("WERT")
// removes WERT and keeps WERT1.
FieldList without(const char* name) {
    FieldList fields = masterFields();
    fields.removeIf([name](const FieldDescriptor& f) { return f.name == QLatin1String(name); });
    return fields;
}

class CatalogueUpdateTest : public PublishedFolderTest {
protected:
    // The table is made in the vuv() folder and then filled. A failing ASSERT here ends only this
    // helper, not the calling test; the later checks still run and fail.
    void createTable(const QString& name, const FieldList& fields, const QList<Row>& rows) {
        ASSERT_TRUE(dbGeneralDBServer::CreateTable(vuv() + name, fields, kDriver));
        MyServer table(vuv() + name, false, false, kDriver);
        ASSERT_TRUE(table.Used());
        for (const Row& row : rows) {
            ASSERT_TRUE(table.Append());
            // A row may name a field the table lacks: it is left out.
            for (auto it = row.begin(); it != row.end(); ++it) {
                // Only keys with a positive field position are written. For example, row() always
                // sets WERT, which a without("WERT") table does not have.
                if (table.FieldPos(it.key()) > 0) {
                    EXPECT_TRUE(table.FieldPut(it.key(), it.value()));
                }
            }
            // Each row is saved before the next Append, so every row becomes its own record.
            ASSERT_TRUE(table.SaveRecord());
        }
    }
    // The name stored here is what UPDATEOBJEKTDBS returns, and what the message box must contain,
    // when that profile's update stops.
    void addProfile(int number, const QString& name, const QString& table) {
        catalogue::dbObjProf profiles;
        ASSERT_TRUE(profiles.Append());
        EXPECT_TRUE(profiles.FieldPut("NR", number));
        EXPECT_TRUE(profiles.FieldPut("NAME", name));
        EXPECT_TRUE(profiles.FieldPut("DATEI", table));
        ASSERT_TRUE(profiles.SaveRecord());
    }
    // The master table always has all six fields; the profile tables are compared against it.
    void createMaster(const QList<Row>& rows) { createTable(QStringLiteral("VKRX"), masterFields(), rows); }
    // The records by code: field -> trimmed value.
    QMultiMap<QString, Row> records(const QString& table) {
        QMultiMap<QString, Row> result;
        MyServer server(vuv() + table, true, true, kDriver);
        server.SetOrder(QString());
        // The map is keyed by CODE_NR, and a multimap keeps duplicate codes, so size() counts
        // every record. value() gives the most recently inserted record for a code.
        for (server.GoTop(); !server.Eof(); server.Skip()) {
            Row row;
            for (const FieldDescriptor& f : server.DBStruct()) {
                row.insert(f.name, server.FieldGetTrim(f.name));
            }
            result.insert(row.value(QStringLiteral("CODE_NR")).toString(), row);
        }
        return result;
    }
    // A file that cannot be opened gives an empty array. Comparing two calls therefore shows any
    // change to the file's bytes.
    QByteArray bytes(const QString& file) {
        QFile in(vuv() + file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
};

// ALT_CODE is never set here, so it stays blank. USERMOD defaults to false, which marks a record
// the user has not edited.
Row row(const char* code, const char* bez, int wert, int wert1, bool usermod = false) {
    return {{"CODE_NR", QString::fromLatin1(code)},
            {"BEZ", QString::fromLatin1(bez)},
            {"WERT", wert},
            {"WERT1", wert1},
            {"USERMOD", usermod}};
}

// No UPDATE.INI marker is created, so the profile file must stay byte for byte the same and no
// REORG.TXT may appear.
TEST_F(CatalogueUpdateTest, WithoutTheMarkerNothingHappens) {
    createMaster({row("100", "Neu", 1, 2)});
    createTable(QStringLiteral("PROF1"), without("WERT"), {row("100", "Alt", 0, 0)});
    addProfile(1, QStringLiteral("Eins"), QStringLiteral("PROF1"));
    const QByteArray before = bytes(QStringLiteral("PROF1.DBF"));
    CHKUPDATEOBJEKTDBS();
    EXPECT_EQ(bytes(QStringLiteral("PROF1.DBF")), before);
    EXPECT_FALSE(QFileInfo::exists(vuv() + QStringLiteral("REORG.TXT")));
}

TEST_F(CatalogueUpdateTest, WithoutProfilesTheMarkerGoesAndTheReorganisationIsAsked) {
    createMaster({row("100", "Neu", 1, 2)});
    // The temporary QFile creates an empty marker file and closes it at the end of the statement.
    QFile(vuv() + QStringLiteral("UPDATE.INI")).open(QIODevice::WriteOnly);
    CHKUPDATEOBJEKTDBS();
    EXPECT_FALSE(QFileInfo::exists(vuv() + QStringLiteral("UPDATE.INI")));
    EXPECT_EQ(bytes(QStringLiteral("REORG.TXT")), QByteArray("VUV\\*.NTX\r\nVUV\\*.CDX\r\n"));
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

// A designation whose value the profile's table cannot hold is not left
// there half-written: the profile's update stops and is named.
TEST_F(CatalogueUpdateTest, AValueTheProfileCannotHoldLeavesNoHalfRecordAndIsReported) {
    // Code 300 carries WERT1 = 12345, five digits, which the profile's two-digit WERT1 cannot
    // hold.
    createMaster({row("100", "Master 100", 11, 12), row("300", "Master 300", 31, 12345)});
    FieldList narrow = masterFields();
    // Index 3 is WERT1 in masterFields' order (CODE_NR, BEZ, WERT, WERT1, ...), so only that field
    // is narrowed to 2.
    narrow[3] = field("WERT1", "N", 2);
    createTable(QStringLiteral("PROF1"), narrow, {row("100", "Alt 100", 0, 1)});
    addProfile(1, QStringLiteral("Eins"), QStringLiteral("PROF1"));

    // The returned list names the profiles whose update stopped; here only "Eins".
    EXPECT_EQ(UPDATEOBJEKTDBS(), QStringList{QStringLiteral("Eins")});

    const auto result = records(QStringLiteral("PROF1"));
    EXPECT_TRUE(result.contains(QStringLiteral("100")));
    EXPECT_FALSE(result.contains(QStringLiteral("300"))) << "no half-made record";
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_TRUE(messages_->boxes().at(0).text.contains(QStringLiteral("Eins")));
}

TEST_F(CatalogueUpdateTest, AProfileGainsFieldsAndDesignationsAndKeepsUserValues) {
    createMaster({row("100", "Master 100", 11, 12), row("200", "Master 200", 21, 22),
                  row("300", "Master 300", 31, 32)});
    // WERT1 is there, WERT (a name WERT1 begins with) is not.
    createTable(QStringLiteral("PROF1"), without("WERT"),
                {row("100", "Alt 100", 0, 1), row("200", "Benutzer", 0, 2, true), row("900", "Eigen", 0, 9)});
    addProfile(1, QStringLiteral("Eins"), QStringLiteral("PROF1"));

    // An empty list means no profile's update stopped.
    EXPECT_TRUE(UPDATEOBJEKTDBS().isEmpty());

    const auto result = records(QStringLiteral("PROF1"));
    // Four records: the three master codes plus 900, which exists only in the profile.
    ASSERT_EQ(result.size(), 4);
    const struct {
        const char* code;
        const char* bez;
        int wert;
        int wert1;
    } expected[] = {
        {"100", "Master 100", 11, 12}, // changed in the master
        {"200", "Benutzer", 21, 2},    // edited by the user: only the new field
        {"300", "Master 300", 31, 32}, // new in the master
        {"900", "Eigen", 0, 9},        // the user's own
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        const Row r = result.value(QString::fromLatin1(e.code));
        EXPECT_EQ(r.value("BEZ").toString(), QString::fromLatin1(e.bez));
        EXPECT_EQ(r.value("WERT").toInt(), e.wert);
        EXPECT_EQ(r.value("WERT1").toInt(), e.wert1);
        // No conversion table exists in this test, so ALT_CODE stays blank on every record.
        EXPECT_EQ(r.value("ALT_CODE").toString(), QString());
    }
}

TEST_F(CatalogueUpdateTest, AnOldProfileIsMatchedThroughTheConversionTable) {
    createMaster({row("100N", "Master 100N", 1, 1), row("101N", "Master 101N", 2, 2),
                  row("200N", "Master 200N", 3, 3), row("300N", "Master 300N", 4, 4)});
    // Maps each new code (CODE_JOP) to an old code (CODE_14). Both 100N and 101N map to "10".
    createTable(QStringLiteral("VK_CODE"), {field("CODE_JOP", "C", 10), field("CODE_14", "C", 10)},
                {{{"CODE_JOP", "100N"}, {"CODE_14", "10"}},
                 {{"CODE_JOP", "101N"}, {"CODE_14", "10"}},
                 {{"CODE_JOP", "200N"}, {"CODE_14", "20"}}});
    // The old profile lacks ALT_CODE and holds only old codes. Record 20 is marked as edited by
    // the user.
    createTable(QStringLiteral("ALT"), without("ALT_CODE"),
                {row("10", "Alt 10", 0, 0), row("20", "Benutzer 20", 0, 0, true)});
    addProfile(1, QStringLiteral("Alt"), QStringLiteral("ALT"));

    EXPECT_TRUE(UPDATEOBJEKTDBS().isEmpty());

    const auto result = records(QStringLiteral("ALT"));
    const struct {
        const char* code;
        const char* bez;
        const char* altCode;
    } expected[] = {
        {"100N", "Master 100N", "10"}, // led to by the conversion table
        {"101N", "Master 101N", ""},   // the same old code again: appended
        {"20", "Benutzer 20", "20"},   // the user's record keeps its code
        {"300N", "Master 300N", ""},   // no conversion: appended
    };
    // Four records, not five: 200N leads to the user's record 20, which keeps its own code instead
    // of a new record being added.
    ASSERT_EQ(result.size(), 4);
    for (const auto& e : expected) {
        SCOPED_TRACE(e.code);
        ASSERT_TRUE(result.contains(QString::fromLatin1(e.code)));
        const Row r = result.value(QString::fromLatin1(e.code));
        EXPECT_EQ(r.value("BEZ").toString(), QString::fromLatin1(e.bez));
        EXPECT_EQ(r.value("ALT_CODE").toString(), QString::fromLatin1(e.altCode));
    }
}

TEST_F(CatalogueUpdateTest, AProfileThatCannotBeRenewedStaysAsItWas) {
    createMaster({row("100", "Master 100", 11, 12)});
    createTable(QStringLiteral("HELD"), without("WERT"), {row("100", "Alt 100", 0, 1)});
    createTable(QStringLiteral("FREE"), without("WERT"), {row("100", "Alt 100", 0, 1)});
    addProfile(1, QStringLiteral("Gehalten"), QStringLiteral("HELD"));
    addProfile(2, QStringLiteral("Frei"), QStringLiteral("FREE"));
    const QByteArray before = bytes(QStringLiteral("HELD.DBF"));
    {
        // Keeping HELD open while the update runs stops that profile from being renewed. FREE must
        // still be updated.
        MyServer holder(vuv() + QStringLiteral("HELD"), true, true, kDriver);
        ASSERT_TRUE(holder.Used());
        EXPECT_EQ(UPDATEOBJEKTDBS(), QStringList{QStringLiteral("Gehalten")});
    }
    // Checked after the holder goes out of scope and closes the table: HELD's bytes are unchanged.
    EXPECT_EQ(bytes(QStringLiteral("HELD.DBF")), before);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_TRUE(messages_->boxes().front().text.contains(QStringLiteral("Gehalten")));
    // FREE gained WERT and took 11 from the master.
    EXPECT_EQ(records(QStringLiteral("FREE")).value(QStringLiteral("100")).value("WERT").toInt(), 11);
}

} // namespace
} // namespace tessarin::shell
