// An automation server in a process of its own, for the tests:
//   ipc_auto_test_server CLSID [ARGUMENT...]
// It serves the application object below under CLSID with the subsystem
// "AutoCAD", prints "ready", and ends by itself after a minute at the latest
// (servers started on demand outlive the test that started them otherwise).
// Started with "/Automation", it ends when its last client has left.
#include "gui/message_service.h"
#include "ipc/automation_server.h"

#include <QApplication>
#include <QDate>
#include <QEventLoop>
#include <QMessageBox>
#include <QMetaEnum>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

using tessarin::ipc::AutomationServer;

// The StandardButtons enumerator turns a button value into its name ("Cancel") and back;
// SHOWMESSAGE and ANSWER both go through it.
QMetaEnum buttons() {
    return QMessageBox::staticMetaObject.enumerator(
        QMessageBox::staticMetaObject.indexOfEnumerator("StandardButtons"));
}

// Flushed at once, because the test reads these lines while the process is still running.
void say(const char* line) {
    std::puts(line);
    std::fflush(stdout);
}

class Document : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString NAME MEMBER name_)
public:
    Document(const QString& name, QObject* parent) : QObject(parent), name_(name) {}
    // Deleting the document removes it from its parent's children, so Documents' COUNT falls by
    // one.
    Q_INVOKABLE void CLOSE() { delete this; }

private:
    QString name_;
};

class Documents : public QObject {
    Q_OBJECT
    Q_PROPERTY(int COUNT READ count)
public:
    using QObject::QObject;
    // Every child is a Document that ADD created, so the count of children is the count of
    // documents.
    int count() const { return int(children().size()); }
    Q_INVOKABLE QObject* ADD(const QString& name) { return new Document(name, this); }
    Q_INVOKABLE QObject* ITEM(int index) const {
        // ITEM counts from 1: with two documents, ITEM(1) is the first, and ITEM(0) or ITEM(7)
        // answers null.
        return index >= 1 && index <= count() ? children().at(index - 1) : nullptr;
    }
    Q_INVOKABLE QVariantList ALL() const {
        QVariantList all;
        for (QObject* document : children())
            all << QVariant::fromValue(document);
        return all;
    }
    // indexOf gives -1 for an object that is not a child, so the answer is 0 then; the second
    // document gives 2.
    Q_INVOKABLE int INDEXOF(Document* document) const { return int(children().indexOf(document)) + 1; }
};

class Application : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString NAME READ name)
    Q_PROPERTY(bool VISIBLE MEMBER visible_)
    Q_PROPERTY(QObject* APPLICATION READ application)
    Q_PROPERTY(QObject* DOCUMENTS READ documents)
public:
    explicit Application(QStringList arguments) : arguments_(std::move(arguments)) {}

    QString name() const { return QStringLiteral("Testserver"); }
    // Answers the application itself, so APPLICATION gives a reference equal to the object the
    // client started from.
    QObject* application() { return this; }
    QObject* documents() { return &documents_; }

    Q_INVOKABLE QVariant ECHO(const QVariant& value) const { return value; }
    Q_INVOKABLE int ADD(int a, int b) const { return a + b; }
    Q_INVOKABLE QDate NEXTDAY(const QDate& date) const { return date.addDays(1); }
    Q_INVOKABLE QString ARGUMENTS() const { return arguments_.join(QLatin1Char('|')); }
    Q_INVOKABLE QObject* NOTHING() const { return nullptr; }
    Q_INVOKABLE QVariant FAIL(int code, const QString& description) const {
        AutomationServer::raise(code, description);
        return {};
    }
    // A real modal box through the message service; "box" is printed once it
    // is up, and ANSWER (from any client) clicks one of its buttons.
    Q_INVOKABLE QString SHOWMESSAGE(const QString& text) {
        // A zero timer fires only once the box's own event loop is running, so "box" means the box
        // is up.
        QTimer::singleShot(0, [] { say("box"); });
        const auto answer = tessarin::gui::MessageService::instance().information(
            QStringLiteral("Kardune Tessarin"), text, QMessageBox::Ok | QMessageBox::Cancel);
        return QString::fromLatin1(buttons().valueToKey(answer));
    }
    Q_INVOKABLE bool ANSWER(const QString& button) {
        // An unknown button name gives -1 from keyToValue and no button, so ANSWER returns false.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QAbstractButton* pressed = box ? box->button(QMessageBox::StandardButton(
                                             buttons().keyToValue(button.toLatin1().constData())))
                                       : nullptr;
        if (!pressed)
            return false;
        // Clicked from a timer, so ANSWER replies before the box closes and SHOWMESSAGE returns.
        QTimer::singleShot(0, pressed, &QAbstractButton::click);
        return true;
    }
    Q_INVOKABLE void HANG() {
        say("hanging");
        // A nested loop that never ends: the call never answers, but the process goes on serving
        // other calls.
        QEventLoop().exec();
    }
    // Deferred so the reply to QUIT goes out before the application stops.
    Q_INVOKABLE void QUIT() { QTimer::singleShot(0, qApp, &QApplication::quit); }

private:
    QStringList arguments_;
    bool visible_ = false;
    Documents documents_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Lifetime is left to the one-minute timer and, for servers without a user, to lastClientGone.
    app.setQuitOnLastWindowClosed(false);
    QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fputs("Aufruf: ipc_auto_test_server CLSID [ARGUMENT...]\n", stderr);
        return 2;
    }
    // Everything after the CLSID reaches ARGUMENTS, which joins it with '|'.
    Application application(arguments.mid(2));
    AutomationServer server(&application, QStringLiteral("AutoCAD"));
    if (!server.registerClass(arguments.at(1))) {
        std::fputs("Klasse nicht angemeldet\n", stderr);
        return 1;
    }
    // An interactive server stays up after its last client leaves; only one started for clients
    // quits.
    QObject::connect(&server, &AutomationServer::lastClientGone, &app, [&server] {
        if (!server.isInteractive())
            QApplication::quit();
    });
    QTimer::singleShot(60000, &app, &QApplication::quit);
    say("ready");
    return app.exec();
}

#include "auto_test_server.moc"
