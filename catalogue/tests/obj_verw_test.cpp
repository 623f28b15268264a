#include "catalogue/db_obj_verw.h"
#include "catalogue_fixture.h"

using tessarin::harrowin::NOTIFYRECORDCHANGE;

namespace tessarin::catalogue {

using namespace tessarin::catalogue::testing;

namespace {

class ObjVerwTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        makeProfiles({{1, "Standard", "DODIRID"}});
    }
    void makeStandard(const QStringList& codes) { makeCatalogue(QStringLiteral("DODIRID.DBF"), codes, true); }
};

// Counts the calls of the editor's save-button check.
class EditorStandIn : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void CHKPBSAVE() { ++calls; }
    int calls = 0;
};

} // namespace

TEST_F(ObjVerwTest, AMissingTableIsReportedAndEveryOperationFails) {
    dbObjVerw editor;
    EXPECT_FALSE(editor.Used());
    ASSERT_EQ(messages->boxes().size(), 1);
    EXPECT_EQ(messages->boxes().first().kind, tessarin::gui::BoxKind::Warning);
    EXPECT_EQ(messages->boxes().first().caption, QStringLiteral("SYSTEMFEHLER"));
    EXPECT_EQ(messages->boxes().first().text, QStringLiteral("DODIRID.DBF nicht gefunden!"));
    EXPECT_FALSE(editor.Append());
    EXPECT_FALSE(editor.Delete());
    EXPECT_FALSE(editor.Seek(QStringLiteral("01000")));
    EXPECT_FALSE(editor.FieldPut("CODE_NR", QStringLiteral("01000")));
    EXPECT_FALSE(editor.FieldGet("CODE_NR").isValid());
    editor.CHECKINDEX();
    EXPECT_FALSE(exists(QStringLiteral("DODIRID.CDX")));
}

TEST_F(ObjVerwTest, AMissingIndexIsRebuiltWithTheCodeOrderOnly) {
    makeStandard({"02000", "01000"});
    dbObjVerw editor;
    ASSERT_TRUE(editor.Used());
    EXPECT_TRUE(messages->boxes().isEmpty());
    EXPECT_EQ(editor.tableName(), QStringLiteral("DODIRID"));
    EXPECT_EQ(editor.OrderName().toUpper(), QStringLiteral("CODE_NR"));
    editor.GoTop();
    EXPECT_EQ(editor.FieldGet("CODE_NR").toString(), QStringLiteral("01000"));
    EXPECT_FALSE(editor.SetOrder(QStringLiteral("ALT_CODE")));
}

// The recycling of deleted records, and the mended rule that two appends
// never hand out the same record, also from two servers on one table.
TEST_F(ObjVerwTest, AppendsRecycleDeletedRecordsOnce) {
    makeStandard({"01000", "02000", "03000", "04000"});
    dbObjVerw editor;
    ASSERT_TRUE(editor.Used());

    ASSERT_TRUE(editor.Seek(QStringLiteral("03000")));
    ASSERT_TRUE(editor.Delete());
    ASSERT_TRUE(editor.Seek(QStringLiteral("02000")));
    ASSERT_TRUE(editor.Delete());

    // Two appends, each followed by a code: lower record number first.
    ASSERT_TRUE(editor.Append());
    EXPECT_EQ(editor.RecNo(), 2);
    EXPECT_TRUE(editor.FieldPut("CODE_NR", QStringLiteral("05000")));
    EXPECT_TRUE(editor.SaveRecord());
    ASSERT_TRUE(editor.Append());
    EXPECT_EQ(editor.RecNo(), 3);
    EXPECT_TRUE(editor.FieldPut("CODE_NR", QStringLiteral("06000")));
    EXPECT_TRUE(editor.SaveRecord());
    EXPECT_EQ(editor.RecCount(), 4);

    // An append left without a code is not handed out again.
    ASSERT_TRUE(editor.Seek(QStringLiteral("04000")));
    ASSERT_TRUE(editor.Delete());
    ASSERT_TRUE(editor.Append());
    const long first = editor.RecNo();
    EXPECT_EQ(first, 4);
    ASSERT_TRUE(editor.Append());
    EXPECT_NE(editor.RecNo(), first);
    EXPECT_EQ(editor.RecCount(), 5);

    // Two servers on the table: one deleted record, two appends.
    EXPECT_TRUE(editor.FieldPut("CODE_NR", QStringLiteral("07000")));
    EXPECT_TRUE(editor.SaveRecord());
    ASSERT_TRUE(editor.Seek(QStringLiteral("01000")));
    ASSERT_TRUE(editor.Delete());
    dbObjVerw other;
    ASSERT_TRUE(other.Used());
    ASSERT_TRUE(editor.Append());
    ASSERT_TRUE(other.Append());
    EXPECT_EQ(editor.RecNo(), 1);
    EXPECT_EQ(other.RecNo(), 6);
    EXPECT_EQ(other.RecCount(), 6);
}

TEST_F(ObjVerwTest, NotificationMinusOneReachesAnOwnerWithTheSaveCheck) {
    makeStandard({"01000"});
    dbObjVerw editor;
    ASSERT_TRUE(editor.Used());
    EditorStandIn owner;

    editor.Notify(-1); // no owner: only the base
    editor.setProperty("Owner", QVariant::fromValue<QObject*>(&owner));
    EXPECT_EQ(editor.Owner(), &owner);
    editor.Notify(NOTIFYRECORDCHANGE);
    EXPECT_EQ(owner.calls, 0);
    editor.Notify(-1);
    EXPECT_EQ(owner.calls, 1);

    QObject plain;
    editor.setOwner(&plain);
    editor.Notify(-1); // an owner without the method is left alone
    EXPECT_EQ(owner.calls, 1);
}

} // namespace tessarin::catalogue

#include "obj_verw_test.moc"
