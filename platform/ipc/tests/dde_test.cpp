// Conversations between this test process and DDE servers in processes of
// their own, on the session bus.
#include "ipc/bus_call.h"
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "ipc/dde_server.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QEventLoop>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace tessarin::ipc;
using tessarin::testing::TestProcess;
using Status = DdeClient::Status;

namespace {

// Tests may run at the same time on one bus: each process has its own names.
const QString pid = QString::number(QCoreApplication::applicationPid());
const QString service = QStringLiteral("Bebauungsplan Mühlbach-Süd_") + pid;

class DdeConversation : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.waitForLine(QStringLiteral("ready"))); }

    TestProcess server{QStringLiteral("ipc_dde_test_server"),
                       {service, QStringLiteral("System"), QStringLiteral("FLÄCHEN")}};
};

} // namespace

TEST_F(DdeConversation, NamesWithUmlautsAndBlanksMeetWithoutRegardToCase) {
    DdeClient client;
    ASSERT_TRUE(
        client.connectTo(QStringLiteral("BEBAUUNGSPLAN MÜHLBACH-süd_") + pid, QStringLiteral("flächen")))
        << client.errorText().toStdString();
    EXPECT_EQ(client.topic(), QStringLiteral("FLÄCHEN"));
    EXPECT_EQ(client.request(QStringLiteral("14_CODE")), QStringLiteral("FLÄCHEN:14_CODE"));

    ASSERT_TRUE(client.connectTo(service, QStringLiteral("SYSTEM")));
    EXPECT_EQ(client.topic(), QStringLiteral("System"));
    EXPECT_EQ(client.request(QStringLiteral("VUV-PFAD")), QStringLiteral("System:VUV-PFAD"));
}

TEST_F(DdeConversation, PokeExecuteAndRequestCarryTextUnchanged) {
    DdeClient client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    const QString text = QStringLiteral("Grünfläche | Wald; \"Zitat\" \\ 100 m²");
    EXPECT_TRUE(client.poke(QStringLiteral("Straße"), text));
    EXPECT_EQ(client.request(QStringLiteral("STRASSE")), QStringLiteral("System:STRASSE"));
    EXPECT_EQ(client.request(QStringLiteral("straße")), text);

    EXPECT_TRUE(client.execute(QStringLiteral("SEARCH_CODE_14|öl 01020")));
    EXPECT_EQ(client.request(QStringLiteral("LAST")), QStringLiteral("SEARCH_CODE_14|öl 01020"));
    EXPECT_EQ(client.status(), Status::Ok);
    EXPECT_TRUE(client.errorText().isEmpty());
}

TEST_F(DdeConversation, RefusedPokeAndExecuteAreFailuresOfTheirOwn) {
    struct Recording : DdeClient {
        QList<Status> seen;
        void clientError(Status status) override { seen << status; }
    } client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    EXPECT_FALSE(client.poke(QStringLiteral("FEST"), QStringLiteral("x")));
    EXPECT_EQ(client.status(), Status::Refused);
    EXPECT_FALSE(client.execute(QStringLiteral("NEIN")));
    EXPECT_EQ(client.status(), Status::Refused);
    EXPECT_EQ(client.seen, (QList<Status>{Status::Refused, Status::Refused}));
    // The conversation stays open after a refusal.
    EXPECT_TRUE(client.execute(QStringLiteral("JA")));
}

TEST_F(DdeConversation, UnknownServiceOrTopicFailsCleanly) {
    const struct {
        QString service;
        QString topic;
        Status status;
    } cases[] = {
        {QStringLiteral("Gibt es nicht"), QStringLiteral("System"), Status::NoService},
        {QString(), QStringLiteral("System"), Status::NoService},
        {QString(300, QLatin1Char('x')), QStringLiteral("System"), Status::NoService},
        {service, QStringLiteral("LINK"), Status::NoTopic},
        {service, QStringLiteral("System "), Status::NoTopic},
        {service, QString(), Status::NoTopic},
    };
    for (const auto& c : cases) {
        DdeClient client;
        EXPECT_FALSE(client.connectTo(c.service, c.topic)) << c.service.toStdString();
        EXPECT_EQ(client.status(), c.status) << c.topic.toStdString();
        EXPECT_FALSE(client.isConnected());
        EXPECT_FALSE(client.errorText().isEmpty());
        EXPECT_FALSE(client.request(QStringLiteral("X")).has_value());
        EXPECT_EQ(client.status(), Status::NotConnected);
    }
}

