/*
 * Tests that a child server follows its parent through a relation, given either as an expression
 * or as a key block, and that the parent leaves a destroyed child alone. Further tests check that
 * AppendDB matches fields by name and copies deletion marks, and that CopyDB writes only the
 * records the filter lets through. The fixture builds a dictionary of tables and their fields. The
 * fields table is indexed on the padded number plus the upper-cased name, so a child placed by a
 * parent's number lists that number's fields in name order.
 */
#include "server_fixture.h"

#include <QFile>

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

class RelationsAndAppend : public ServerTest {
protected:
    // Tables and their fields, joined by the table number as a dictionary
    // would be.
    void makeDictionary() {
        // The TABLES rows are not in number order, and NR 3 has no fields, so the tests see the
        // child follow record order and land at end of file when the key is missing.
        tables_ =
            makeTable(QStringLiteral("TABLES.DBF"), {{"NR", "N", 4, 0}, {"NAME", "C", 10, 0}},
                      {{2, QStringLiteral("TWO")}, {1, QStringLiteral("ONE")}, {3, QStringLiteral("NONE")}});
        fields_ = makeTable(QStringLiteral("FIELDS.DBF"), {{"NR", "N", 4, 0}, {"NAME", "C", 10, 0}},
                            {{1, QStringLiteral("ZETA")},
                             {2, QStringLiteral("B")},
                             {1, QStringLiteral("ALPHA")},
                             {2, QStringLiteral("A")}});
        MyServer index(fields_, false);
        // STR(NR,4) pads the number to four places, so every parent key must produce the same
        // width to seek; NR 2 becomes "   2", and "A" and "B" sort under it.
        ASSERT_TRUE(index.CreateIndex(QStringLiteral("FIELDS"), QStringLiteral("STR(NR,4)+UPPER(NAME)")));
    }
    // Reads from the child's current record onward in index order while NR equals nr, and leaves
    // the child on the first record past the run or at Eof.
    QStringList childNames(MyServer& child, int nr) {
        QStringList names;
        while (!child.Eof() && child.FieldGet("NR").toInt() == nr) {
            names << trimmed(child.FieldGet("NAME"));
            child.Skip(1);
        }
        return names;
    }

    QString tables_;
    QString fields_;
};

} // namespace

TEST_F(RelationsAndAppend, ChildFollowsTheParentByExpression) {
    makeDictionary();
    RecordingClient childClient; // outlives the servers that tell it
    MyServer parent(tables_);
    MyServer child(fields_);
    ASSERT_TRUE(child.SetIndex(QStringLiteral("FIELDS")));
    child.RegisterClient(&childClient);

    ASSERT_TRUE(parent.SetRelation(&child, QStringLiteral("STR(NR,4)")));
    // Setting the relation places the child at once: parent record 1 holds NR 2, whose first field
    // by upper name is "A".
    EXPECT_EQ(trimmed(child.FieldGet("NAME")), QStringLiteral("A")); // placed at once on record 1 (NR 2)
    EXPECT_EQ(childNames(child, 2), (QStringList{"A", "B"}));

    ASSERT_TRUE(parent.Skip(1));
    EXPECT_GE(childClient.count(NOTIFYRECORDCHANGE), 1);
    EXPECT_EQ(childNames(child, 1), (QStringList{"ALPHA", "ZETA"}));

    ASSERT_TRUE(parent.Skip(1)); // NR 3 has no fields
    EXPECT_TRUE(child.Eof());

    ASSERT_TRUE(parent.ClearRelation());
    ASSERT_TRUE(parent.GoTop());
    EXPECT_TRUE(child.Eof()); // no longer follows
}

