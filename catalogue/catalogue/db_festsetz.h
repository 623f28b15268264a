#pragma once
// The designation catalogue of one object profile: one record per designation,
// key CODE_NR. Opening makes sure the standard profile and its table exist,
// brings the table up to the dictionary entry "VKRX", fills the line weights
// of newly added fields, and rebuilds a missing index with a clean-up of
// duplicate codes. Deleted records are stored blank and recycled by Append.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbFestsetz : public harrowin::MyServer {
    Q_OBJECT

public:
    // No table name: the current profile's table (GetCurrentProfile).
    Q_INVOKABLE explicit dbFestsetz(const QString& tableName = QString(), bool shared = true,
                                    bool readOnly = false, QObject* parent = nullptr);

    dbFestsetz& Init(const QString& tableName = QString(), bool shared = true, bool readOnly = false);
    // Builds the index file when it is missing (order CODE_NR, and ALT_CODE
    // when the table has that field) and selects CODE_NR. True when it built
    // the order CODE_NR.
    bool CHECKINDEX(const QString& tableName);
    // Creates the standard profile's table "DODIRID.DBF" from the master
    // catalogue "VKRX.DBF" and its record in "OBJPROF.DBF" when the table is
    // missing.
    dbFestsetz& CHKSTDDBF();
    bool Delete() override;
    [[nodiscard]] bool Append() override;
    // Line weights from the colours 1 to 9 of the black-and-white, boundary
    // and neutral layers, in every record.
    dbFestsetz& SetDefaults();
    // Keeps the first record of each code in the order CODE_NR, removes the
    // others and packs the table (opened exclusively).
    void ChkForDoubles(const QString& tableName);

    // The line weight for a colour number, 0 when the colour has none.
    static int lineWeightForColour(int colour);

private:
    bool openTable(const QString& tableName, bool shared, bool readOnly);
    bool makeStandardTable();
};

} // namespace tessarin::catalogue
