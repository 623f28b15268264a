// Round trips per second: a DDE request to a server in another process,
// beside a bare D-Bus call to the same process, and an automation call.
// Run under a session bus: dbus-run-session -- ipc_benchmarks
#include "ipc/automation_object.h"
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace tessarin::ipc;

const QString service = QStringLiteral("Benchmark Plan Süd");
// A fresh class ID on each run, braced and upper case, is given both to the automation server at
// startup and to the bus name and path the client builds, so the two always agree.
const QString clsid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();

void ddeRequest(benchmark::State& state) {
    DdeClient client;
    if (!client.connectTo(service, QStringLiteral("SYSTEM"))) {
        state.SkipWithError("no DDE server");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(client.request(QStringLiteral("VUV-PFAD")));
    state.SetItemsProcessed(state.iterations());
}
// Wall-clock time, since most of each round trip is spent in the other process, which this
// process's CPU time would not count.
BENCHMARK(ddeRequest)->UseRealTime();

void rawDbusCall(benchmark::State& state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall(ddeBusName(service), QStringLiteral("/raw"),
                                       QStringLiteral("org.tessarin.test.Raw"), QStringLiteral("Echo"));
    call << QStringLiteral("VUV-PFAD");
    for (auto _ : state) {
        // Blocks until the reply or an error message arrives; an error reply ends the benchmark as
        // skipped instead of being timed.
        const QDBusMessage reply = bus.call(call);
        if (reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError("no answer");
            return;
        }
        benchmark::DoNotOptimize(reply);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(rawDbusCall)->UseRealTime();

void automationInvoke(benchmark::State& state) {
    // The object path is the class path with "/0" appended.
    const AutomationObject app(automationBusName(clsid), automationClassPath(clsid) + QStringLiteral("/0"));
    for (auto _ : state) {
        // Each iteration is one full call with arguments 40 and 2; a failed result skips the
        // benchmark.
        const AutomationResult result = app.invoke(QStringLiteral("ADD"), {40, 2});
        if (!result.ok()) {
            state.SkipWithError("no automation server");
            return;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(automationInvoke)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // QtDBus needs a core application object before any connection is used.
    QCoreApplication app(argc, argv);
    tessarin::testing::TestProcess dde(QStringLiteral("ipc_dde_test_server"), {service, QStringLiteral("SYSTEM")});
    tessarin::testing::TestProcess automation(QStringLiteral("ipc_auto_test_server"), {clsid});
    // Both servers must print "ready" before any benchmark runs; otherwise the program exits with
    // 1 without measuring anything.
    if (!dde.waitForLine(QStringLiteral("ready")) || !automation.waitForLine(QStringLiteral("ready")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
