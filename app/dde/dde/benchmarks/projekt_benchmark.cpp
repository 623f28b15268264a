// "WRITE" executes on the topic FLAECHEN of a project's service, served by
// the real server in another process into a balance table with its two tags:
// new objects (an append each) and objects written again (an update each).
// Each WRITE is timed beside a bare D-Bus call to the same process, made right
// after it, so that both meet the same load of the machine: the counter
// "ratio" is what a WRITE costs in bare calls, printed beside "goal". The
// bare call carries the same text and answers with a truth value, as the
// WRITE does; "ratio_to_ping" is the same against a call that carries
// nothing.
// Afterwards the table is read back with the engine: every object written is
// there once with the values it was last sent, and each tag holds every
// record once in its order. The program exits non-zero when one is wrong.
// Run under a session bus: dbus-run-session -- projekt_benchmarks
#include "ipc/bus_names.h"
#include "ipc/dde_client.h"
#include "support/test_process.h"
#include "xbase/table.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <map>
#include <set>

namespace {

using tessarin::ipc::DdeClient;
namespace xbase = tessarin::xbase;

constexpr double goalRatio = 1.5;
const QString service = QStringLiteral("BILANZ");

QString attributeFolder; // the server's, where the balance tables are made
bool anyWrong = false;

struct BalanceObject {
    std::string code;
    std::string name;
    double size = 0;
    std::string id;
};

// Object n as written in pass p: every pass sends another size.
BalanceObject balanceObject(long n, long pass) {
    return {QStringLiteral("%1").arg(1000 + 10 * (n % 50), 5, 10, QLatin1Char('0')).toStdString(),
            "Festsetzung " + std::to_string(n % 50), double(n % 100000) + 0.25 + double(pass),
            QStringLiteral("%1").arg(n, 8, 16, QLatin1Char('0')).toStdString()};
}

QString writeCommand(const BalanceObject& object) {
    return QStringLiteral("WRITE|%1|%2|%3|%4")
        .arg(QString::fromStdString(object.code), QString::fromStdString(object.name),
             QString::number(object.size, 'f', 2), QString::fromStdString(object.id));
}

std::string trimmed(const xbase::Value& value) {
    std::string text = value.text();
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Why the record does not hold what was last written for its object, or "".
std::string recordMismatch(const xbase::Table& table, const BalanceObject& wanted) {
    if (trimmed(table.fieldGet("CODE_NR")) != wanted.code)
        return "CODE_NR " + trimmed(table.fieldGet("CODE_NR")) + " instead of " + wanted.code;
    if (trimmed(table.fieldGet("BEZEICHN")) != wanted.name)
        return "BEZEICHN " + trimmed(table.fieldGet("BEZEICHN")) + " instead of " + wanted.name;
    if (std::abs(table.fieldGet("FLAECHE").number() - wanted.size) > 0.001)
        return "FLAECHE " + std::to_string(table.fieldGet("FLAECHE").number()) + " instead of " +
               std::to_string(wanted.size);
    return {};
}

// Walks the tag (or the records, for "") and answers why the table does not
// hold exactly the expected objects, or "".
std::string walkMismatch(xbase::Table& table, const std::string& tag,
                         const std::map<std::string, BalanceObject>& expected) {
    if (!table.setOrder(tag))
        return "no tag " + tag;
    std::set<std::string> seen;
    std::string previousKey;
    xbase::Status status = table.goTop();
    for (; status && !table.eof(); status = table.skip(1)) {
        const std::string id = trimmed(table.fieldGet("OBJ_ID"));
        const auto wanted = expected.find(id);
        if (wanted == expected.end())
            return "record " + std::to_string(table.recNo()) + " holds the unknown object " + id;
        if (!seen.insert(id).second)
            return "object " + id + " twice in " + (tag.empty() ? "the records" : "tag " + tag);
        if (const std::string mismatch = recordMismatch(table, wanted->second); !mismatch.empty())
            return "object " + id + ": " + mismatch;
        const std::string key = tag.empty() ? std::string() : upper(table.fieldGet(tag).text());
        if (key < previousKey)
            return "tag " + tag + " out of order at object " + id;
        previousKey = key;
    }
    if (!status || table.orderDamaged())
        return "walk of " + (tag.empty() ? std::string("the records") : "tag " + tag) +
               " failed: " + status.message();
    if (seen.size() != expected.size())
        return (tag.empty() ? std::string("the records") : "tag " + tag) + " hold " +
               std::to_string(seen.size()) + " of " + std::to_string(expected.size()) + " objects";
    return {};
}

std::string tableMismatch(const QString& name, const std::map<std::string, BalanceObject>& expected) {
    xbase::Status status = xbase::Status::success();
    const std::string path =
        QDir(attributeFolder).filePath(QStringLiteral("FL_%1.DBF").arg(name)).toStdString();
    const auto table = xbase::Table::open(path, xbase::OpenOptions{true, true, "DBFCDX"}, status);
    if (!table)
        return status.message();
    if (table->recCount() != expected.size())
        return std::to_string(table->recCount()) + " records for " + std::to_string(expected.size()) +
               " objects";
    for (const std::string tag : {"", "CODE_NR", "OBJ_ID"})
        if (std::string mismatch = walkMismatch(*table, tag, expected); !mismatch.empty())
            return mismatch;
    return {};
}

bool refuse(benchmark::State& state, const std::string& why) {
    anyWrong = true;
    state.SkipWithError(why.c_str());
    return false;
}

// CPU time the threads of a process have used so far, from the scheduler's
// statistics: what the server spends on a call whatever the load of the
// machine adds to the wait.
std::chrono::nanoseconds cpuTime(qint64 pid) {
    std::chrono::nanoseconds sum{0};
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            sum += std::chrono::nanoseconds(stat.readLine().split(' ').value(0).toLongLong());
    }
    return sum;
}

// One balance table written over DDE. WRITEs go in blocks, and after each
// block as many bare calls, so that both meet the same load of the machine;
// the first call after a block is not counted, it may wait for what the
// server still does for the last WRITE.
class TimedWrites {
public:
    TimedWrites(QString table, qint64 serverPid) : table_(std::move(table)), serverPid_(serverPid) {}

