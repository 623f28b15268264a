// Round trips per second of ACADVAR and ACADCMD against the stand-in CAD
// program, beside a bare D-Bus call to the same process.
// Run under a session bus: dbus-run-session -- cadlink_benchmarks
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "ipc/automation_client.h"
#include "ipc/registry_classes_root.h"
#include "support/test_process.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tessarin::cadlink;

// Each iteration is one full ACADVAR round trip under the retry rule; DoNotOptimize keeps the
// answer from being dropped.
void acadVar(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(ACADVAR(QStringLiteral("ACADVER")));
}
BENCHMARK(acadVar)->Unit(benchmark::kMicrosecond);

void acadCmd(benchmark::State& state) {
    for (auto _ : state)
        ACADCMD(QStringLiteral("_regen "));
}
BENCHMARK(acadCmd)->Unit(benchmark::kMicrosecond);

void rawBusCall(benchmark::State& state) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Peer.Ping to the same service as GOACAD measures the bus alone, as the baseline for the two
    // calls above.
    const QDBusMessage ping =
        QDBusMessage::createMethodCall(cadLink().GOACAD.service(), QStringLiteral("/"),
                                       QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    for (auto _ : state)
        benchmark::DoNotOptimize(bus.call(ping));
}
BENCHMARK(rawBusCall)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    qputenv("TESSARIN_REGISTRY", dir.filePath(QStringLiteral("registry.db")).toUtf8());
    const QString standIn = tessarin::testing::binPath(QStringLiteral("tessarin-cadhost"));
    if (QProcess::execute(
            standIn, {QStringLiteral("--register"), QStringLiteral("--release"), QStringLiteral("15")}) != 0)
        return 1;
    const tessarin::ipc::RegistryClassesRoot classesRoot;
    tessarin::ipc::AutomationClient client(classesRoot);
    // The link state is filled by hand. "15.0" makes isRelease15 true, so ACADCMD takes the
    // SendCommand path.
    cadLink().GOACAD = client.CreateObject(QStringLiteral("AutoCAD.Application.15"));
    cadLink().GCACADVER = QStringLiteral("15.0");
    // Without an object every AutoCAD function would give up at once, which would measure nothing.
    cadLink().cadProgramPresent = !cadLink().GOACAD.isNull();
    if (!cadLink().cadProgramPresent)
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ACADMETHOD(CadMethod::QUIT);
    return 0;
}
