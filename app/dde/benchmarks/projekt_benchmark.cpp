// "WRITE" executes per second on the topic FLAECHEN of a project's service,
// served by the real server in another process into a balance table with
// its two tags: new objects (an append each) and objects written again (an
// update each).
// Run under a session bus: dbus-run-session -- projekt_benchmarks
#include "ipc/dde_client.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using tessarin::ipc::DdeClient;

bool startTable(DdeClient& client, benchmark::State& state, const QString& name) {
    if (client.connectTo(QStringLiteral("BILANZ"), QStringLiteral("FLAECHEN")) &&
        client.execute(QStringLiteral("INIT|%1|2|FL").arg(name)))
        return true;
    state.SkipWithError("no DDE server");
    return false;
}

QString write(long object) {
    return QStringLiteral("WRITE|%1|Festsetzung %2|%3.25|%4")
        .arg(1000 + 10 * (object % 50), 5, 10, QLatin1Char('0'))
        .arg(object % 50)
        .arg(object % 100000)
        .arg(object, 8, 16, QLatin1Char('0'));
}

void writeNewObjects(benchmark::State& state) {
    DdeClient client;
    if (!startTable(client, state, QStringLiteral("NEU")))
        return;
    long object = 0;
    for (auto _ : state) {
        if (!client.execute(write(object++))) {
            state.SkipWithError("refused");
            return;
        }
    }
    client.execute(QStringLiteral("CLOSE"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(writeNewObjects)->UseRealTime();

void writeObjectsAgain(benchmark::State& state) {
    constexpr long objects = 2000;
    DdeClient client;
    if (!startTable(client, state, QStringLiteral("WIEDER")))
        return;
    for (long object = 0; object < objects; ++object)
        client.execute(write(object));
    long object = 0;
    for (auto _ : state) {
        if (!client.execute(write(object++ % objects))) {
            state.SkipWithError("refused");
            return;
        }
    }
    client.execute(QStringLiteral("CLOSE"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(writeObjectsAgain)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tessarin::testing::TestProcess server(QStringLiteral("projekt_benchmark_server"), {folder.path()});
    if (!server.waitForLine(QStringLiteral("ready")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
