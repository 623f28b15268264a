#pragma once
// Balance tables in a temporary attribute-data folder, written the way the
// CAD side writes them, boxes answered by a script and a private registry.
#include "balance_tables/balance_record_writer.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/fl_server.h"
#include "catalogue_fixture.h"

#include <QDir>

namespace tessarin::balances::testing {

// The record the CAD side writes, as the tests spell their balances.
using balance_tables::BalanceRecord;

// A balance table of that kind ("FL", "LI", "ME") and name in `folder`
// holding the records in the order given; answers its path.
inline QString writeBalanceTable(const QString& folder, const QString& kind, const QString& name,
                                 const QList<BalanceRecord>& records, int decimals = 2) {
    QDir().mkpath(folder);
    const auto file = balance_tables::balanceTableFile(folder, name, kind);
    EXPECT_TRUE(file.has_value());
    if (!file)
        return {};
    EXPECT_TRUE(balance_tables::createBalanceTable({*file, decimals}));
    balance_tables::FLSERVER table(file->tablePath());
    for (const BalanceRecord& record : records)
        EXPECT_TRUE(balance_tables::writeBalanceRecord(table, record));
    table.Close();
    return file->tablePath();
}

inline BalanceRecord balanceRecord(const char* code, const char* name, double size, const char* id,
                                   std::array<double, 3> weights = {0, 0, 0}) {
    return {QString::fromUtf8(code), QString::fromUtf8(name), size, QString::fromUtf8(id), weights};
}

// Three objects, two of one code, written out of code order.
inline QList<BalanceRecord> threeBalanceRecords() {
    return {balanceRecord("02200", "Mischgebiet", 250.5, "1C4", {1, 0, 2}),
            balanceRecord("01100", "Reines Wohngebiet", 100, "1A2", {1, 2, 3}),
            balanceRecord("01100", "Wohngebiet rein", 50, "1B7")};
}

class BalancesTest : public catalogue::testing::CatalogueTest {
protected:
    // In the test's folder unless another is given.
    QString writeBalance(const QString& kind, const QString& name, const QList<BalanceRecord>& records,
                         int decimals = 2, const QString& folder = QString()) const {
        return writeBalanceTable(folder.isEmpty() ? dir.path() + QStringLiteral("/") : folder, kind, name,
                                 records, decimals);
    }

    static BalanceRecord record(const char* code, const char* name, double size, const char* id,
                                std::array<double, 3> weights = {0, 0, 0}) {
        return balanceRecord(code, name, size, id, weights);
    }
    static QList<BalanceRecord> threeRecords() { return threeBalanceRecords(); }
};

} // namespace tessarin::balances::testing
