// Balances of N drawing objects: what the balance window does with them.
// Opening the whole window (the area table read, the schema view folded into
// a schema that holds every code, the list filled, shown and painted), the
// area list's model on its own, every cell's text, the clipboard text, and
// the spreadsheet workbook written to disk.
//
//   balances_benchmarks [--objects=N[,N...]] [Google Benchmark's flags]
//
// Without --objects the balances hold 5,000 and 50,000 objects, the two
// sizes the window has a goal for; the goal is printed beside the figure
// (goal_ms). Each case runs five times and reports the median. Every case
// checks what it got against the objects as they were written (rows, their
// code order, the sums of every code, the schema's total, the workbook on
// disk), and the program exits with 1 when any result is wrong.
#include "balance_tables/balance_record_writer.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/fl_server.h"
#include "balances/balance_clipboard_text.h"
#include "balances/balance_list_model.h"
#include "balances/schemas/schema_fold.h"
#include "balances/schemas/wdta_fl_bil_schema.h"
#include "balances/shared/balance_rows.h"
#include "balances/shared/balance_workbook.h"
#include "balances/wdta_fl_bil.h"
#include "balances/wdta_fl_bil_table.h"
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "fennick/item_tree_model.h"
#include "fennick/named_globals.h"
#include "gui/scripted_message_service.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

using tessarin::balance_schemas::WDTAFLBILSCHEMA;

namespace {

// A benchmark over a table its fixture could not fill would measure nothing.
void requireWritten(bool written) {
    if (!written)
        qFatal("the benchmark's table could not be written");
}

using namespace tessarin::balances;
using namespace tessarin::balance_tables;

constexpr int kCodes = 40;
constexpr int kSchemaNumber = 1;
const char* const kGroups[] = {"Wohnen", "Gewerbe", "Gemeinbedarf", "Grünflächen"};

// The window's goal for a size, in milliseconds; 0 where it has none.
double openingGoalMs(int objects) {
    switch (objects) {
    case 5000:
        return 30;
    case 50000:
        return 150;
    default:
        return 0;
    }
}

// Object i of a balance, as the generator writes it.
QString objectCode(int i) {
    return QStringLiteral("%1").arg(1000 + 100 * ((i * 7) % kCodes), 5, 10, QLatin1Char('0'));
}
double objectSize(int i) {
    return 10.0 + (i % 997) * 0.37;
}

// What a balance must read back as, worked out from the generator alone.
struct ExpectedBalance {
    int objects = 0;
    std::map<QString, double> sumByCode; // in code order, as the table's order
    double total = 0;
};

ExpectedBalance expectedBalance(int objects) {
    ExpectedBalance expected;
    expected.objects = objects;
    for (int i = 0; i < objects; ++i) {
        // Stored with two decimals.
        const double stored = std::round(objectSize(i) * 100) / 100;
        expected.sumByCode[objectCode(i)] += stored;
        expected.total += stored;
    }
    return expected;
}

bool nearlyEqual(double a, double b) {
    return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
}

bool anyResultWrong = false;

void reportWrong(benchmark::State& state, const QString& what) {
    anyResultWrong = true;
    const QByteArray text = what.toUtf8();
    std::fprintf(stderr, "WRONG RESULT: %s\n", text.constData());
    state.SkipWithError(text.constData());
}

// The rows of one balance against what was written: every object once, in
// code order, each code's sum. Answers what is wrong, "" when nothing is.
QString checkRows(const BalanceRows& balance, const ExpectedBalance& expected) {
    if (balance.rows.size() != expected.objects)
        return QStringLiteral("%1 rows instead of %2").arg(balance.rows.size()).arg(expected.objects);
    const QList<BalanceRun> runs = balance.runs();
    if (runs.size() != qsizetype(expected.sumByCode.size()))
        return QStringLiteral("%1 codes instead of %2").arg(runs.size()).arg(expected.sumByCode.size());
    auto code = expected.sumByCode.begin();
    for (const BalanceRun& run : runs) {
        if (run.code != code->first)
            return QStringLiteral("code %1 where %2 belongs").arg(run.code, code->first);
        if (!nearlyEqual(run.sum, code->second))
            return QStringLiteral("code %1 sums to %2 instead of %3")
                .arg(run.code)
                .arg(run.sum, 0, 'f', 2)
                .arg(code->second, 0, 'f', 2);
        ++code;
    }
    return {};
}

// The schema view against the balance: every record counted and in the
// schema, the sum over all of them, one tree item per entry.
QString checkSchema(const WDTAFLBILSCHEMA& schema, const ExpectedBalance& expected) {
    const tessarin::balance_schemas::SchemaFold& fold = schema.fold();
    if (fold.recordCount != expected.objects || fold.notInSchema != 0)
        return QStringLiteral("the schema view counts %1 records, %2 not in the schema, instead of %3")
            .arg(fold.recordCount)
            .arg(fold.notInSchema)
            .arg(expected.objects);
    const int groups = int(std::size(kGroups));
    if (fold.entries.size() != expected.objects + groups + 1)
        return QStringLiteral("the schema view has %1 entries").arg(fold.entries.size());
    if (!nearlyEqual(fold.entries.constLast().value, expected.total))
        return QStringLiteral("the schema's total is %1 instead of %2")
            .arg(fold.entries.constLast().value, 0, 'f', 2)
            .arg(expected.total, 0, 'f', 2);
    const QModelIndex root = schema.treeModel()->index(0, 0);
    if (schema.treeModel()->rowCount() != 1 || schema.treeModel()->rowCount(root) != groups)
        return QStringLiteral("the schema tree does not hang the groups under the sum");
    return {};
}

// The program folder with one schema that holds every code of the balances
// (under four groups below the sum), and a balance of N objects beside it:
// 40 codes, objects in the order the CAD side meets them, written through
// the writers' own rule.
class BalanceFolder {
public:
    BalanceFolder() {
        qputenv("TESSARIN_REGISTRY", dir_.filePath(QStringLiteral("registry.db")).toUtf8());
        tessarin::fennick::SetGlobal(QStringLiteral("CDBKPATH"), dir_.path() + QStringLiteral("/"));
        writeSchema();
    }
    ~BalanceFolder() { tessarin::fennick::AxitGlobal(); }

