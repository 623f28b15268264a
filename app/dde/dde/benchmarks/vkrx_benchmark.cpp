// Round trips per second on the topic FESTSETZUNG of the service "VKRX",
// served by the real server in another process from a catalogue of 5,000
// designations, beside a bare D-Bus call to the same process.
// Run under a session bus: dbus-run-session -- vkrx_benchmarks
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace tessarin::ipc;

constexpr int designations = 5000;
const QString service = QStringLiteral("VKRX");

// The code of the n-th designation the server wrote.
QString code(int n) {
    return QStringLiteral("%1").arg(2 * (n % designations), 5, 10, QLatin1Char('0'));
}

bool connect(DdeClient& client, benchmark::State& state) {
    if (client.connectTo(service, QStringLiteral("FESTSETZUNG")))
        return true;
    state.SkipWithError("no DDE server");
    return false;
}

// A field of the current designation.
void festsetzungRequest(benchmark::State& state) {
    DdeClient client;
    if (!connect(client, state) || !client.execute(code(designations / 2)))
        return;
    for (auto _ : state) {
        const std::optional<QString> answer = client.request(QStringLiteral("TYPUS"));
        if (!answer || answer->isEmpty()) {
            state.SkipWithError("no designation");
            return;
        }
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(festsetzungRequest)->UseRealTime();

// The line type of the current designation, which the server looks up in
// its line-type table.
void festsetzungLineType(benchmark::State& state) {
    DdeClient client;
    if (!connect(client, state) || !client.execute(code(designations / 2)))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(client.request(QStringLiteral("L_S_LTYP")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(festsetzungLineType)->UseRealTime();

// Positioning on a designation by its code, spread over the whole catalogue.
void festsetzungSearch(benchmark::State& state) {
    DdeClient client;
    if (!connect(client, state))
        return;
    int n = 0;
    for (auto _ : state) {
        if (!client.execute(code(n))) {
            state.SkipWithError("refused");
            return;
        }
        n += 997; // a prime: every code in turn, far apart
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(festsetzungSearch)->UseRealTime();

// One step forward in the catalogue, then its code: the client's walk.
void festsetzungWalk(benchmark::State& state) {
    DdeClient client;
    if (!connect(client, state) || !client.execute(QStringLiteral("FIRST")))
        return;
    for (auto _ : state) {
        client.execute(QStringLiteral("SKIP"));
        const std::optional<QString> answer = client.request(QStringLiteral("CODE_NR"));
        if (answer && answer->isEmpty())
            client.execute(QStringLiteral("FIRST")); // past the last one
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(festsetzungWalk)->UseRealTime();

void rawDbusCall(benchmark::State& state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall(ddeBusName(service), QStringLiteral("/raw"),
                                       QStringLiteral("org.tessarin.test.Raw"), QStringLiteral("Echo"));
    call << QStringLiteral("TYPUS");
    for (auto _ : state) {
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

// The request and the bare call in turn, so that both meet the same load of
// the machine: the counter "ratio" is what a request costs in bare calls.
void requestBesideRawCall(benchmark::State& state) {
    DdeClient client;
    if (!connect(client, state) || !client.execute(code(designations / 2)))
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    QDBusMessage call =
        QDBusMessage::createMethodCall(ddeBusName(service), QStringLiteral("/raw"),
                                       QStringLiteral("org.tessarin.test.Raw"), QStringLiteral("Echo"));
    call << QStringLiteral("TYPUS");
    std::chrono::nanoseconds requests{0}, rawCalls{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::optional<QString> answer = client.request(QStringLiteral("TYPUS"));
        const auto between = std::chrono::steady_clock::now();
        const QDBusMessage reply = bus.call(call);
        rawCalls += std::chrono::steady_clock::now() - between;
        requests += between - start;
        if (!answer || reply.type() != QDBusMessage::ReplyMessage) {
            state.SkipWithError("no answer");
            return;
        }
    }
    state.counters["ratio"] = double(requests.count()) / double(std::max<std::int64_t>(rawCalls.count(), 1));
    state.counters["request_us"] = double(requests.count()) / 1000.0 / double(state.iterations());
    state.counters["raw_us"] = double(rawCalls.count()) / 1000.0 / double(state.iterations());
}
BENCHMARK(requestBesideRawCall)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    qputenv("TESSARIN_REGISTRY", folder.filePath(QStringLiteral("registry.db")).toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tessarin::testing::TestProcess server(QStringLiteral("vkrx_benchmark_server"),
                                          {folder.path(), QString::number(designations)});
    if (!server.waitForLine(QStringLiteral("ready")))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
