#pragma once
// The data dictionary's members of every MyServer: bringing a table up to
// its dictionary layout (with backups ".BAK" and ".BA1" and the temporary
// table "_New"), creating a table or its orders from the dictionary, the
// fields a table lacks, and the record count that keeps the current record.
#include "harrowin/my_server.h"
#include "tables/tessarin_tables_export.h"
#include "tables/upgrade_progress.h"

#include <memory>

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT TableUpgrade : public harrowin::MyServerDictionary {
public:
    bool CHKSTRUCFROMDIC(harrowin::MyServer& server, const QString& table, const QString& driver,
                         const QString& dictionaryName, bool* updated) override;
    bool CREATEFROMDIC(harrowin::MyServer& server, const QString& table, const QString& driver,
                       const QString& dictionaryName) override;
    bool CHKINDEXFROMDIC(harrowin::MyServer& server, const QString& dictionaryName) override;
    harrowin::FieldList GETNEWFIELDS(const harrowin::FieldList& dictionaryFields,
                                     const harrowin::FieldList& tableFields) override;
    long RECCOUNT(harrowin::MyServer& server) override;

protected:
    // The display of an upgrade's progress: the progress dialog.
    virtual std::unique_ptr<tessarin::tables::UpgradeProgress> makeProgress();
};

// Installs the dictionary members into MyServer, showing upgrades in the
// progress dialog. The program's initialise() calls it at start, tests of
// the tables before a table class checks its structure.
TESSARIN_TABLES_EXPORT void installDictionary();

} // namespace tessarin::tables
