// A balance of 100,000 drawing objects: what the balance window does with
// it. Filling the area list (reading the table in code order into the list
// model, and opening the whole window on it), the clipboard text, and the
// spreadsheet workbook written to disk.
#include "balance_tables/balance_record_writer.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/fl_server.h"
#include "balances/balance_clipboard_text.h"
#include "balances/balance_list_model.h"
#include "balances/balance_rows.h"
#include "balances/balance_workbook.h"
#include "balances/wdta_fl_bil.h"
#include "gui/scripted_message_service.h"
#include "harrowin/db_general_db_server.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using namespace tessarin::balances;

constexpr int kObjects = 100000;

// The area table of a large development plan, written once through the
// writers' own rule: 40 codes, objects in the order the CAD side meets them.
class LargeBalance {
public:
    LargeBalance() {
        qputenv("TESSARIN_REGISTRY", dir_.filePath(QStringLiteral("registry.db")).toUtf8());
        const auto file = balanceTableFile(dir_.path() + QStringLiteral("/"), QStringLiteral("GROSS"),
                                           QStringLiteral("FL"));
        path_ = file->tablePath();
        createBalanceTable({*file, 2});
        FLSERVER table(path_);
        for (int i = 0; i < kObjects; ++i) {
            const int code = 1000 + 100 * ((i * 7) % 40);
            writeBalanceRecord(table,
                               {QStringLiteral("%1").arg(code, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Nutzung %1 Teilfläche").arg(code), 10.0 + (i % 997) * 0.37,
                                QStringLiteral("%1").arg(0x20000 + i, 0, 16).toUpper(),
                                std::array<double, 3>{1, 0.5, 2}});
        }
        table.Close();
    }
    const QString& path() const { return path_; }
    QString folder() const { return dir_.path(); }

    BalanceRows rows() const {
        FLSERVER table(path_);
        return readBalanceRows(table);
    }

private:
    QTemporaryDir dir_;
    QString path_;
};

const LargeBalance& balance() {
    static const LargeBalance made;
    return made;
}

// The table read in code order into the area list's model.
void BM_AreaListFromTable(benchmark::State& state) {
    const QString& path = balance().path();
    for (auto _ : state) {
        FLSERVER table(path);
        BalanceListModel model(BalanceKind::FLAECHEN, readBalanceRows(table));
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AreaListFromTable)->Unit(benchmark::kMillisecond);

// Every cell's text of the list once, as sorting or a full scroll asks them.
void BM_AreaListEveryCell(benchmark::State& state) {
    const BalanceListModel model(BalanceKind::FLAECHEN, balance().rows());
    for (auto _ : state) {
        qsizetype length = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            for (int column = 0; column < model.columnCount(); ++column)
                length += model.data(model.index(row, column)).toString().size();
        benchmark::DoNotOptimize(length);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_AreaListEveryCell)->Unit(benchmark::kMillisecond);

// What the user waits for: the balance window opened on the table, its page
// built and its columns fitted.
void BM_BalanceWindowOpens(benchmark::State& state) {
    tessarin::gui::ScopedScriptedMessages messages;
    const QString& path = balance().path();
    for (auto _ : state) {
        WDTAFLBIL window(nullptr, path);
        window.Show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(window.pages().size());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_BalanceWindowOpens)->Unit(benchmark::kMillisecond);

void BM_ClipboardText(benchmark::State& state) {
    const BalanceRows rows = balance().rows();
    for (auto _ : state) {
        const QString text = balanceClipboardText(BalanceKind::FLAECHEN, rows);
        benchmark::DoNotOptimize(text.size());
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_ClipboardText)->Unit(benchmark::kMillisecond);

// One sheet of 100,000 detail rows and the sums, written to a new file.
void BM_WorkbookExport(benchmark::State& state) {
    const BalanceRows rows = balance().rows();
    const QString folder = balance().folder();
    for (auto _ : state) {
        BalanceWorkbook workbook(freeWorkbookPath(folder, QStringLiteral("Bilanz")));
        workbook.addBalanceSheet(BalanceKind::FLAECHEN, rows, QStringLiteral("GROSS"));
        QString error;
        if (!workbook.save(&error))
            state.SkipWithError(error.toUtf8().constData());
        state.PauseTiming();
        QFile::remove(workbook.finalPath());
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_WorkbookExport)->Unit(benchmark::kMillisecond);

} // namespace
