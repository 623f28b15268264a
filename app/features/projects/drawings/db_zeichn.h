#pragma once
// The drawing table "ZEICHN.DBF" of the program folder, opened shared with
// its index "ZEICHN.NTX" (project number, upper-cased drawing name, date)
// in control. Every drawings page has a server of its own on it.
#include "features/tessarin_app_features_export.h"
#include "harrowin/my_server.h"

namespace tessarin::drawings {

class TESSARIN_APP_FEATURES_EXPORT dbZeichn : public harrowin::MyServer {
    Q_OBJECT

public:
    // Creates table and index first when either is missing.
    dbZeichn();
};

} // namespace tessarin::drawings
