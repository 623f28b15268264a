#pragma once
// The server of a link table (drawing objects linked to objects of other
// files: Z_NAME, OBJ_ID, LINKFILE, LINK_OBJ) with its index files LINK1
// ("Upper(Z_NAME)+Upper(OBJ_ID)") and LINK2 ("Upper(LINKFILE)+Upper(LINK_OBJ)")
// built on opening. A missing table is not created.
#include "harrowin/my_server.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::balance_tables {

class TESSARIN_APP_SERVICES_EXPORT LINKSERVER : public harrowin::MyServer {
    Q_OBJECT

public:
    explicit LINKSERVER(const QString& file, QObject* parent = nullptr);
};

} // namespace tessarin::balance_tables