TEST_F(RelationsAndAppend, ChildFollowsAKeyBlockAndForgetsAClosedChild) {
    makeDictionary();
    MyServer parent(tables_);
    auto child = std::make_unique<MyServer>(fields_);
    ASSERT_TRUE(child->SetIndex(QStringLiteral("FIELDS")));
    ASSERT_TRUE(parent.SetRelation(
        child.get(),
        [](dbGeneralDBServer& p) {
            // The block rebuilds the four-wide key by right-justifying, so NR 1 gives "   1" and
            // matches the index built with STR(NR,4).
            return QVariant(QString::number(p.FieldGet("NR").toInt()).rightJustified(4));
        },
        QStringLiteral("NR")));
    // Record 2 of TABLES holds NR 1, whose first field in name order is ALPHA, not ZETA.
    ASSERT_TRUE(parent.GoTo(2));
    EXPECT_EQ(trimmed(child->FieldGet("NAME")), QStringLiteral("ALPHA"));

    // Pending changes of the child are written before the parent moves it.
    ASSERT_TRUE(child->FieldPut("NAME", QStringLiteral("ALPHA2")));
    ASSERT_TRUE(parent.GoTo(1));
    EXPECT_FALSE(child->Changed());
    ASSERT_TRUE(parent.GoTo(2));
    EXPECT_EQ(trimmed(child->FieldGet("NAME")), QStringLiteral("ALPHA2"));

    // Destroying the child must not leave the parent trying to move it on GoTo or Skip.
    child.reset(); // closed and gone: the parent moves on alone
    EXPECT_TRUE(parent.GoTo(1));
    EXPECT_TRUE(parent.Skip(1));
}

TEST_F(RelationsAndAppend, AppendDBMatchesFieldsByNameAndKeepsDeletionMarks) {
    // GONE exists only in the source, NEU only in the target, and WERT differs in width, so the
    // append carries over just CODE and WERT by name.
    const QString source =
        makeTable(QStringLiteral("OLD.DBF"), {{"CODE", "C", 5, 0}, {"GONE", "C", 3, 0}, {"WERT", "N", 5, 1}},
                  {{QStringLiteral("01010"), QStringLiteral("x"), 1.5},
                   {QStringLiteral("02000"), QStringLiteral("y"), 2.0},
                   {QStringLiteral("03000"), QStringLiteral("z"), 3.5}});
    {
        MyServer old(source);
        ASSERT_TRUE(old.GoTo(2));
        ASSERT_TRUE(old.Delete());
    }
    const QString target = makeTable(QStringLiteral("NEW.DBF"),
                                     {{"NEU", "C", 4, 0}, {"WERT", "N", 6, 2}, {"CODE", "C", 5, 0}}, {});
    MyServer from(source);
    MyServer to(target, false);
    // Deleted records are shown here so the mark copied onto record 2 can be seen.
    dbGeneralDBServer::SetDeletedHidden(false);
    ASSERT_TRUE(to.AppendDB(from)) << to.lastError().toStdString();
    ASSERT_EQ(to.RecCount(), 3);
    const QStringList expectedCodes{"01010", "02000", "03000"};
    const QList<double> expectedValues{1.5, 2.0, 3.5};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(to.GoTo(i + 1));
        EXPECT_EQ(trimmed(to.FieldGet("CODE")), expectedCodes[i]);
        EXPECT_DOUBLE_EQ(to.FieldGet("WERT").toDouble(), expectedValues[i]);
        EXPECT_EQ(trimmed(to.FieldGet("NEU")), QString());
        EXPECT_EQ(to.Deleted(), i == 1);
    }

    // From a file, with deleted records hidden: only the live ones come.
    dbGeneralDBServer::SetDeletedHidden(true);
    // With deleted records hidden, the source's deleted record 2 is left out of the file append,
    // which leaves 2 of 3.
    ASSERT_TRUE(to.Zap());
    ASSERT_TRUE(to.AppendDB(source));
    EXPECT_EQ(to.RecCount(), 2);
}

TEST_F(RelationsAndAppend, CopyDBWritesTheVisibleRecords) {
    const QString file = makePeople();
    MyServer server(file);
    ASSERT_TRUE(server.GoTo(3));
    // Of the people, only Zorn (5) and Meister (4) pass NR > 3, so the copy holds 2 records; it is
    // opened afterwards as COPY.DBF, and the server stays on record 3.
    ASSERT_TRUE(server.SetFilter(QStringLiteral("NR > 3")));
    ASSERT_TRUE(server.CopyDB(path(QStringLiteral("copy"))));
    EXPECT_EQ(server.RecNo(), 3);
    MyServer copy(path(QStringLiteral("COPY.DBF")));
    ASSERT_TRUE(copy.Used()) << copy.lastError().toStdString();
    EXPECT_EQ(copy.RecCount(), 2);
    EXPECT_EQ(copy.DBStruct(), server.DBStruct());
}
