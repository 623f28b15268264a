// A stand-in for the outside automation server "VKFSServ.Application", for
// the tests: vkfs_recorder CLSID JOURNAL [/Automation]. It serves the two
// members the editor calls and appends one line per call to JOURNAL; QUIT
// ends it, and it ends by itself after a minute at the latest.
#include "ipc/automation_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>

namespace {

class Recorder : public QObject {
    Q_OBJECT
public:
    explicit Recorder(QString journal) : journal_(std::move(journal)) {}

    Q_INVOKABLE void REFRESHOBJLIST() { write(QStringLiteral("REFRESHOBJLIST")); }
    Q_INVOKABLE void NOTIFY(int code) { write(QStringLiteral("NOTIFY %1").arg(code)); }
    Q_INVOKABLE void QUIT() { QTimer::singleShot(0, qApp, &QCoreApplication::quit); }

private:
    void write(const QString& line) {
        QFile file(journal_);
        if (file.open(QIODevice::Append)) {
            file.write(line.toUtf8() + '\n');
        }
    }
    QString journal_;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 3) {
        std::fputs("Aufruf: vkfs_recorder CLSID JOURNAL [/Automation]\n", stderr);
        return 2;
    }
    Recorder recorder(arguments.at(2));
    tessarin::ipc::AutomationServer server(&recorder, QStringLiteral("VKFSServ"));
    if (!server.registerClass(arguments.at(1))) {
        std::fputs("Klasse nicht angemeldet\n", stderr);
        return 1;
    }
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    return app.exec();
}

#include "vkfs_recorder.moc"
