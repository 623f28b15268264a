#include "balance_tables/balance_record_writer.h"

#include "balance_tables/fl_server.h"
#include "base/app_log.h"
#include "base/common_helpers.h"
#include "harrowin/table_text.h"
#include "tables/text_rules.h"

#include <algorithm>

namespace tessarin::balance_tables {

namespace {

// The id as the tag compares it; it fits its field, or it was refused.
QString objectKey(const QString& objectId) {
    return tables::upperName(objectId).trimmed();
}

bool seekObject(FLSERVER& table, const QString& key) {
    // The tag matches a text by its beginning: "2F3" would also find "2F30".
    return table.Seek(key) && table.Found() &&
           tables::upperName(table.FieldGetTrim("OBJ_ID").toString()).trimmed() == key;
}

// The fields the record sets, by name; the weights only when given.
QList<std::pair<QString, QVariant>> fieldValues(const BalanceRecord& record) {
    QList<std::pair<QString, QVariant>> values{{QStringLiteral("CODE_NR"), record.code},
                                               {QStringLiteral("BEZEICHN"), record.name},
                                               {QStringLiteral("FLAECHE"), record.size},
                                               {QStringLiteral("OBJ_ID"), record.objectId}};
    if (record.weights) {
        values.append({{QStringLiteral("WERT1"), (*record.weights)[0]},
                       {QStringLiteral("WERT2"), (*record.weights)[1]},
                       {QStringLiteral("WERT3"), (*record.weights)[2]}});
    }
    return values;
}

bool putFields(FLSERVER& table, const QList<std::pair<QString, QVariant>>& values) {
    return std::all_of(values.begin(), values.end(),
                       [&table](const auto& field) { return table.FieldPut(field.first, field.second); });
}

// Whether the table can hold every text of the record as it came: a text
// cut to its field's width would be another text, and an id cut so would
// be another object's, whose record it would overwrite. A refusal is
// logged with the field, and nothing is written.
bool recordFits(const FLSERVER& table, const BalanceRecord& record) {
    const harrowin::FieldList structure = table.DBStruct();
    const struct {
        const char* field;
        QString subject;
        const QString& text;
    } texts[] = {{"CODE_NR", QStringLiteral("Der Code"), record.code},
                 {"BEZEICHN", QStringLiteral("Die Bezeichnung"), record.name},
                 {"OBJ_ID", QStringLiteral("Die Objekt-ID"), record.objectId}};
    for (const auto& text : texts) {
        const QString field = QString::fromLatin1(text.field);
        const QString refusal = harrowin::unstorableTextRefusal(
            {{text.subject, text.text, harrowin::textWidth(structure, field)}});
        if (!refusal.isEmpty()) {
            base::LOGGING(QStringLiteral("Bilanzsatz %1 nicht geschrieben, Feld %2: %3")
                              .arg(record.objectId, field, refusal));
            return false;
        }
    }
    return true;
}

} // namespace

bool writeBalanceRecord(FLSERVER& table, const BalanceRecord& record) {
    if (!table.Used() || !recordFits(table, record) || !table.SetOrder(QStringLiteral("OBJ_ID")))
        return false;
    const QList<std::pair<QString, QVariant>> values = fieldValues(record);
    // Another writer of the same object waits until this one is done: it
    // finds the record this one appends, and never appends it a second time.
    const bool written = table.ChangeUnderOrderLock([&] {
        // A new object's record is written whole at once, so that a value
        // the table cannot take leaves no record behind.
        return seekObject(table, objectKey(record.objectId)) ? putFields(table, values) && table.SaveRecord()
                                                             : table.AppendRecord(values);
    });
    if (!written) {
        qCWarning(base::balanceLog) << "balance record" << record.objectId << "not written to"
                                    << table.FileSpec().filePath() << table.lastError();
        table.Refresh();
    }
    table.Unlock();
    table.SetOrder(QStringLiteral("CODE_NR"));
    return written;
}

} // namespace tessarin::balance_tables
