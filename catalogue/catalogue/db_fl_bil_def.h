#pragma once
// The lines of all area-balance schemata "FlBilDef.DBF", one record per line
// of a schema tree, with six orders in "FlBilDef.CDX" whose keys all begin
// with the schema number; both files are made when missing.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbFlBilDef : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbFlBilDef(QObject* parent = nullptr);

    dbFlBilDef& Init();
    void CREATEFLBILDEF();
    void CHECKINDEX();

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