    // The area table of N objects, written on first use.
    const QString& areaTable(int objects) {
        QString& path = tables_[objects];
        if (path.isEmpty())
            path = writeBalance(objects);
        return path;
    }
    const ExpectedBalance& expected(int objects) {
        auto it = expected_.find(objects);
        if (it == expected_.end())
            it = expected_.emplace(objects, expectedBalance(objects)).first;
        return it->second;
    }
    QString folder() const { return dir_.path(); }

private:
    static void writeSchema() {
        tessarin::catalogue::dbFlBil schemata;
        requireWritten(schemata.Append());
        requireWritten(schemata.FieldPut("BIL_NR", kSchemaNumber));
        requireWritten(schemata.FieldPut("NAME", QStringLiteral("Plangebiet")));
        requireWritten(schemata.Commit());
        schemata.Close();

        tessarin::catalogue::dbFlBilDef rows;
        const auto addRow = [&rows](int art, const QString& name, const QString& code,
                                    const QString& parent) {
            requireWritten(rows.Append());
            requireWritten(rows.FieldPut("BIL_NR", kSchemaNumber));
            requireWritten(rows.FieldPut("EBENE", parent == QLatin1String("ROOT") ? 1 : 2));
            requireWritten(rows.FieldPut("ART", art));
            requireWritten(rows.FieldPut("NAME", name));
            requireWritten(rows.FieldPut("CODE_NR", code));
            requireWritten(rows.FieldPut("PARENTNAME", parent));
            requireWritten(rows.Commit());
        };
        addRow(0, QStringLiteral("Plangebiet"), {}, QStringLiteral("ROOT"));
        for (const char* group : kGroups)
            addRow(0, QString::fromUtf8(group), {}, QStringLiteral("PLANGEBIET"));
        for (int c = 0; c < kCodes; ++c) {
            const QString code = QStringLiteral("%1").arg(1000 + 100 * c, 5, 10, QLatin1Char('0'));
            const QString group = QString::fromUtf8(kGroups[c % std::size(kGroups)]).toUpper();
            addRow(1, code + QStringLiteral(" Nutzung"), code, group);
        }
        rows.Close();
    }

    QString writeBalance(int objects) const {
        const auto file = balanceTableFile(dir_.path() + QStringLiteral("/"),
                                           QStringLiteral("GROSS%1").arg(objects), QStringLiteral("FL"));
        createBalanceTable({*file, 2});
        FLSERVER table(file->tablePath());
        for (int i = 0; i < objects; ++i) {
            const QString code = objectCode(i);
            writeBalanceRecord(table, {code, QStringLiteral("Nutzung %1 Teilfläche").arg(code), objectSize(i),
                                       QStringLiteral("%1").arg(0x20000 + i, 0, 16).toUpper(),
                                       std::array<double, 3>{1, 0.5, 2}});
        }
        table.Close();
        return file->tablePath();
    }