TEST_F(DdeConversation, HandlerShowsAModalBoxBeforeItAnswers) {
    // While the server's box is open, a second conversation still gets
    // answers: it is the one that closes the box.
    DdeClient second;
    ASSERT_TRUE(second.connectTo(service, QStringLiteral("System")));
    bool secondAnswered = false;
    server.onLine(QStringLiteral("box"), [&] {
        EXPECT_EQ(second.request(QStringLiteral("X")), QStringLiteral("System:X"));
        secondAnswered = second.execute(QStringLiteral("ANSWER|No"));
    });

    DdeClient first;
    ASSERT_TRUE(first.connectTo(service, QStringLiteral("System")));
    EXPECT_TRUE(first.execute(QStringLiteral("BOX|Fläche speichern?")));
    EXPECT_TRUE(secondAnswered);
    EXPECT_EQ(first.request(QStringLiteral("BOX")), QStringLiteral("No")) << first.errorText().toStdString();
}

TEST_F(DdeConversation, ServerDeletedWhileItsBoxIsOpenStillAnswers) {
    DdeClient second;
    ASSERT_TRUE(second.connectTo(service, QStringLiteral("System")));
    server.onLine(QStringLiteral("box"), [&] { EXPECT_TRUE(second.execute(QStringLiteral("DROP"))); });
    DdeClient first;
    ASSERT_TRUE(first.connectTo(service, QStringLiteral("System")));
    EXPECT_TRUE(first.execute(QStringLiteral("BOX|Projekt schließen?")));
    // The service went with the server; the process lives on.
    EXPECT_FALSE(first.connectTo(service, QStringLiteral("System")));
    EXPECT_EQ(first.status(), Status::NoService);
    EXPECT_EQ(server.process().state(), QProcess::Running);
}

TEST(DdeScriptedBox, HandlerAsksTheMessageServiceBeforeItAnswers) {
    const QString scriptedService = service + QStringLiteral(" skript");
    TestProcess server(QStringLiteral("ipc_dde_test_server"),
                       {QStringLiteral("--scripted"), scriptedService, QStringLiteral("MESSAGES")});
    ASSERT_TRUE(server.waitForLine(QStringLiteral("ready")));
    DdeClient client;
    ASSERT_TRUE(client.connectTo(scriptedService, QStringLiteral("messages")));
    EXPECT_TRUE(client.poke(QStringLiteral("ANTWORT"), QStringLiteral("No")));
    EXPECT_TRUE(client.execute(QStringLiteral("BOX|Zeichnung schließen?")));
    EXPECT_EQ(client.request(QStringLiteral("BOX")), QStringLiteral("No"));
    // Nothing queued: the box takes its first button.
    EXPECT_TRUE(client.execute(QStringLiteral("BOX|Noch einmal?")));
    EXPECT_EQ(client.request(QStringLiteral("BOX")), QStringLiteral("Yes"));
}

TEST_F(DdeConversation, ServerKilledMidCallGivesAnErrorNotAHang) {
    DdeClient client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    server.onLine(QStringLiteral("hanging"), [&] { server.process().kill(); });
    EXPECT_FALSE(client.execute(QStringLiteral("HANG")));
    EXPECT_EQ(client.status(), Status::ServerGone);
    EXPECT_FALSE(client.isConnected());
    EXPECT_FALSE(client.request(QStringLiteral("X")).has_value());
}

TEST_F(DdeConversation, CallThatOutlastsTheTimeoutFailsAndTheConversationGoesOn) {
    DdeClient client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    client.setTimeout(300);
    EXPECT_FALSE(client.execute(QStringLiteral("HANG")));
    EXPECT_EQ(client.status(), Status::TimedOut);
    EXPECT_TRUE(client.isConnected());
    // The hanging handler runs an event loop, so the server still answers.
    EXPECT_EQ(client.request(QStringLiteral("X")), QStringLiteral("System:X"));
}

TEST_F(DdeConversation, TooLongTextsAreRefusedAndOtherClientsAreStillAnswered) {
    const QString tooLong(ddeMaxTextLength + 1, QLatin1Char('x'));
    DdeClient client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    const struct {
        const char* call;
        std::function<bool()> run;
    } calls[] = {
        {"request",
         [&] {
             return client.request(tooLong).has_value();
         }},
        {"poke",
         [&] {
             return client.poke(QStringLiteral("ITEM"), tooLong);
         }},
        {"execute",
         [&] {
             return client.execute(tooLong);
         }},
    };
    for (const auto& c : calls) {
        EXPECT_FALSE(c.run()) << c.call;
        EXPECT_EQ(client.status(), Status::TooLong) << c.call;
        EXPECT_TRUE(client.errorText().contains(QStringLiteral("zu lang"))) << c.call;
        EXPECT_TRUE(client.isConnected()) << c.call;
    }

    // A client that sends one anyway is refused, and the server goes on
    // answering everybody.
    QDBusMessage poke =
        QDBusMessage::createMethodCall(ddeBusName(service), ddeTopicPath(service, QStringLiteral("System")),
                                       QLatin1String(ddeInterface), QStringLiteral("Poke"));
    poke.setArguments({QStringLiteral("ITEM"), tooLong});
    const QDBusMessage reply = QDBusConnection::sessionBus().call(poke, QDBus::Block, noTimeout);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.tessarin.Dde.TooLong"));
    DdeClient second;
    ASSERT_TRUE(second.connectTo(service, QStringLiteral("System")));
    EXPECT_EQ(second.request(QStringLiteral("ITEM")), QStringLiteral("System:ITEM"));
    EXPECT_EQ(client.request(QStringLiteral("X")), QStringLiteral("System:X"));
}

