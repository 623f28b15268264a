#pragma once
// The spreadsheet workbook of one export: one worksheet per balance with its
// title, the detail rows of every object and the summed rows per code, codes
// and object ids as text, numbers as numbers rounded to the decimals their
// column shows, columns as wide as their contents. The workbook is written
// beside its final name and takes that name only when it has been read back
// whole, and never in place of an existing file.
#include "balances/shared/balance_kind.h"
#include "balances/shared/balance_rows.h"
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <memory>
#include <utility>

namespace tessarin::balances {

// One line of the schema's worksheet: an entry of the schema with its depth
// (1 for the sum) and its square metres.
struct SchemaSheetLine {
    int level = 1;
    QString name;
    double value = 0;
};

class TESSARIN_APP_FEATURES_EXPORT BalanceWorkbook {
public:
    // A workbook that is to become `finalPath`.
    explicit BalanceWorkbook(QString finalPath);
    ~BalanceWorkbook();
    BalanceWorkbook(const BalanceWorkbook&) = delete;
    BalanceWorkbook& operator=(const BalanceWorkbook&) = delete;

    // Appends the worksheet of one balance; `titleName` follows the sheet's
    // title ("Flächenbilanz für " + titleName).
    void addBalanceSheet(BalanceKind kind, const BalanceRows& balance, const QString& titleName);
    // Appends the worksheet of the schema view: "Flächenbilanzschema für " +
    // titleName in the first row, then from row 5 on one line per row: its
    // name in the column of its level (the sum in column 1), its square
    // metres as a number with `decimals` in the column after the deepest
    // level, where they can be summed.
    void addSchemaSheet(const QList<SchemaSheetLine>& lines, int decimals, const QString& titleName);
    int sheetCount() const { return sheets_; }

    // Writes the workbook and gives it its final name; false (with the
    // reason in `error`) when it could not be written or the name was taken
    // meanwhile. Nothing is left behind on failure.
    bool save(QString* error);

    const QString& finalPath() const { return finalPath_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    QString finalPath_;
    int sheets_ = 0;
};

// The first name of "<name>.xlsx", "<name> (2).xlsx", ... in `folder` that no
// file has.
TESSARIN_APP_FEATURES_EXPORT QString freeWorkbookPath(const QString& folder, const QString& name);

} // namespace tessarin::balances
