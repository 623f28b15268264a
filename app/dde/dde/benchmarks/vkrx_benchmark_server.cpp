// The service "VKRX" in a process of its own, for the benchmark:
//   vkrx_benchmark_server FOLDER RECORDS
// It makes FOLDER the program folder, writes the standard profile's
// catalogue there with RECORDS designations (codes 00000, 00002, ...), the
// line types and the land-use assignments, starts the real server with all
// its topics and prints "ready". Boxes are answered without being shown.
// Beside the service, the plain D-Bus object /raw (raw_bus_object.h).
#include "catalogue/db_lin_typ.h"
#include "dde/benchmarks/raw_bus_object.h"
#include "dde/vkrx_dde_server.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_general_db_server.h"
#include "utility/ini_filespec.h"

#include <QApplication>
#include <QDir>
#include <QWidget>
#include <cstdio>

using tessarin::catalogue::dbLinTyp;
using tessarin::dde::VKRX_DDESERVER;
using tessarin::fennick::SetGlobal;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::utility::IniFileSpec;

namespace {

// A benchmark over a table its fixture could not fill would measure nothing.
void requireWritten(bool written) {
    if (!written)
        qFatal("the benchmark's table could not be written");
}

bool makeTable(const QString& file, const FieldList& fields, int records,
               const std::function<QVariantList(int)>& row, const QString& driver) {
    if (!dbGeneralDBServer::CreateTable(file, fields, driver))
        return false;
    dbGeneralDBServer table(file, false, false, driver);
    if (!table.Used())
        return false;
    for (int i = 0; i < records; ++i) {
        if (!table.Append())
            return false;
        const QVariantList values = row(i);
        for (int f = 0; f < values.size(); ++f)
            requireWritten(table.FieldPut(f + 1, values.at(f)));
    }
    table.Close();
    return true;
}

bool makeFolder(const QString& folder, int records) {
    const QDir dir(folder);
    const auto file = [&dir](const char* name) {
        return dir.filePath(QString::fromLatin1(name));
    };
    return makeTable(
               file("OBJPROF.DBF"),
               {{"NR", "N", 4, 0}, {"NAME", "C", 80, 0}, {"DATEI", "C", 10, 0}, {"INFO", "M", 10, 0}}, 1,
               [](int) {
                   return QVariantList{1, QStringLiteral("Standard"), QStringLiteral("DODIRID")};
               },
               QStringLiteral("DBFNTX")) &&
           makeTable(
               file("DODIRID.DBF"),
               {{"CODE_NR", "C", 5, 0},
                {"TYPUS", "C", 40, 0},
                {"L_S_LTYP", "N", 4, 0},
                {"BREITE", "N", 6, 2},
                {"USERMOD", "L", 1, 0}},
               records,
               [](int i) {
                   return QVariantList{QStringLiteral("%1").arg(2 * i, 5, 10, QLatin1Char('0')),
                                       QStringLiteral("Festsetzung Nr. %1").arg(i), 3, 1.5 + i % 7,
                                       i % 2 == 0};
               },
               QStringLiteral("DBFCDX")) &&
           makeTable(
               file("LINTYP.DBF"), dbLinTyp::Structure(), 1,
               [](int) {
                   return QVariantList{3, QStringLiteral("STRICHPUNKT"), QStringLiteral("TESSARIN.LIN")};
               },
               QStringLiteral("DBFNTX")) &&
           makeTable(
               file("NutzZuOr.DBF"), {{"NUTZUNG", "C", 10, 0}, {"CODE_NR", "C", 5, 0}}, 1,
               [](int) {
                   return QVariantList{QStringLiteral("WA"), QStringLiteral("01000")};
               },
               QStringLiteral("DBFNTX"));
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() != 2) {
        std::fputs("usage: vkrx_benchmark_server FOLDER RECORDS\n", stderr);
        return 2;
    }
    const QString folder = QDir(arguments.at(0)).absolutePath() + QLatin1Char('/');
    dbGeneralDBServer::SetDeletedHidden(true);
    if (!makeFolder(folder, arguments.at(1).toInt())) {
        std::fputs("the tables could not be written\n", stderr);
        return 1;
    }
    SetGlobal(QStringLiteral("CDBKPATH"), folder);
    QDir::setCurrent(folder);
    SetGlobal(QStringLiteral("OINI"),
              QVariant::fromValue(IniFileSpec(folder + QStringLiteral("Kardune.INI"))));
    tessarin::gui::ScopedScriptedMessages boxes;

    // No designation explorer: the round trips measured never show it.
    QWidget owner;
    auto* server = new VKRX_DDESERVER(QStringLiteral("VKRX"), &owner);
    server->INITTOPICS();
    if (!server->catalogue() || !server->catalogue()->Used()) {
        std::fputs("the catalogue could not be opened\n", stderr);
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
