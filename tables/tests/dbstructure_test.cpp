/*
 * Tests DBSTRUCTURE, the reader of the data dictionary that writeDictionary stores in the tables
 * DATABASE, STRUCTURE and INDEX. Table names match without case and without trailing blanks, but
 * only as a whole name. Field lists come back sorted by upper-cased name with the stored case
 * kept. Index rows keep dictionary order, and defaults are looked up by field name. A missing
 * dictionary, or a missing STRUCTURE or INDEX table, gives empty answers and one warning box for
 * each reader. Missing .CDX files are built when a reader opens.
 */
#include "tables/dbstructure.h"
#include "tables_fixture.h"

#include <QFileInfo>

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::tables {

using namespace tessarin::tables;
using namespace tessarin::tables::testing;

namespace {

// Each line has the form TABLE number name, FIELD name type width decimals with an optional quoted
// default, or INDEX table order key. VKRX2 begins with VKRX and DODIRID with DODIRI, so a prefix
// match would be caught. The fields are listed unsorted and in mixed case.
const char* const kVkrxDictionary = R"(
TABLE 1 VKRX
FIELD ZETA  C 10 0
FIELD alpha N  4 1 "  12  "
FIELD MID   D  8 0 "01.01.2000"
FIELD MIDDLE C 3 0 "XYZ"
INDEX VKRX  CODE_NR  UPPER(CODE_NR)
INDEX VKRX  ALT_CODE UPPER(ALT_CODE)
TABLE 2 VKRX2
FIELD OTHER C 1 0
INDEX VKRX2 OTHER UPPER(OTHER)
TABLE 12 DODIRID
FIELD DODI C 1 0
)";

class DbStructureTest : public TablesTest {};

} // namespace

TEST_F(DbStructureTest, TableNamesMatchWithoutCaseButOnlyWhole) {
    writeDictionary(kVkrxDictionary);
    // The trailing blanks of "VKRX  " are ignored. "VKR" and "DODIRI" are only prefixes, so they
    // find nothing, and an empty name also gives an empty list.
    const struct {
        const char* name;
        QStringList fields;
    } cases[] = {
        {"VKRX", {"alpha", "MID", "MIDDLE", "ZETA"}},
        {"vkrx", {"alpha", "MID", "MIDDLE", "ZETA"}},
        {"VKRX  ", {"alpha", "MID", "MIDDLE", "ZETA"}},
        {"Vkrx2", {"OTHER"}},
        {"VKR", {}},
        {"DODIRI", {}},
        {"DODIRID", {"DODI"}},
        {"", {}},
    };
    DBSTRUCTURE reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fieldNames(reader.GETSTRUCTURE(QString::fromUtf8(c.name))), c.fields);
    }
    reader.CLOSE();
    // There is no box because the dictionary was found.
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

TEST_F(DbStructureTest, AnAbsentNameDoesNotFindATableThatBeginsWithIt) {
    writeDictionary("TABLE 1 DODIRID\nFIELD A C 1 0\n");
    DBSTRUCTURE reader;
    // "DODI" is a prefix of DODIRID and must not find it.
    EXPECT_TRUE(reader.GETSTRUCTURE(QStringLiteral("DODI")).isEmpty());
    EXPECT_TRUE(reader.GETSTRUCTURE(QStringLiteral("VKRX")).isEmpty());
    EXPECT_TRUE(reader.GETINDEX(QStringLiteral("VKRX")).isEmpty());
    reader.CLOSE();
}

TEST_F(DbStructureTest, FieldListsComeWithTypesWidthsAndInUpperCasedNameOrder) {
    writeDictionary(kVkrxDictionary);
    DBSTRUCTURE reader;
    // The order follows the upper-cased names, ALPHA < MID < MIDDLE < ZETA, while each name keeps
    // its stored spelling, such as "alpha".
    EXPECT_EQ(
        reader.GETSTRUCTURE(QStringLiteral("VKRX")),
        (FieldList{{"alpha", "N", 4, 1}, {"MID", "D", 8, 0}, {"MIDDLE", "C", 3, 0}, {"ZETA", "C", 10, 0}}));
    // Index rows are not sorted: CODE_NR comes before ALT_CODE, as in the dictionary.
    EXPECT_EQ(reader.GETINDEX(QStringLiteral("VKRX")),
              (IndexList{{"VKRX", "CODE_NR", "UPPER(CODE_NR)"}, {"VKRX", "ALT_CODE", "UPPER(ALT_CODE)"}}));
    EXPECT_EQ(reader.GETINDEX(QStringLiteral("VKRX2")), (IndexList{{"VKRX2", "OTHER", "UPPER(OTHER)"}}));
    reader.CLOSE();
}

TEST_F(DbStructureTest, DefaultsByFieldName) {
    writeDictionary(kVkrxDictionary);
    // The stored default "  12  " comes back as "  12", with trailing blanks dropped and leading
    // ones kept. " alpha " matches ALPHA once trimmed. "MI" is only a prefix of MID and MIDDLE,
    // and ZETA has no default, so both give "".
    const struct {
        const char* table;
        const char* field;
        const char* expected;
    } cases[] = {
        {"VKRX", "ALPHA", "  12"}, {"VKRX", " alpha ", "  12"}, {"vkrx", "mid", "01.01.2000"},
        {"VKRX", "MIDDLE", "XYZ"}, {"VKRX", "MI", ""},          {"VKRX", "ZETA", ""},
        {"VKRX", "NOSUCH", ""},    {"VKRX2", "ALPHA", ""},      {"NOSUCH", "ALPHA", ""},
    };
    DBSTRUCTURE reader;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "/" + c.field);
        EXPECT_EQ(reader.GETDEFAULTVALUE(QString::fromUtf8(c.table), QString::fromUtf8(c.field)),
                  QString::fromUtf8(c.expected));
    }
    reader.CLOSE();
}

