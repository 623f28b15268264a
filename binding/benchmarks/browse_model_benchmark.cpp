// Opening the browse view over a large table: the model reads only the first
// batch of rows, so a table of 100,000 records opens as fast as a small one.
#include "binding/server_table_model.h"
#include "harrowin/my_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace {

// A benchmark over a table its fixture could not fill would measure nothing.
void requireWritten(bool written) {
    if (!written)
        qFatal("the benchmark's table could not be written");
}

QString writeTable(const QString& folder, int records) {
    const QString file = QDir(folder).filePath(QStringLiteral("GROSS.DBF"));
    dbGeneralDBServer::CreateTable(file,
                                   FieldList{{"NAME", "C", 20, 0}, {"NR", "N", 8, 0}, {"DATUM", "D", 8, 0}});
    MyServer server(file, false);
    server.TurboEin();
    for (int i = 1; i <= records; ++i) {
        requireWritten(server.Append());
        requireWritten(server.FieldPut(1, QStringLiteral("Datensatz %1").arg(i)));
        requireWritten(server.FieldPut(2, i));
    }
    server.TurboAus();
    server.Close();
    return file;
}

void openBrowseView(benchmark::State& state) {
    QTemporaryDir dir;
    const QString file = writeTable(dir.path(), int(state.range(0)));
    MyServer server(file);
    for (auto _ : state) {
        tessarin::binding::ServerTableModel model(&server);
        QTableView view;
        view.setModel(&model);
        view.resize(600, 400);
        view.show();
        QCoreApplication::processEvents();
        if (model.rowCount() == 0) {
            state.SkipWithError("no rows");
        }
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(openBrowseView)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
