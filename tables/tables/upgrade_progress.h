#pragma once
// What the table upgrade reports while it fills new fields: the number of
// fields and records, the field and record it is at. The program shows it in
// the progress dialog (UpgradeProgressDialog); tests record it.
#include "tables/tessarin_tables_export.h"
#include <QString>

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT UpgradeProgress {
public:
    virtual ~UpgradeProgress() = default;

    virtual void setANZAHLDATEIEN(long count) = 0; // fields to fill (bar of files)
    virtual void setANZAHLSAETZE(long count) = 0;  // records per field (bar of records)
    virtual void setDATEI(const QString& name) = 0;
    virtual void UPDATEBARDATEI(long position) = 0;
    virtual void setSATZ(long recno) = 0;
    virtual void UPDATEBARSATZ(long recno) = 0;
    // Shown without waiting (modeless), ended when the fields are filled.
    virtual void show() = 0;
    virtual void end() = 0;
};

} // namespace tessarin::tables
