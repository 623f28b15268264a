#pragma once
// The hatch bitmap table "SCHRAFFBMP.DBF" (CODE_NR, NAME, BMP memo), without
// an index. Nothing creates the table at opening.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbSchraffBmp : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbSchraffBmp(QObject* parent = nullptr);

    dbSchraffBmp& Init();
    dbSchraffBmp& CREATEDBSCHRAFFBMP();
    dbSchraffBmp& CHKINDEX() { return *this; }

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
