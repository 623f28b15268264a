/*
 * Reads a balance table into BalanceRows and formats its values. readBalanceRows takes the
 * decimals of FLAECHE from the table's structure and reads every record in one bulk pass, keeping
 * the code and name trimmed. runs() then groups consecutive records with equal codes. The
 * formatting helpers derive hectares or kilometres, and their decimals, from the kind's divisor.
 */
#include "balances/shared/balance_rows.h"

#include "gui/german_number.h"
#include "harrowin/my_server.h"

#include <cmath>
#include <limits>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::MyServer;

namespace tessarin::balances {

namespace {

const char* const weightFields[3] = {"WERT1", "WERT2", "WERT3"};

// Matches the field name trimmed and without regard to case; a table without FLAECHE gives 0
// decimals.
int decimalsOfSize(const dbGeneralDBServer& table) {
    for (const FieldDescriptor& field : table.DBStruct())
        if (field.name.trimmed().compare(QLatin1String("FLAECHE"), Qt::CaseInsensitive) == 0)
            return field.decimals;
    return 0;
}

// The digits needed to carry a divisor's decimals: 10000 -> 4, 1000 -> 3.
int divisorDigits(double divisor) {
    // Rounds log10 of the divisor, so 10000 gives 4, while a divisor of 0 or 1 gives 0.
    return divisor > 1 ? int(std::lround(std::log10(divisor))) : 0;
}

// The text of a field without its blanks, trimmed in place: once the
// variant lets go of it, the text is the only holder of its characters.
QString trimmedText(QVariant field) {
    QString text = field.toString();
    field.clear();
    return std::move(text).trimmed();
}

} // namespace

QString BalanceRow::shownId() const {
    QString id = objectId;
    // Only trailing blanks are dropped; leading ones stay.
    while (id.endsWith(QLatin1Char(' ')))
        id.chop(1);
    return id;
}

QList<BalanceRun> BalanceRows::runs() const {
    QList<BalanceRun> result;
    for (const BalanceRow& row : rows) {
        // A new run starts whenever the code differs from the previous record's code, so equal
        // codes that are not adjacent form separate runs: A, A, B, A gives three runs.
        if (result.isEmpty() || result.constLast().code != row.code)
            result.append({row.code, row.name, 0});
        result.last().sum += row.size;
    }
    return result;
}

BalanceRows readBalanceRows(MyServer& table) {
    BalanceRows result;
    result.decimals = decimalsOfSize(table);
    // Notification is suspended before the read and reset after it, and fast mode is switched on
    // and off around the read.
    table.SuspendNotification();
    const int code = table.FieldPos(QStringLiteral("CODE_NR"));
    const int name = table.FieldPos(QStringLiteral("BEZEICHN"));
    const int size = table.FieldPos(QStringLiteral("FLAECHE"));
    const int id = table.FieldPos(QStringLiteral("OBJ_ID"));
    int weights[3];
    for (int i = 0; i < 3; ++i)
        weights[i] = table.FieldPos(QString::fromLatin1(weightFields[i]));
    // One bulk read in fast mode: in shared use the records come in blocks
    // under one lock, not with a lock, a check and a read each.
    table.TurboEin();
    table.GoTop();
    result.rows.reserve(table.RecCount());
    table.ReadOn(std::numeric_limits<long>::max(), [&](const dbGeneralDBServer& record) {
        BalanceRow& row = result.rows.emplace_back();
        row.code = trimmedText(record.FieldGet(code));
        row.name = trimmedText(record.FieldGet(name));
        row.size = record.FieldGet(size).toDouble();
        // Kept with its padding; shownId strips it when shown.
        row.objectId = record.FieldGet(id).toString();
        for (int i = 0; i < 3; ++i)
            row.weights[i] = record.FieldGet(weights[i]).toDouble();
        return true;
    });
    table.GoTop();
    table.TurboAus();
    table.ResetNotification();
    return result;
}

double derivedValue(double size, const BalanceTexts& texts) {
    return texts.derivedDivisor > 0 ? size / texts.derivedDivisor : 0;
}

// For example, 2 size decimals for areas give 6: 12345.67 m² is shown as 1.234567 ha in German
// notation.
int derivedDecimals(const BalanceTexts& texts, int decimals) {
    return decimals + divisorDigits(texts.derivedDivisor);
}

QString derivedText(double size, const BalanceTexts& texts, int decimals) {
    if (texts.derivedDivisor <= 0)
        return {};
    return gui::germanNumber(derivedValue(size, texts), derivedDecimals(texts, decimals));
}

QString sizeText(double size, int decimals) {
    return gui::germanNumber(size, decimals);
}

BalanceValueTexts valueTexts(const BalanceRow& row, const BalanceTexts& texts, int decimals) {
    BalanceValueTexts result;
    result.size = sizeText(row.size, decimals);
    result.derived = derivedText(row.size, texts, decimals);
    for (int i = 0; i < 3; ++i)
        result.weights[i] = gui::germanNumber(row.weights[i], 0);
    return result;
}

} // namespace tessarin::balances
