#pragma once
// The object profile table "OBJPROF.DBF": one record per named copy of the
// designation catalogue (NR, display name NAME, table base name DATEI, INFO).
// Created empty when missing; opened shared, records in file order.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbObjProf : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbObjProf(QObject* parent = nullptr);

    dbObjProf& Init();
    dbObjProf& CREATEOBJPROF();

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
