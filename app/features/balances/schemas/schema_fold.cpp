#include "balances/schemas/schema_fold.h"

#include <QHash>
#include <QSet>

namespace tessarin::balance_schemas {

namespace {

// The rows the fold looks things up in: area rows by code, group rows (and
// the sum) by key, the first row of a key winning as a seek would find it.
class SchemaIndex {
public:
    explicit SchemaIndex(const QList<SchemaRow>& rows) {
        for (const SchemaRow& row : rows) {
            if (row.isAreaCode()) {
                const QString code = schemaKey(row.code);
                if (code.isEmpty())
                    continue;
                // The order "CODE" puts equal codes in the order of their parent.
                auto found = areas_.find(code);
                if (found == areas_.end() || row.parentName < found->parentName)
                    areas_.insert(code, row);
            } else {
                if (!haveSum_ && row.isSum()) {
                    haveSum_ = true;
                    sumKey_ = row.key();
                }
                if (!groups_.contains(row.key()))
                    groups_.insert(row.key(), row);
            }
        }
    }

    const SchemaRow* area(const QString& code) const {
        const auto found = areas_.find(code);
        return found == areas_.end() ? nullptr : &*found;
    }
    const SchemaRow* group(const QString& key) const {
        const auto found = groups_.find(key);
        return found == groups_.end() ? nullptr : &*found;
    }
    const QString& sumKey() const { return sumKey_; }

    // Whether the chain of parents from `parentKey` ends at the schema's sum.
    bool reachesSum(const QString& parentKey) {
        const auto known = reaches_.constFind(parentKey);
        if (known != reaches_.cend())
            return *known;
        QSet<QString> seen;
        QString key = parentKey;
        bool result = false;
        for (;;) {
            const SchemaRow* row = key == rootMarker ? nullptr : group(key);
            if (row == nullptr || seen.contains(key))
                break; // broken off, or a circle
            if (row->isSum()) {
                result = key == sumKey_;
                break;
            }
            seen.insert(key);
            key = row->parentKey();
        }
        reaches_.insert(parentKey, result);
        return result;
    }

private:
    QHash<QString, SchemaRow> areas_;
    QHash<QString, SchemaRow> groups_;
    QHash<QString, bool> reaches_;
    bool haveSum_ = false;
    QString sumKey_;
};

} // namespace

QString SchemaFold::infoLine() const {
    QString line = QStringLiteral("%1 Flächen vorhanden").arg(recordCount);
    if (notInSchema != 0)
        line += QStringLiteral(", %1 Flächen nicht im Schema enthalten!").arg(notInSchema);
    return line;
}

QString SchemaFold::entryText(int index) const {
    const SchemaEntry& entry = entries.at(index);
    return entry.name.trimmed() + QStringLiteral("    (") + balances::sizeText(entry.value, decimals) +
           QStringLiteral(" m²)");
}

QList<int> SchemaFold::members(int parent) const {
    QList<int> result;
    for (int i = int(entries.size()) - 1; i >= 0; --i)
        if (entries.at(i).parent == parent)
            result.append(i);
    return result;
}

QHash<int, QList<int>> SchemaFold::allMembers() const {
    QHash<int, QList<int>> result;
    for (int i = int(entries.size()) - 1; i >= 0; --i)
        result[entries.at(i).parent].append(i);
    return result;
}

SchemaFold foldBalance(const balances::BalanceRows& balance, const QList<SchemaRow>& rows) {
    SchemaFold fold;
    fold.decimals = balance.decimals;
    SchemaIndex schema(rows);

    // The balance comes in code order: a record's code is mostly the one
    // before it, looked up once for the whole run.
    fold.entries.reserve(balance.rows.size() + rows.size() + 1);
    QString runCode;
    QString code;
    const SchemaRow* row = nullptr;
    bool inSchema = false;
    for (const balances::BalanceRow& record : balance.rows) {
        ++fold.recordCount;
        if (fold.recordCount == 1 || record.code != runCode) {
            runCode = record.code;
            code = schemaKey(record.code);
            row = code.isEmpty() ? nullptr : schema.area(code);
            inSchema = row != nullptr && schema.reachesSum(row->parentKey());
        }
        if (!inSchema) {
            ++fold.notInSchema;
            fold.missingCodes.append(code);
            continue;
        }
        fold.entries.append({record.name, record.code.trimmed(), row->art, row->parentName, record.size,
                             record.objectId.trimmed(), -1});
    }
    if (fold.entries.isEmpty())
        return fold;

    // Every entry's parent is a group entry, made when first needed, or the
    // sum. The walk meets the groups it appends too, so their own parents
    // are made in turn; each chain is known to end at the sum.
    const QString sumKey = schema.sumKey();
    QHash<QString, int> groupEntries;
    QList<int> sumMembers;
    QString parentName;
    bool underSum = false;
    int parentEntry = -1;
    for (int i = 0; i < fold.entries.size(); ++i) {
        // Areas of one code follow each other and share their parent.
        if (i == 0 || fold.entries.at(i).parentName != parentName) {
            parentName = fold.entries.at(i).parentName;
            const QString parentKey = schemaKey(parentName);
            underSum = parentKey == sumKey;
            if (!underSum) {
                auto found = groupEntries.constFind(parentKey);
                if (found == groupEntries.cend()) {
                    const SchemaRow* group = schema.group(parentKey);
                    fold.entries.append({parentKey, QString(), 0, group->parentName, 0, QString(), -1});
                    found = groupEntries.insert(parentKey, int(fold.entries.size()) - 1);
                }
                parentEntry = *found;
            }
        }
        if (underSum)
            sumMembers.append(i);
        else
            fold.entries[i].parent = parentEntry;
    }

    // Each area adds to every group above it: a group may well be made
    // before a group that it holds, so the list order is no order of totals.
    const int sumIndex = int(fold.entries.size());
    for (int member : sumMembers)
        fold.entries[member].parent = sumIndex;
    double sumTotal = 0;
    for (int i = 0; i < sumIndex; ++i) {
        const SchemaEntry& entry = fold.entries.at(i);
        if (entry.kind != 1)
            continue;
        sumTotal += entry.value;
        for (int above = entry.parent; above >= 0 && above < sumIndex; above = fold.entries.at(above).parent)
            fold.entries[above].value += entry.value;
    }
    fold.entries.append({sumKey, QString(), 0, rootMarker, sumTotal, QString(), -1});
    return fold;
}

QList<PrintLine> printLines(const SchemaFold& fold) {
    QList<PrintLine> lines;
    if (fold.entries.isEmpty())
        return lines;
    const QHash<int, QList<int>> members = fold.allMembers();
    // Depth first without recursion: a deep schema cannot exhaust the stack.
    QList<std::pair<int, int>> stack; // entry, level
    const QList<int> top = members.value(-1);
    for (auto it = top.crbegin(); it != top.crend(); ++it)
        stack.append({*it, 1});
    while (!stack.isEmpty()) {
        const auto [index, level] = stack.takeLast();
        lines.append(
            {fold.entryText(index), fold.entries.at(index).name, level, fold.entries.at(index).value});
        const QList<int> below = members.value(index);
        for (auto it = below.crbegin(); it != below.crend(); ++it)
            stack.append({*it, level + 1});
    }
    return lines;
}

} // namespace tessarin::balance_schemas
