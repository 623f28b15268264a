/*
 * Checks that a MyServer with no table open answers every call without crashing, with failure or
 * an empty value. The shared helper expectHarmless runs each operation that reports success and
 * expects false. It then expects zero, null or invalid answers from the state queries, runs the
 * turbo and notification calls, and closes twice. The first three tests reach the closed state in
 * different ways and hand the server to that helper: never opened, a failed open, and a close
 * after use. The last test checks that a relation to a closed or null child is refused and leaves
 * the parent usable.
 */
#include "server_fixture.h"

#include <functional>

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;

namespace {

// Empty subclass, so these tests get their own suite name while reusing ServerTest helpers such as
// path and makePeople.
class ClosedServer : public ServerTest {};

// Every operation on a server without an open table: no crash, and failure
// or an empty value.
void expectHarmless(MyServer& server) {
    EXPECT_FALSE(server.Used());
    // Pairs each name with a call wrapped in a lambda so one loop runs them all. Every entry must
    // return false, including queries such as Found, Changed, Deleted, Shared and ReadOnly, where
    // false means no.
    const std::vector<std::pair<const char*, std::function<bool()>>> failing = {
        {"GoTop",
         [&] {
             return server.GoTop();
         }},
        {"GoBottom",
         [&] {
             return server.GoBottom();
         }},
        {"GoTo",
         [&] {
             return server.GoTo(1);
         }},
        {"Skip",
         [&] {
             return server.Skip(1);
         }},
        {"Seek",
         [&] {
             return server.Seek(QStringLiteral("A"));
         }},
        {"Found",
         [&] {
             return server.Found();
         }},
        {"Locate",
         [&] {
             return server.Locate([](dbGeneralDBServer&) { return true; });
         }},
        {"LocateText",
         [&] {
             return server.Locate(QStringLiteral(".T."));
         }},
        {"FieldPut",
         [&] {
             return server.FieldPut("NAME", QStringLiteral("x"));
         }},
        {"FieldPutPos",
         [&] {
             return server.FieldPut(1, 1);
         }},
        {"SaveRecord",
         [&] {
             return server.SaveRecord();
         }},
        {"Commit",
         [&] {
             return server.Commit();
         }},
        {"Refresh",
         [&] {
             return server.Refresh();
         }},
        {"EmptyRecord",
         [&] {
             return server.EmptyRecord();
         }},
        {"Changed",
         [&] {
             return server.Changed();
         }},
        {"Append",
         [&] {
             return server.Append();
         }},
        {"Delete",
         [&] {
             return server.Delete();
         }},
        {"RecallRecord",
         [&] {
             return server.RecallRecord();
         }},
        {"Deleted",
         [&] {
             return server.Deleted();
         }},
        {"RLock",
         [&] {
             return server.RLock();
         }},
        {"FLock",
         [&] {
             return server.FLock();
         }},
        {"Unlock",
         [&] {
             return server.Unlock();
         }},
        {"CreateOrder",
         [&] {
             return server.CreateOrder("A", "A", "NAME");
         }},
        {"CreateIndex",
         [&] {
             return server.CreateIndex("A", "NAME");
         }},
        {"ClearIndex",
         [&] {
             return server.ClearIndex();
         }},
        {"SetIndex",
         [&] {
             return server.SetIndex("A");
         }},
        {"SetOrder",
         [&] {
             return server.SetOrder(QStringLiteral("A"));
         }},
        {"SetOrderNumber",
         [&] {
             return server.SetOrder(1);
         }},
        {"SetFilter",
         [&] {
             return server.SetFilter(QStringLiteral("NR=1"));
         }},
        {"ClearFilter",
         [&] {
             return server.ClearFilter();
         }},
        {"SetRelation",
         [&] {
             // The server is passed as its own child; with no table open even that must be
             // refused.
             return server.SetRelation(&server, QStringLiteral("NR"));
         }},
        {"ClearRelation",
         [&] {
             return server.ClearRelation();
         }},
        {"AppendDB",
         [&] {
             // Appending the server into itself tests the server-to-server overload without a
             // second instance.
             return server.AppendDB(server);
         }},
        {"AppendDBFile",
         [&] {
             return server.AppendDB(QStringLiteral("nothing.dbf"));
         }},
        {"CopyDB",
         [&] {
             return server.CopyDB(QStringLiteral("copy.dbf"));
         }},
        {"Pack",
         [&] {
             return server.Pack();
         }},
        {"Zap",
         [&] {
             return server.Zap();
         }},
        {"ReadOn",
         [&] {
             return server.ReadOn(5, [](const dbGeneralDBServer&) { return true; });
         }},
        {"Shared",
         [&] {
             return server.Shared();
         }},
        {"ReadOnly",
         [&] {
             return server.ReadOnly();
         }},
        {"CHKSTRUCFROMDIC",
         [&] {
             return server.CHKSTRUCFROMDIC(QStringLiteral("X"));
         }},
        {"CHKINDEXFROMDIC",
         [&] {
             return server.CHKINDEXFROMDIC(QStringLiteral("X"));
         }},
    };
    // Streaming the name into the expectation labels a failure with the operation that returned
    // true.
    for (const auto& [name, operation] : failing) {
        EXPECT_FALSE(operation()) << name;
    }
    // With no table, Eof and Bof hold at once, and every count and position answers zero rather
    // than failing.
    EXPECT_TRUE(server.Eof());
    EXPECT_TRUE(server.Bof());
    EXPECT_EQ(server.RecNo(), 0);
    EXPECT_EQ(server.RecCount(), 0);
    EXPECT_EQ(server.RECCOUNT(), 0);
    EXPECT_EQ(server.Count(), 0);
    EXPECT_EQ(server.FCount(), 0);
    EXPECT_EQ(server.FieldPos("NAME"), 0);
    // Name and value queries give a null QString or an invalid QVariant, which differ from a blank
    // field value.
    EXPECT_EQ(server.FieldName(1), QString());
    EXPECT_TRUE(server.DBStruct().isEmpty());
    EXPECT_FALSE(server.FieldGet("NAME").isValid());
    EXPECT_FALSE(server.FieldGet(1).isValid());
    EXPECT_FALSE(server.FieldGetTrim("NAME").isValid());
    EXPECT_EQ(server.OrderName(), QString());
    EXPECT_EQ(server.Driver(), QString());
    EXPECT_EQ(server.FileSpec().filePath(), QString());
    // These return nothing; the test only needs them to run on a closed server.
    server.TurboEin();
    server.TurboAus();
    server.SuspendNotification();
    server.ResetNotification();
    // Notify still reports true with no table, unlike the table operations above.
    EXPECT_TRUE(server.Notify(NOTIFYRECORDCHANGE));
    // Closing an already closed server must also succeed, so the helper can run after the caller
    // has closed the server itself.
    EXPECT_TRUE(server.Close());
    EXPECT_TRUE(server.Close());
}

} // namespace