    bool start(benchmark::State& state) {
        if (client_.connectTo(service, QStringLiteral("FLAECHEN")) &&
            client_.execute(QStringLiteral("INIT|%1|2|FL").arg(table_)))
            return true;
        return refuse(state, "no DDE server");
    }

    bool write(const BalanceObject& object) {
        expected_[object.id] = object;
        lastCommand_ = writeCommand(object);
        return client_.execute(lastCommand_);
    }

    // One WRITE as an iteration of the benchmark.
    bool timedWrite(benchmark::State& state, const BalanceObject& object) {
        if (inBlock_ == 0)
            blockCpu_ = cpuTime(serverPid_);
        const auto start = std::chrono::steady_clock::now();
        const bool written = write(object);
        const std::chrono::nanoseconds elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        writes_.add(elapsed);
        if (!written)
            return refuse(state, "WRITE refused");
        return ++inBlock_ < blockSize || endBlock(state);
    }

    // The figures, then the table read back.
    void finish(benchmark::State& state) {
        if (inBlock_ > 0 || rawCalls_.count == 0)
            endBlock(state);
        state.counters["write_us"] = writes_.microseconds();
        state.counters["raw_us"] = rawCalls_.microseconds();
        state.counters["ping_us"] = pings_.microseconds();
        state.counters["ratio"] = writes_.microseconds() / std::max(rawCalls_.microseconds(), 1e-3);
        state.counters["ratio_to_ping"] = writes_.microseconds() / std::max(pings_.microseconds(), 1e-3);
        state.counters["goal"] = goalRatio;
        state.counters["server_write_us"] = writes_.cpuMicroseconds();
        state.counters["server_raw_us"] = rawCalls_.cpuMicroseconds();
        state.SetItemsProcessed(state.iterations());
        client_.execute(QStringLiteral("CLOSE"));
        if (const std::string mismatch = tableMismatch(table_, expected_); !mismatch.empty())
            refuse(state, "FL_" + table_.toStdString() + ": " + mismatch);
    }

private:
    static constexpr int blockSize = 32;

