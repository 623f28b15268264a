#pragma once
// The list of area-balance schemata "FlBil.DBF" (BIL_NR, NAME) with its
// orders "BIL_NR" and "FlBilN" in "FlBil.CDX"; both files are made when
// missing, an existing index file is used as it is.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbFlBil : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbFlBil(QObject* parent = nullptr);

    dbFlBil& Init();
    void CREATEFLBIL();
    void CHECKINDEX();

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