// Any program on the user's bus can send a message of up to 128 MiB. One
// larger than the 63 MiB the bus library holds for a connection before it
// pauses reading (smaller than the largest, so that the test stays quick on a
// loaded machine) is refused as too long, and the server goes on answering
// every call, the bus's own ping as much as a conversation. The calls wait
// for their answers however long a busy machine takes to pass 72 MiB.
TEST_F(DdeConversation, AMessageLargerThanTheBusLibraryHoldsIsRefusedAndTheServerGoesOn) {
    constexpr qsizetype largeMessage = 72 * 1024 * 1024;
    QDBusMessage execute =
        QDBusMessage::createMethodCall(ddeBusName(service), ddeTopicPath(service, QStringLiteral("System")),
                                       QLatin1String(ddeInterface), QStringLiteral("Execute"));
    execute.setArguments({QString(largeMessage, QLatin1Char('x'))});
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QDBusMessage refused = bus.call(execute, QDBus::Block, noTimeout);
    execute = {};
    EXPECT_EQ(refused.errorName(), QStringLiteral("org.tessarin.Dde.TooLong"))
        << refused.errorMessage().toStdString();

    const QDBusMessage ping = bus.call(
        QDBusMessage::createMethodCall(ddeBusName(service), QStringLiteral("/"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")),
        QDBus::Block, noTimeout);
    ASSERT_EQ(ping.type(), QDBusMessage::ReplyMessage) << ping.errorMessage().toStdString();
    DdeClient client;
    ASSERT_TRUE(client.connectTo(service, QStringLiteral("System")));
    EXPECT_EQ(client.request(QStringLiteral("X")), QStringLiteral("System:X"));
}

TEST_F(DdeConversation, ASecondServerOfTheSameServiceIsNotRegistered) {
    DdeServer again(service.toUpper());
    EXPECT_FALSE(again.isRegistered());
}

TEST(DdeInProcess, ClientAndServerInOneProcessDoNotBlockEachOther) {
    // The program is client and server at once (its own service, and the
    // CAD program's); a call to its own service must not deadlock.
    struct Echo : DdeServer {
        using DdeServer::DdeServer;
        QString request(const QString& topic, const QString& item) override {
            // A handler that runs a nested event loop before it answers.
            QEventLoop loop;
            QTimer::singleShot(0, &loop, &QEventLoop::quit);
            loop.exec();
            return topic + QLatin1Char('/') + item;
        }
    } server(QStringLiteral("VKRX ") + pid);
    ASSERT_TRUE(server.isRegistered());
    server.addTopic(QStringLiteral("SYSTEM"));
    server.addTopic(QStringLiteral("system"));
    EXPECT_EQ(server.topics(), QStringList{QStringLiteral("SYSTEM")});

    DdeClient client;
    ASSERT_TRUE(client.connectTo(QStringLiteral("vkrx ") + pid, QStringLiteral("System")));
    EXPECT_EQ(client.request(QStringLiteral("AKTIVES-PROJEKT")), QStringLiteral("SYSTEM/AKTIVES-PROJEKT"));
    EXPECT_FALSE(client.execute(QStringLiteral("QUIT")));

    server.removeTopic(QStringLiteral("System"));
    EXPECT_FALSE(client.request(QStringLiteral("X")).has_value());
    EXPECT_EQ(client.status(), Status::NoTopic);
}

TEST(DdeInProcess, ACallMadeWhileTheSameClientWaitsCarriesItsOwnText) {
    // The program's own service may be called back while the program waits
    // for an answer, and its handler may use the same conversation again.
    struct CallingBack : DdeServer {
        using DdeServer::DdeServer;
        DdeClient* client = nullptr;
        QStringList commands;
        bool execute(const QString&, const QString& command) override {
            commands << command;
            return command != QLatin1String("OUTER|1") || client->execute(QStringLiteral("INNER|22"));
        }
    } server(QStringLiteral("Rueckruf ") + pid);
    ASSERT_TRUE(server.isRegistered());
    server.addTopic(QStringLiteral("SYSTEM"));
    DdeClient client;
    server.client = &client;
    ASSERT_TRUE(client.connectTo(QStringLiteral("Rueckruf ") + pid, QStringLiteral("SYSTEM")));
    EXPECT_TRUE(client.execute(QStringLiteral("OUTER|1")));
    EXPECT_TRUE(client.execute(QStringLiteral("AFTER|333")));
    EXPECT_EQ(server.commands, (QStringList{QStringLiteral("OUTER|1"), QStringLiteral("INNER|22"),
                                            QStringLiteral("AFTER|333")}));
}