    QTemporaryDir dir_;
    std::map<int, QString> tables_;
    std::map<int, ExpectedBalance> expected_;
};

BalanceFolder& balances() {
    static BalanceFolder folder;
    return folder;
}

BalanceRows readRows(int objects) {
    FLSERVER table(balances().areaTable(objects));
    return readBalanceRows(table);
}

// The window against the balance: both area pages there, the schema view
// and the list each holding every object.
QString checkWindow(const WDTAFLBIL& window, const ExpectedBalance& expected) {
    if (window.schemaPage() == nullptr || window.pages().isEmpty())
        return QStringLiteral("the window shows no area pages");
    if (QString wrong = checkSchema(*window.schemaPage(), expected); !wrong.isEmpty())
        return wrong;
    const BalanceListModel* list = window.pages().constFirst()->listModel();
    if (list->rowCount() != expected.objects)
        return QStringLiteral("the list shows %1 rows").arg(list->rowCount());
    return checkRows(list->balance(), expected);
}

// What the user waits for: the balance window opened on the table, its
// pages built, its columns fitted, shown and painted, then closed.
void openWindow(benchmark::State& state, int objects) {
    tessarin::gui::ScopedScriptedMessages messages;
    const QString& path = balances().areaTable(objects);
    const ExpectedBalance& expected = balances().expected(objects);
    for (auto _ : state) {
        WDTAFLBIL window(nullptr, path);
        window.Show();
        QApplication::processEvents();
        state.PauseTiming();
        if (const QString wrong = checkWindow(window, expected); !wrong.isEmpty()) {
            reportWrong(state, wrong);
            break;
        }
        state.ResumeTiming();
    }
    if (const double goal = openingGoalMs(objects); goal > 0)
        state.counters["goal_ms"] = goal;
    state.SetItemsProcessed(state.iterations() * objects);
}

// The table read in code order into the area list's model.
void areaListFromTable(benchmark::State& state, int objects) {
    const QString& path = balances().areaTable(objects);
    for (auto _ : state) {
        FLSERVER table(path);
        BalanceListModel model(BalanceKind::FLAECHEN, readBalanceRows(table));
        state.PauseTiming();
        if (const QString wrong = checkRows(model.balance(), balances().expected(objects));
            !wrong.isEmpty()) {
            reportWrong(state, wrong);
            break;
        }
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

// Every cell's text of the list once, as sorting or a full scroll asks them.
void areaListEveryCell(benchmark::State& state, int objects) {
    const BalanceListModel model(BalanceKind::FLAECHEN, readRows(objects));
    if (const QString wrong = checkRows(model.balance(), balances().expected(objects)); !wrong.isEmpty())
        return reportWrong(state, wrong);
    for (auto _ : state) {
        qsizetype length = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                length += model.data(model.index(row, column)).toString().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

void clipboardText(benchmark::State& state, int objects) {
    const BalanceRows rows = readRows(objects);
    qsizetype lines = 0;
    for (auto _ : state) {
        const QString text = balanceClipboardText(BalanceKind::FLAECHEN, rows);
        lines = text.count(QLatin1Char('\n'));
    }
    // A line per object at least.
    if (lines < objects)
        reportWrong(state,
                    QStringLiteral("the clipboard text has %1 lines for %2 objects").arg(lines).arg(objects));
    state.SetItemsProcessed(state.iterations() * objects);
}

// One sheet of N detail rows and the sums, written to a new file.
void workbookExport(benchmark::State& state, int objects) {
    const BalanceRows rows = readRows(objects);
    const QString folder = balances().folder();
    for (auto _ : state) {
        BalanceWorkbook workbook(freeWorkbookPath(folder, QStringLiteral("Bilanz")));
        workbook.addBalanceSheet(BalanceKind::FLAECHEN, rows, QStringLiteral("GROSS"));
        QString error;
        const bool saved = workbook.save(&error);
        state.PauseTiming();
        if (!saved || QFileInfo(workbook.finalPath()).size() == 0) {
            reportWrong(state, saved ? QStringLiteral("the workbook is empty") : error);
            break;
        }
        QFile::remove(workbook.finalPath());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * objects);
}

// "--objects=5000,50000" taken out of the arguments; the sizes it names.
std::vector<int> objectCounts(int& argc, char** argv) {
    std::vector<int> counts;
    const char* const flag = "--objects=";
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) != 0) {
            argv[kept++] = argv[i];
            continue;
        }
        for (const QString& part : QString::fromUtf8(argv[i] + std::strlen(flag)).split(QLatin1Char(','))) {
            bool ok = false;
            const int count = part.toInt(&ok);
            if (!ok || count <= 0) {
                std::fprintf(stderr, "--objects takes counts above 0, such as --objects=5000,50000\n");
                std::exit(2);
            }
            counts.push_back(count);
        }
    }
    argc = kept;
    return counts.empty() ? std::vector<int>{5000, 50000} : counts;
}

void registerCases(const std::vector<int>& counts) {
    using Case = void (*)(benchmark::State&, int);
    const std::pair<const char*, Case> cases[] = {
        {"BalanceWindowOpens", openWindow},       {"AreaListFromTable", areaListFromTable},
        {"AreaListEveryCell", areaListEveryCell}, {"ClipboardText", clipboardText},
        {"WorkbookExport", workbookExport},
    };
    for (const auto& [name, run] : cases)
        for (int objects : counts)
            benchmark::RegisterBenchmark((std::string(name) + "/" + std::to_string(objects)).c_str(), run,
                                         objects)
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::vector<int> counts = objectCounts(argc, argv);
    QApplication app(argc, argv);
    registerCases(counts);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (anyResultWrong)
        std::fprintf(stderr, "Some results were wrong; the figures above do not count.\n");
    return anyResultWrong ? 1 : 0;
}