TEST_F(ClosedServer, NeverOpened) {
    MyServer server;
    expectHarmless(server);
}

TEST_F(ClosedServer, OpenFailed) {
    // Opening a missing file leaves the server closed, but the reason is kept in lastError.
    MyServer server(path(QStringLiteral("MISSING.DBF")));
    EXPECT_FALSE(server.lastError().isEmpty());
    expectHarmless(server);
}

TEST_F(ClosedServer, ClosedAfterUse) {
    MyServer server(makePeople());
    ASSERT_TRUE(server.Used());
    // The change is left unsaved in the record buffer. Reading 9 back through a fresh server on
    // the same file proves that Close wrote it before closing.
    ASSERT_TRUE(server.FieldPut("NR", 9));
    ASSERT_TRUE(server.Close()); // writes the buffer first
    expectHarmless(server);
    MyServer again(path(QStringLiteral("PEOPLE.DBF")));
    EXPECT_EQ(again.FieldGet("NR").toInt(), 9);
}

TEST_F(ClosedServer, RelationToAClosedChildIsRefused) {
    MyServer parent(makePeople());
    MyServer child;
    // Both a closed child and a null pointer are refused. Skip still succeeding afterwards shows
    // the parent stayed usable.
    EXPECT_FALSE(parent.SetRelation(&child, QStringLiteral("NR")));
    EXPECT_FALSE(parent.SetRelation(nullptr, QStringLiteral("NR")));
    EXPECT_TRUE(parent.Skip(1));
}
