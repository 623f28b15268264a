#pragma once
// Balance tables in a temporary attribute-data folder: real tables, boxes
// answered by a script, the status bar a sink.
#include "balance_tables/fl_server.h"
#include "catalogue_fixture.h"
#include "xbase/table.h"

#include <QFile>

namespace tessarin::balance_tables::testing {

class BalanceTest : public catalogue::testing::CatalogueTest {
protected:
    QString folder() const { return dir.path() + QStringLiteral("/"); }

    QByteArray bytesOf(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The keys of one tag of a table's structural index, in key order.
    std::vector<xbase::KeyEntry> keysOf(const QString& table, const char* tag) const {
        xbase::Status status = xbase::Status::success();
        auto opened = xbase::Table::open(path(table).toStdString(), {true, true, "DBFCDX"}, status);
        if (!opened)
            return {};
        for (xbase::IndexFile* file : opened->indexFiles())
            for (xbase::IndexOrder* order : file->orders())
                if (order->definition().tagName == tag)
                    return order->entries();
        return {};
    }
    QStringList captions() const {
        QStringList result;
        for (const auto& box : messages->boxes())
            result << box.caption;
        return result;
    }
};

} // namespace tessarin::balance_tables::testing
