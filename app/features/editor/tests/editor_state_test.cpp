/*
 * Tests EditorState, which derive() fills from the current record of a catalogue table. It holds
 * the topology number NTOPO, representation flags, the line type, the symbol flag, and the
 * CFASSUNG text that "+" and "-" changes switch. The fixture builds a small KATALOG.DBF with two
 * headings and one record each with FLAECHE 1, 2 and 3.
 */
#include "catalogue_fixture.h"
#include "editor/editor_state.h"

using tessarin::harrowin::dbBufferedServer;

namespace tessarin::editor {

using tessarin::catalogue::testing::CatalogueTest;

namespace {

class EditorStateTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        makeTable(QStringLiteral("KATALOG.DBF"),
                  {{"CODE_NR", "C", 5, 0},
                   {"FLAECHE", "N", 1, 0},
                   {"MODE", "C", 6, 0},
                   {"DARST_N_SW", "C", 1, 0},
                   {"DARST_N_F", "C", 1, 0},
                   {"MITSYMB", "C", 1, 0}},
                  {{"05000", 0, "", "", "", ""},
                   {"05100", 0, "", "", "", ""},
                   {"05101", 1, "HA_RS", "1", "0", "1"},
                   {"05102", 2, "MARKI2", "", "1", "0"},
                   {"05103", 3, "PUNKT", "", "", ""}});
        // Opened after makeTable has written the file. derive reads this table's current record.
        table = std::make_unique<dbBufferedServer>(path(QStringLiteral("KATALOG.DBF")));
        ASSERT_TRUE(table->Used());
    }
    // The state of the record at that position of the file.
    const EditorState& stateAt(long recno) {
        // Each call derives into the same state member, so earlier references returned by stateAt
        // see the new values.
        table->GoTo(recno);
        state.derive(*table);
        return state;
    }
    std::unique_ptr<dbBufferedServer> table;
    EditorState state;
};

TEST_F(EditorStateTest, TopologyOfHeadingsRecordsAndNoRecord) {
    EXPECT_EQ(stateAt(1).NTOPO, 99); // chapter heading
    EXPECT_EQ(stateAt(2).NTOPO, 0);  // group heading
    EXPECT_EQ(stateAt(3).NTOPO, 1);
    EXPECT_EQ(stateAt(4).NTOPO, 2);
    EXPECT_EQ(stateAt(5).NTOPO, 3);
    // Moving past the last record reaches end of file, where derive gives 99, as for a chapter
    // heading.
    table->GoBottom();
    table->Skip();
    ASSERT_TRUE(table->Eof());
    state.derive(*table);
    EXPECT_EQ(state.NTOPO, 99);
}

TEST_F(EditorStateTest, RepresentationFlagsFollowTheMode) {
    // area and line below are the same object, so area is fully checked before stateAt(4)
    // overwrites it.
    const EditorState& area = stateAt(3);
    // For 05101 (MODE HA_RS, DARST_N_SW 1, DARST_N_F 0), exactly these three of the eighteen flags
    // are set.
    const QStringList on{"LSWSCHRAFF", "LFARBRS", "LSWNEUTRAL"};
    for (const char* flag : {"LSWSCHRAFF", "LFARBSCHRAFF", "LSWRS", "LFARBRS", "LSWPO", "LFARBPO", "LSWBS",
                             "LFARBBS", "LSWPS", "LFARBPS", "LSWUS", "LFARBUS", "LSWKO", "LFARBKO", "LSWUM",
                             "LFARBUM", "LSWNEUTRAL", "LFARBNEUTRAL"}) {
        EXPECT_EQ(area.property(flag).toBool(), on.contains(QString::fromLatin1(flag))) << flag;
    }
    EXPECT_EQ(area.LINIENTYP, 0);
    EXPECT_FALSE(area.LNOSYMBOL);

    const EditorState& line = stateAt(4);
    // 05102 (MODE MARKI2, DARST_N_F 1, MITSYMB 0) gives line type 2, colour neutral, and no
    // symbol.
    EXPECT_EQ(line.LINIENTYP, 2);
    EXPECT_FALSE(line.LSWSCHRAFF || line.LFARBRS || line.LSWNEUTRAL);
    EXPECT_TRUE(line.LFARBNEUTRAL);
    EXPECT_TRUE(line.LNOSYMBOL);
}

TEST(EditorFassung, SwitchingVersionsOnAndOff) {
    EditorState state;
    EXPECT_EQ(state.CFASSUNG(), QString());
    // Starting from empty, "+F" gives XF and "+S" gives SF. "-F" gives SY, and a repeated "+S",
    // the unsigned "S+" and "" all leave SY. "-S" ends at XY.
    const QList<std::pair<const char*, const char*>> steps{
        {"+F", "XF"}, {"+S", "SF"}, {"-F", "SY"}, {"+S", "SY"}, {"S+", "SY"}, {"", "SY"}, {"-S", "XY"}};
    for (const auto& [change, expected] : steps) {
        state.setProperty("CFASSUNG", QString::fromLatin1(change));
        EXPECT_EQ(state.CFASSUNG(), QString::fromLatin1(expected)) << change;
    }
    // The text is now XY, so the S flag is off. assignFassung with "+S" then sets only the S flag.
    EXPECT_FALSE(state.LSWFASSUNG());
    state.assignFassung(QStringLiteral("+S"));
    EXPECT_TRUE(state.property("LSWFASSUNG").toBool());
    EXPECT_FALSE(state.property("LFARBFASSUNG").toBool());

    // A first value that is no change still starts the text.
    EditorState fresh;
    // "?F" has no leading sign, so both slots keep their off letters.
    fresh.assignFassung(QStringLiteral("?F"));
    EXPECT_EQ(fresh.CFASSUNG(), QStringLiteral("XY"));
}

} // namespace

} // namespace tessarin::editor
