/*
 * Checks a candidate catalogue file in two stages. First the xbase engine opens it with the DBFCDX
 * driver and checks every record. Then each of its fields is looked up in the dictionary's VKRX
 * structure by name and type. The first problem found becomes the single German reason for
 * refusal.
 */
#include "profiles/catalogue_file_check.h"

#include "tables/dbstructure.h"
#include "tables/text_rules.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <QHash>

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;

namespace tessarin::profiles {

namespace {

const QString catalogueDictionaryName = QStringLiteral("VKRX");

CatalogueFileVerdict refused(const QString& reason) {
    return {false, reason};
}

// Reads front(), so it must only be called when the report lists at least one problem.
QString firstProblem(const xbase::CheckReport& report) {
    return QString::fromStdString(report.problems.front());
}

// Every field of the file must be a dictionary field of the same type.
CatalogueFileVerdict compareWithDictionary(const xbase::Structure& fields) {
    // The dictionary is read and its reader closed before any comparison; an empty structure
    // refuses every file.
    tables::DBSTRUCTURE reader;
    const FieldList dictionary = reader.GETSTRUCTURE(catalogueDictionaryName);
    reader.CLOSE();
    if (dictionary.isEmpty()) {
        return refused(QStringLiteral("Das Datenlexikon beschreibt keine Objektdatenbank."));
    }
    QHash<QString, QString> typeByName;
    for (const FieldDescriptor& field : dictionary) {
        // Names are matched through comparableName, and dictionary types are trimmed and
        // upper-cased, so a dictionary type "c " matches a file field of type 'C'.
        typeByName.insert(tables::comparableName(field.name), field.type.trimmed().toUpper());
    }
    for (const xbase::FieldInfo& field : fields) {
        const QString name = QString::fromStdString(field.name);
        const auto known = typeByName.constFind(tables::comparableName(name));
        if (known == typeByName.constEnd()) {
            return refused(QStringLiteral("Das Feld %1 gehört nicht zu einer Objektdatenbank.").arg(name));
        }
        const QString type(QLatin1Char(field.type));
        if (*known != type) {
            return refused(QStringLiteral("Das Feld %1 hat den Typ %2 statt %3.").arg(name, type, *known));
        }
    }
    return {true, QString()};
}

} // namespace

CatalogueFileVerdict checkCatalogueFile(const QString& file) {
    const std::filesystem::path path(file.toStdString());
    xbase::CheckReport report;
    xbase::Status status = xbase::Status::success();
    // Catalogues are tables of the compound-index driver: FPT memo files.
    std::unique_ptr<xbase::Table> table = xbase::openForCheck(path, "DBFCDX", report, status);
    if (table) {
        status = xbase::checkTable(*table, xbase::CheckScope::Records, report);
    }
    // Damage is tested first, then a failed status, then any other reported problem; the field
    // list is read only after all three have passed.
    if (report.fileDamaged) {
        return refused(QStringLiteral("Sie ist keine lesbare dBASE-Tabelle (%1).").arg(firstProblem(report)));
    }
    if (!status) {
        return refused(
            QStringLiteral("Sie lässt sich nicht lesen (%1).").arg(QString::fromStdString(status.message())));
    }
    if (!report.ok()) {
        return refused(QStringLiteral("Sie ist beschädigt (%1).").arg(firstProblem(report)));
    }
    const xbase::Structure fields = table->structure();
    (void)table->close();
    return compareWithDictionary(fields);
}

} // namespace tessarin::profiles
