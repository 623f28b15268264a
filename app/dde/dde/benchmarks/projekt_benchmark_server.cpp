// A project's DDE service in a process of its own, for the benchmark:
//   projekt_benchmark_server FOLDER
// The project's attribute-data folder is FOLDER; the service is named
// "BILANZ". Prints "ready" once it serves. Boxes are answered unseen.
// Beside the service, the plain D-Bus object /raw (raw_bus_object.h).
#include "dde/benchmarks/raw_bus_object.h"
#include "dde/project_dde_owner.h"
#include "dde/projekt_dde_server.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_general_db_server.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

using tessarin::dde::PROJEKTDDESERVER;
using tessarin::harrowin::dbGeneralDBServer;

namespace {

class FolderOnlyProject : public tessarin::dde::ProjectDdeOwner {
public:
    explicit FolderOnlyProject(QString folder) : folder_(std::move(folder)) {}
    QString projectField(const QString& name) const override {
        return name == QLatin1String("S_PFAD") ? folder_ : QStringLiteral("Bilanz");
    }

private:
    QString folder_;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 1) {
        std::fputs("usage: projekt_benchmark_server FOLDER\n", stderr);
        return 2;
    }
    dbGeneralDBServer::SetDeletedHidden(true);
    tessarin::gui::ScopedScriptedMessages boxes;
    FolderOnlyProject project(QDir(arguments.at(0)).absolutePath() + QLatin1Char('/'));
    PROJEKTDDESERVER server(QStringLiteral("BILANZ"), project);
    if (!server.isRegistered()) {
        std::fputs("the service could not be registered\n", stderr);
        return 1;
    }
    RawBusObject raw;
    if (!raw.registerOnSessionBus()) {
        std::fputs("/raw could not be registered\n", stderr);
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
