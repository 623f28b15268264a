#pragma once
// Puts a table and its index, made complete beside them under names of
// their own, in the place of the old pair. Two names cannot change at once,
// so the old index goes first: a program killed at any moment leaves the old
// table or the new one, each with its own index or with none (the balance
// table's server builds a missing index from its table on open), never a
// table with the other's index.
#include "services/tessarin_app_services_export.h"

#include <QString>

#include <functional>

namespace tessarin::balance_tables {

class TESSARIN_APP_SERVICES_EXPORT TablePairSwap {
public:
    struct Files {
        QString table; // full paths
        QString index;
    };

    // `afterEachStep` runs after each change on disk (tests stop there).
    TablePairSwap(Files staged, Files target, std::function<void()> afterEachStep = {});

    // True when the new table stands in the old one's place (its index too,
    // or none when the index could not follow); false when the old table
    // stayed, possibly without its index. Why goes to the balance log.
    bool run() const;

private:
    bool fail(const QString& why) const;
    void stepDone() const;

    Files staged_;
    Files target_;
    std::function<void()> afterEachStep_;
};

} // namespace tessarin::balance_tables
