// Another workstation's hold on a schema table: opens the table shared with
// its compound index, locks the records named, prints "ready" and keeps
// everything until its input closes or it is ended.
//   schema_table_holder TABLE [RECNO...]
#include "harrowin/db_general_db_server.h"

#include <QCoreApplication>

#include <cstdio>

using tessarin::harrowin::dbGeneralDBServer;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: schema_table_holder TABLE [RECNO...]\n");
        return 2;
    }
    dbGeneralDBServer table(args.at(1), true, false, QStringLiteral("DBFCDX"));
    if (!table.Used()) {
        std::fprintf(stderr, "%s\n", qPrintable(table.lastError()));
        return 1;
    }
    for (int i = 2; i < args.size(); ++i) {
        if (!table.RLock(args.at(i).toLong())) {
            std::fprintf(stderr, "%s\n", qPrintable(table.lastError()));
            return 1;
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
