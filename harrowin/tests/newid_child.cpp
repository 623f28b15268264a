// Draws numbers from a counter table and prints one per line:
//   harrowin_newid_child FOLDER COUNTER-NAME COUNT
#include "harrowin/db_auto_inc.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

using tessarin::harrowin::dbAutoInc;

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Exactly three arguments must follow the program name; a wrong count exits with 2, which
    // keeps a usage mistake apart from the 1 of a counter that failed.
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: harrowin_newid_child FOLDER COUNTER-NAME COUNT\n");
        return 2;
    }
    dbAutoInc counter(QDir(args.at(1)).filePath(QStringLiteral("AUTOINC.DBF")));
    if (!counter.Used()) {
        std::fprintf(stderr, "%s\n", qPrintable(counter.lastError()));
        return 1;
    }
    // The AUTOINC order is opened if it exists and otherwise built over UPPER(SEARCHKEY); only
    // when both fail does the program stop.
    if (!counter.SetIndex(QStringLiteral("AUTOINC")) &&
        !counter.CreateIndex(QStringLiteral("AUTOINC"), QStringLiteral("UPPER(SEARCHKEY)"))) {
        std::fprintf(stderr, "%s\n", qPrintable(counter.lastError()));
        return 1;
    }
    // A COUNT that does not parse gives 0 from toInt, so nothing is drawn and the exit is 0.
    const int count = args.at(3).toInt();
    for (int i = 0; i < count; ++i) {
        const long id = counter.NewID(args.at(2));
        std::printf("%ld\n", id);
        // An id of 0 is taken as failure, and it is printed before the exit, so the caller gets
        // one line for every draw up to and including the failed one.
        if (id == 0) {
            std::fprintf(stderr, "%s\n", qPrintable(counter.lastError()));
            return 1;
        }
    }
    return 0;
}
