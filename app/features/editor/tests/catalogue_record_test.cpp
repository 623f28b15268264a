/*
 * Tests the catalogue-record helpers: how a five-character code is classed and headed, which tree
 * image it gets, and how MODE strings split. It also tests how a new or copied record is written
 * into a real table. The rule tests call the free functions directly. The table tests use a
 * fixture that builds KATALOG.DBF with one record and a text column for each default.
 */
#include "catalogue_fixture.h"
#include "editor/catalogue_record.h"

using tessarin::harrowin::dbBufferedServer;
using tessarin::harrowin::FieldList;

namespace tessarin::editor {

using tessarin::catalogue::testing::CatalogueTest;

namespace {

TEST(CatalogueRecordRules, CodeKindsAndTheirHeadings) {
    struct Case {
        const char* code;
        CodeKind kind;
        const char* chapter;
        const char* group;
    };
    // The chapter is the first two characters plus 000, and the group is the first three plus 00:
    // 05010 gives 05000 for both, and an empty code gives 000 and 00. Here 05000 is a chapter and
    // 05100 a group, while 05010 and 05101 are designations.
    for (const Case& c : {Case{"05000", CodeKind::Chapter, "05000", "05000"},
                          Case{"05100", CodeKind::Group, "05000", "05100"},
                          Case{"05101", CodeKind::Designation, "05000", "05100"},
                          Case{"05010", CodeKind::Designation, "05000", "05000"},
                          Case{"", CodeKind::Designation, "000", "00"}}) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(codeKind(QString::fromLatin1(c.code)), c.kind);
        EXPECT_EQ(chapterCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.chapter));
        EXPECT_EQ(groupCode(QString::fromLatin1(c.code)), QString::fromLatin1(c.group));
    }
}

TEST(CatalogueRecordRules, TreeImageFollowsTheChapter) {
    // The image is one more than the number the code starts with, capped at 17: 09100 gives 10,
    // 15999 gives 16, and 16000 and 99000 give 17. A code that starts with a letter, or is empty,
    // gives 1, while 1A000 still reads 1 and gives 2.
    const QList<std::pair<const char*, int>> cases{{"00001", 1},  {"01000", 2},  {"09100", 10},
                                                   {"15999", 16}, {"16000", 17}, {"99000", 17},
                                                   {"A1000", 1},  {"1A000", 2},  {"", 1}};
    for (const auto& [code, image] : cases) {
        EXPECT_EQ(treeImage(QString::fromLatin1(code)), image) << code;
    }
}

TEST(CatalogueRecordRules, ModeCodes) {
    // An area mode splits at the underscore; a two-letter mode has no colour part.
    const AreaModes modes = areaModes(QStringLiteral("HA_RS"));
    EXPECT_EQ(modes.blackWhite, QStringLiteral("HA"));
    EXPECT_EQ(modes.colour, QStringLiteral("RS"));
    EXPECT_EQ(areaModes(QStringLiteral("FL")).colour, QString());

    // Line modes MARKI, MARKI2 and MARKI3 map to 1, 2 and 3, ignoring case and surrounding blanks.
    // MARKI4, an area mode or an empty mode gives 0.
    const QList<std::pair<const char*, int>> lines{{"MARKI", 1},  {"marki2 ", 2}, {" MARKI3", 3},
                                                   {"MARKI4", 0}, {"HA_RS", 0},   {"", 0}};
    for (const auto& [mode, position] : lines) {
        EXPECT_EQ(lineModePosition(QString::fromLatin1(mode)), position) << mode;
    }
}

class CatalogueRecordTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // The table holds the fields the checks read, plus one ten-character text field per
        // default so that writeNewRecordDefaults finds each one.
        FieldList fields{{"CODE_NR", "C", 5, 0},
                         {"TYPUS", "C", 40, 0},
                         {"FLAECHE", "N", 1, 0},
                         {"MODE", "C", 6, 0},
                         {"USERMOD", "L", 1, 0}};
        for (const auto& [field, value] : newRecordDefaults()) {
            fields.append({field, "C", 10, 0});
        }
        // One saved record, 01001 with mode HA_RS and USERMOD set, gives the copy test a full
        // source.
        makeTable(QStringLiteral("KATALOG.DBF"), fields, {{"01001", "Wohnbauflächen", 1, "HA_RS", true}});
        table = std::make_unique<dbBufferedServer>(path(QStringLiteral("KATALOG.DBF")));
        ASSERT_TRUE(table->Used());
    }
    std::unique_ptr<dbBufferedServer> table;
};

// The record is saved and read back, so the values checked are the stored ones, and fields outside
// the 29 defaults stay empty.
TEST_F(CatalogueRecordTest, ANewRecordHoldsExactlyTheDefaults) {
    ASSERT_TRUE(table->Append());
    ASSERT_TRUE(writeNewRecordDefaults(*table));
    ASSERT_TRUE(table->SaveRecord());
    ASSERT_TRUE(table->Refresh());
    EXPECT_EQ(table->FieldGet("L_N_NAM").toString().trimmed(), QStringLiteral("bn-"));
    EXPECT_EQ(table->FieldGet("L_G_NAM").toString().trimmed(), QStringLiteral("bg-"));
    EXPECT_EQ(table->FieldGet("L_S_LTP").toString().trimmed(), QStringLiteral("continuous"));
    // The colour default's first three characters are two blanks and 7.
    EXPECT_EQ(table->FieldGet("L_F_FAR").toString().left(3), QStringLiteral("  7"));
    EXPECT_EQ(table->FieldGet("HPSCALE_F").toString().trimmed(), QStringLiteral("1.0"));
    EXPECT_EQ(table->FieldGet("RS_EINH").toString().trimmed(), QStringLiteral("2"));
    EXPECT_EQ(table->FieldGet("S_WIN").toString().trimmed(), QStringLiteral("0"));
    EXPECT_EQ(newRecordDefaults().size(), 29);
    // Topology, mode and name wait for the pages.
    EXPECT_EQ(table->FieldGet("TYPUS").toString().trimmed(), QString());
    EXPECT_EQ(table->FieldGet("MODE").toString().trimmed(), QString());
    EXPECT_EQ(table->FieldGet("FLAECHE").toInt(), 0);
    EXPECT_FALSE(table->FieldGet("USERMOD").toBool());
}

// recordValues reads the buffer, so a value that was put but not saved (TYPUS) is copied too.
// writeCopy then fills every field except CODE_NR, which keeps 01002.
TEST_F(CatalogueRecordTest, ACopyTakesEveryFieldButTheCode) {
    table->GoTop();
    ASSERT_TRUE(table->FieldPut("TYPUS", QStringLiteral("ungespeichert")));
    const QVariantList values = recordValues(*table);
    ASSERT_EQ(values.size(), table->FCount());

    ASSERT_TRUE(table->Append());
    ASSERT_TRUE(table->FieldPut("CODE_NR", QStringLiteral("01002")));
    ASSERT_TRUE(writeCopy(*table, values));
    EXPECT_EQ(table->FieldGet("CODE_NR").toString(), QStringLiteral("01002"));
    EXPECT_EQ(table->FieldGet("TYPUS").toString().trimmed(), QStringLiteral("ungespeichert"));
    EXPECT_EQ(table->FieldGet("MODE").toString().trimmed(), QStringLiteral("HA_RS"));
    EXPECT_TRUE(table->FieldGet("USERMOD").toBool());

    // A buffer of another table's length is not used.
    ASSERT_TRUE(table->Append());
    // A list one shorter than FCount is rejected and nothing is written, so the new record's TYPUS
    // stays empty.
    EXPECT_FALSE(writeCopy(*table, values.mid(1)));
    EXPECT_EQ(table->FieldGet("TYPUS").toString().trimmed(), QString());
}

} // namespace

} // namespace tessarin::editor
