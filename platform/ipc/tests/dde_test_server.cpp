// A DDE server in a process of its own, for the tests:
//   ipc_dde_test_server SERVICE TOPIC...
// It prints "ready" once the service is registered, then answers:
//   request ITEM      what was poked under ITEM, else "TOPIC:ITEM"
//   poke ITEM DATA    keeps DATA under ITEM; refused for the item "FEST"
//   execute BOX|TEXT  shows a modal box with TEXT and answers when it is
//                     closed; ANSWER|BUTTON (from any client) closes it and
//                     the request "BOX" then tells which button was taken
//   execute HANG      prints "hanging" and never answers
//   execute QUIT      answers, then ends the process
//   execute NEIN      refused; any other command is kept for the request "LAST"
#include "core/cp1252.h"
#include "ipc/dde_server.h"

#include <QApplication>
#include <QEventLoop>
#include <QHash>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <cstdio>

namespace {

using tessarin::ipc::DdeServer;

class TestServer : public DdeServer {
public:
    using DdeServer::DdeServer;

protected:
    QString request(const QString& topic, const QString& item) override {
        const QString key = QString::fromStdString(tessarin::upperUtf8(item.toStdString()));
        return data_.value(key, topic + QLatin1Char(':') + item);
    }

    bool poke(const QString&, const QString& item, const QString& data) override {
        const QString key = QString::fromStdString(tessarin::upperUtf8(item.toStdString()));
        if (key == QLatin1String("FEST"))
            return false;
        data_.insert(key, data);
        return true;
    }

    bool execute(const QString&, const QString& command) override {
        const QString word = command.section(QLatin1Char('|'), 0, 0);
        const QString argument = command.section(QLatin1Char('|'), 1);
        if (word == QLatin1String("BOX"))
            return showBox(argument);
        if (word == QLatin1String("ANSWER")) {
            if (!box_)
                return false;
            data_.insert(QStringLiteral("BOX"), argument);
            box_->done(0);
            return true;
        }
        if (word == QLatin1String("HANG")) {
            std::puts("hanging");
            std::fflush(stdout);
            QEventLoop().exec();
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
        QMessageBox box(QMessageBox::Information, QStringLiteral("Test"), text);
        box_ = &box;
        std::puts("box");
        std::fflush(stdout);
        box.exec();
        return true;
    }

    QHash<QString, QString> data_;
    QPointer<QMessageBox> box_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fputs("Aufruf: ipc_dde_test_server DIENST THEMA...\n", stderr);
        return 2;
    }
    TestServer server(args.at(1));
    if (!server.isRegistered()) {
        std::fputs("Dienst nicht angemeldet\n", stderr);
        return 1;
    }
    for (int i = 2; i < args.size(); ++i)
        server.addTopic(args.at(i));
    std::puts("ready");
    std::fflush(stdout);
    return app.exec();
}
