#pragma once
// What the schema view asks of the window it is a page of. The balance
// window implements it and hands itself to the view it creates.
#include <QString>

namespace tessarin::balances {
class BalanceWorkbook;
}

namespace tessarin::balance_schemas {

class SchemaViewOwner {
public:
    // The area table the balance was read from, for the titles.
    virtual QString DATEINAME() const = 0;
    // Whether the window stays above the CAD program and offers its zoom.
    virtual bool ONTOP() const = 0;
    // Whether selecting an item zooms the CAD program to it.
    virtual bool QUICKZOOM() const = 0;
    // The workbook of the export that runs; nullptr otherwise.
    virtual balances::BalanceWorkbook* EXCEL() const = 0;

protected:
    ~SchemaViewOwner() = default;
};

} // namespace tessarin::balance_schemas
