#include "balance_tables/balance_record_writer.h"

#include "app_log.h"
#include "balance_tables/fl_server.h"
#include "tables/text_rules.h"

namespace tessarin::balances {

namespace {

constexpr int objectIdWidth = 10;

// The id as the field holds it and the tag compares it.
QString objectKey(const QString& objectId) {
    return tables::upperName(objectId.left(objectIdWidth)).trimmed();
}

bool seekObject(FLSERVER& table, const QString& key) {
    // The tag matches a text by its beginning: "2F3" would also find "2F30".
    return table.Seek(key) && table.Found() &&
           tables::upperName(table.FieldGetTrim("OBJ_ID").toString()).trimmed() == key;
}

bool putFields(FLSERVER& table, const BalanceRecord& record) {
    bool put = table.FieldPut("CODE_NR", record.code) && table.FieldPut("BEZEICHN", record.name) &&
               table.FieldPut("FLAECHE", record.size) && table.FieldPut("OBJ_ID", record.objectId);
    if (record.weights) {
        put = put && table.FieldPut("WERT1", (*record.weights)[0]) &&
              table.FieldPut("WERT2", (*record.weights)[1]) && table.FieldPut("WERT3", (*record.weights)[2]);
    }
    return put;
}

} // namespace

bool writeBalanceRecord(FLSERVER& table, const BalanceRecord& record) {
    if (!table.Used() || !table.SetOrder(QStringLiteral("OBJ_ID")))
        return false;
    const bool update = seekObject(table, objectKey(record.objectId));
    const bool appended = !update && table.Append();
    const bool written = (update || appended) && putFields(table, record) && table.SaveRecord();
    if (!written) {
        qCWarning(balanceLog) << "balance record" << record.objectId << "not written to"
                              << table.FileSpec().filePath() << table.lastError();
        table.Refresh();
        // No blank record stays behind for a value the table could not take.
        if (appended)
            table.Delete();
    }
    table.Unlock();
    table.SetOrder(QStringLiteral("CODE_NR"));
    return written;
}

} // namespace tessarin::balances