TEST_F(DbStructureTest, WithoutTheDictionaryItWarnsEachTimeAndAnswersEmpty) {
    // Each round uses a fresh reader and expects one more box, so the warning is not shown just
    // once per process.
    for (int round = 1; round <= 2; ++round) {
        DBSTRUCTURE reader;
        EXPECT_TRUE(reader.GETSTRUCTURE(QStringLiteral("VKRX")).isEmpty());
        EXPECT_TRUE(reader.GETINDEX(QStringLiteral("VKRX")).isEmpty());
        EXPECT_EQ(reader.GETDEFAULTVALUE(QStringLiteral("VKRX"), QStringLiteral("A")), QString());
        reader.CLOSE();
        // Closing a second time adds no box.
        reader.CLOSE();
        ASSERT_EQ(messages_->boxes().size(), round);
        const auto& box = messages_->boxes().last();
        EXPECT_EQ(box.kind, tessarin::gui::BoxKind::Warning);
        EXPECT_EQ(box.caption, QStringLiteral("Dateninkonsistenz"));
        EXPECT_EQ(box.text, QStringLiteral("Ich konnte die Datenbanken nicht initialisieren!\r\n"
                                           "Bitte installieren Sie das Programm neu!"));
    }
}

TEST_F(DbStructureTest, MissingIndexFilesAreBuiltAndExistingOnesLeftAlone) {
    writeDictionary(kVkrxDictionary);
    { DBSTRUCTURE().CLOSE(); }
    for (const char* file : {"DATABASE.CDX", "STRUCTURE.CDX", "INDEX.CDX"}) {
        EXPECT_TRUE(exists(QString::fromLatin1(file))) << file;
    }
    // The time stamp shows that DATABASE.CDX is not rewritten when only STRUCTURE.CDX has to be
    // built.
    const QDateTime databaseIndexTime = QFileInfo(path("DATABASE.CDX")).lastModified();
    ASSERT_TRUE(QFile::remove(path("STRUCTURE.CDX")));

    DBSTRUCTURE reader;
    EXPECT_TRUE(exists("STRUCTURE.CDX"));
    EXPECT_EQ(QFileInfo(path("DATABASE.CDX")).lastModified(), databaseIndexTime);
    EXPECT_EQ(fieldNames(reader.GETSTRUCTURE(QStringLiteral("VKRX"))),
              (QStringList{"alpha", "MID", "MIDDLE", "ZETA"}));
    reader.CLOSE();

    MyServer structure(path("STRUCTURE"), true, true, QStringLiteral("DBFCDX"));
    // The rebuilt STRUCTURE.CDX holds an order named NR and no second order.
    EXPECT_TRUE(structure.SetOrder(QStringLiteral("NR")));
    EXPECT_FALSE(structure.SetOrder(2));
}

TEST_F(DbStructureTest, TheInstalledDictionaryDescribesTheCatalogue) {
    ASSERT_TRUE(installDictionaryTables(dir_.path()));
    const QDateTime written = QFileInfo(path("DATABASE.DBF")).lastModified();
    // The second install finds the tables present and leaves DATABASE.DBF unwritten, as its
    // unchanged time stamp shows.
    ASSERT_TRUE(installDictionaryTables(dir_.path()));
    EXPECT_EQ(QFileInfo(path("DATABASE.DBF")).lastModified(), written);

    DBSTRUCTURE reader;
    const FieldList fields = reader.GETSTRUCTURE(QStringLiteral("VKRX"));
    const QStringList names = fieldNames(fields);
    for (const char* name : {"CODE_NR", "ALT_CODE", "TYPUS", "FLAECHE", "MODE", "USERMOD", "OBJ_ID",
                             "L_S_FAR", "L_S_LSTARK", "RSECKDREHF", "RS_VSZP1", "WERT3"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    }
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    // The fields must already come in sorted order.
    EXPECT_EQ(names, sorted);
    EXPECT_EQ(fields.at(names.indexOf("CODE_NR")), (FieldDescriptor{"CODE_NR", "C", 5, 0}));
    EXPECT_EQ(fields.at(names.indexOf("USERMOD")), (FieldDescriptor{"USERMOD", "L", 1, 0}));
    EXPECT_EQ(reader.GETINDEX(QStringLiteral("VKRX")),
              (IndexList{{"VKRX", "CODE_NR", "UPPER(CODE_NR)"}, {"VKRX", "ALT_CODE", "UPPER(ALT_CODE)"}}));
    // The default keeps its leading blanks.
    EXPECT_EQ(reader.GETDEFAULTVALUE(QStringLiteral("VKRX"), QStringLiteral("L_S_FAR")),
              QStringLiteral("  7"));
    reader.CLOSE();
}

TEST_F(DbStructureTest, AMissingCompanionTableCountsAsAMissingDictionary) {
    // Each table is removed in its own round, and either absence counts as a missing dictionary:
    // empty answers and one box.
    for (const char* missing : {"STRUCTURE.DBF", "INDEX.DBF"}) {
        SCOPED_TRACE(missing);
        writeDictionary(kVkrxDictionary);
        // writeDictionary restores both tables each round, and the clear makes the count cover
        // this round only.
        messages_->clear();
        ASSERT_TRUE(QFile::remove(path(QString::fromLatin1(missing))));
        DBSTRUCTURE reader;
        EXPECT_TRUE(reader.GETSTRUCTURE(QStringLiteral("VKRX")).isEmpty());
        EXPECT_TRUE(reader.GETINDEX(QStringLiteral("VKRX")).isEmpty());
        reader.CLOSE();
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().first().caption, QStringLiteral("Dateninkonsistenz"));
    }
}

} // namespace tessarin::tables