    struct Figures {
        long count = 0;
        std::chrono::nanoseconds time{0};
        std::chrono::nanoseconds cpu{0};
        void add(std::chrono::nanoseconds elapsed) {
            ++count;
            time += elapsed;
        }
        double microseconds() const { return count ? double(time.count()) / 1000.0 / double(count) : 0; }
        double cpuMicroseconds() const { return count ? double(cpu.count()) / 1000.0 / double(count) : 0; }
    };

    static QDBusMessage rawMessage(const QString& member) {
        return QDBusMessage::createMethodCall(tessarin::ipc::ddeBusName(service), QStringLiteral("/raw"),
                                              QStringLiteral("org.tessarin.test.Raw"), member);
    }

    static bool answered(const QDBusMessage& call) {
        return QDBusConnection::sessionBus().call(call).type() == QDBusMessage::ReplyMessage;
    }

    // As many calls as WRITEs in the block, each timed; the server's CPU
    // time over all of them.
    static bool timedCalls(const QDBusMessage& call, int calls, Figures& into, qint64 serverPid) {
        bool all = answered(call);
        const std::chrono::nanoseconds cpuBefore = cpuTime(serverPid);
        for (int i = 0; i < calls; ++i) {
            const auto start = std::chrono::steady_clock::now();
            all = answered(call) && all;
            into.add(std::chrono::steady_clock::now() - start);
        }
        into.cpu += cpuTime(serverPid) - cpuBefore;
        return all;
    }

    bool endBlock(benchmark::State& state) {
        writes_.cpu += cpuTime(serverPid_) - blockCpu_;
        const int calls = std::max(inBlock_, 1);
        inBlock_ = 0;
        QDBusMessage sameText = rawMessage(QStringLiteral("Accept"));
        sameText.setArguments({lastCommand_});
        const bool bare = timedCalls(sameText, calls, rawCalls_, serverPid_);
        const bool pinged = timedCalls(rawMessage(QStringLiteral("Ping")), calls, pings_, serverPid_);
        return (bare && pinged) || refuse(state, "no answer to the bare call");
    }

    QString table_;
    qint64 serverPid_;
    DdeClient client_;
    QString lastCommand_;
    int inBlock_ = 0;
    std::chrono::nanoseconds blockCpu_{0};
    Figures writes_;
    Figures rawCalls_;
    Figures pings_;
    std::map<std::string, BalanceObject> expected_;
};

qint64 serverPid = 0;

void writeNewObjects(benchmark::State& state) {
    static int run = 0;
    TimedWrites writes(QStringLiteral("NEU%1").arg(++run), serverPid);
    if (!writes.start(state))
        return;
    long object = 0;
    for (auto _ : state)
        if (!writes.timedWrite(state, balanceObject(object++, 0)))
            return;
    writes.finish(state);
}
BENCHMARK(writeNewObjects)->UseManualTime();

void writeObjectsAgain(benchmark::State& state) {
    constexpr long objects = 2000;
    static int run = 0;
    TimedWrites writes(QStringLiteral("WIEDER%1").arg(++run), serverPid);
    if (!writes.start(state))
        return;
    for (long object = 0; object < objects; ++object)
        if (!writes.write(balanceObject(object, 0)))
            return (void)refuse(state, "WRITE refused");
    long written = 0;
    for (auto _ : state) {
        if (!writes.timedWrite(state, balanceObject(written % objects, 1 + written / objects)))
            return;
        ++written;
    }
    writes.finish(state);
}
BENCHMARK(writeObjectsAgain)->UseManualTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    attributeFolder = folder.path();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tessarin::testing::TestProcess server(QStringLiteral("projekt_benchmark_server"), {folder.path()});
    if (!server.waitForLine(QStringLiteral("ready")))
        return 1;
    serverPid = server.process().processId();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return anyWrong ? 1 : 0;
}
