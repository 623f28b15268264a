#pragma once
// The code conversion table "VK_CODE.DBF" of the program folder: pairs of a
// designation's code (CODE_JOP) and its code in the other numbering
// (CODE_14), searched in the orders of the same names.
#include "harrowin/my_server.h"
#include "tables/tessarin_tables_export.h"

namespace tessarin::tables {

class TESSARIN_TABLES_EXPORT DBCODEUPDATE : public harrowin::MyServer {
    Q_OBJECT

public:
    // Without "VK_CODE.DBF" the server stays without a table. Builds
    // "VK_CODE.CDX" when it is missing; answers with order CODE_14 selected.
    DBCODEUPDATE();
};

} // namespace tessarin::tables
