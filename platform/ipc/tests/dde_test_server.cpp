// A DDE server in a process of its own, for the tests:
//   ipc_dde_test_server [--scripted] SERVICE TOPIC...
// It prints "ready" once the service is registered, then answers:
//   request ITEM      what was poked under ITEM, else "TOPIC:ITEM"
//   poke ITEM DATA    keeps DATA under ITEM; refused for the item "FEST";
//                     with --scripted, poke ANTWORT BUTTON queues the answer
//                     of the next box
//   execute BOX|TEXT  asks a question box through the message service and
//                     answers when it is closed; the request "BOX" then tells
//                     the button taken. Without --scripted the box is a real
//                     modal one: "box" is printed, and ANSWER|BUTTON (from any
//                     client) clicks that button.
//   execute HANG      prints "hanging" and never answers
//   execute QUIT      answers, then ends the process
//   execute DROP      answers, then deletes the server (the process stays)
//                     and clicks the button of an open box, as when a window
//                     that owns a server closes while its box is up
//   execute NEIN      refused; any other command is kept for the request "LAST"
// Beside the service, the plain D-Bus object /raw answers Echo(s) -> s, the
// measure for what the DDE layer adds to a bare call.
#include "core/cp1252.h"
#include "gui/scripted_message_service.h"
#include "ipc/dde_server.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEventLoop>
#include <QHash>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

using tessarin::gui::MessageService;
using tessarin::gui::ScriptedMessageService;
using tessarin::ipc::DdeServer;

// The buttons the tests name, by their names in QMessageBox.
const QMetaEnum buttons = QMessageBox::staticMetaObject.enumerator(
    QMessageBox::staticMetaObject.indexOfEnumerator("StandardButtons"));

class RawEcho : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tessarin.test.Raw")
public slots:
    QString Echo(const QString& text) { return text; }
};

class TestServer : public DdeServer {
public:
    TestServer(const QString& service, ScriptedMessageService* scripted)
        : DdeServer(service), scripted_(scripted) {}

protected:
    QString request(const QString& topic, const QString& item) override {
        const QString key = QString::fromStdString(tessarin::upperUtf8(item.toStdString()));
        return data_.value(key, topic + QLatin1Char(':') + item);
    }

    bool poke(const QString&, const QString& item, const QString& data) override {
        const QString key = QString::fromStdString(tessarin::upperUtf8(item.toStdString()));
        if (key == QLatin1String("FEST"))
            return false;
        if (key == QLatin1String("ANTWORT") && scripted_) {
            scripted_->queueAnswer(MessageService::Button(buttons.keyToValue(data.toLatin1().constData())));
            return true;
        }
        data_.insert(key, data);
        return true;
    }

    bool execute(const QString&, const QString& command) override {
        const QString word = command.section(QLatin1Char('|'), 0, 0);
        const QString argument = command.section(QLatin1Char('|'), 1);
        if (word == QLatin1String("BOX"))
            return showBox(argument);
        if (word == QLatin1String("ANSWER")) {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QAbstractButton* button = box ? box->button(QMessageBox::StandardButton(
                                                buttons.keyToValue(argument.toLatin1().constData())))
                                          : nullptr;
            if (!button)
                return false;
            QTimer::singleShot(0, button, &QAbstractButton::click);
            return true;
        }
        if (word == QLatin1String("HANG")) {
            std::puts("hanging");
            std::fflush(stdout);
            QEventLoop().exec();
            return true;
        }
        if (word == QLatin1String("DROP")) {
            QTimer::singleShot(0, [this] {
                delete this;
                if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                    box->button(QMessageBox::Yes)->click();
            });
            return true;
        }
        if (word == QLatin1String("QUIT")) {
            QTimer::singleShot(0, qApp, &QApplication::quit);
            return true;
        }
        if (word == QLatin1String("NEIN"))
            return false;
        data_.insert(QStringLiteral("LAST"), command);
        return true;
    }

private:
    bool showBox(const QString& text) {
        if (!scripted_) {
            // Printed once the box is up, so that a test can answer it.
            QTimer::singleShot(0, [] {
                std::puts("box");
                std::fflush(stdout);
            });
        }
        QPointer<QObject> alive(this);
        const MessageService::Button answer =
            MessageService::instance().question(QStringLiteral("Test"), text);
        if (!alive) // deleted while the box was up
            return true;
        data_.insert(QStringLiteral("BOX"), QString::fromLatin1(buttons.valueToKey(answer)));
        return true;
    }

    ScriptedMessageService* scripted_;
    QHash<QString, QString> data_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    QStringList args = app.arguments().mid(1);
    ScriptedMessageService* scripted = nullptr;
    if (!args.isEmpty() && args.first() == QLatin1String("--scripted")) {
        args.removeFirst();
        auto service = std::make_unique<ScriptedMessageService>();
        scripted = service.get();
        MessageService::install(std::move(service));
    }
    if (args.size() < 2) {
        std::fputs("Aufruf: ipc_dde_test_server [--scripted] DIENST THEMA...\n", stderr);
        return 2;
    }
    auto* server = new TestServer(args.at(0), scripted);
    if (!server->isRegistered()) {
        std::fputs("Dienst nicht angemeldet\n", stderr);
        return 1;
    }
    for (int i = 1; i < args.size(); ++i)
        server->addTopic(args.at(i));
    RawEcho raw;
    QDBusConnection::sessionBus().registerObject(QStringLiteral("/raw"), &raw,
                                                 QDBusConnection::ExportAllSlots);
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}

#include "dde_test_server.moc"
