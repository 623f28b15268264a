#pragma once
// The line-type table "LINTYP.DBF" (NR, LTYP, LINDAT): line-type number to
// AutoCAD line type and its file. Two index files, "LINTYP.NTX" by number
// (controlling) and "LINTYPN.NTX" by file and name, both rebuilt when either
// is missing. A missing table is created empty, after an information box.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbLinTyp : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbLinTyp(QObject* parent = nullptr);

    dbLinTyp& Init();
    void ReadLTyp() {}
    void CREATELTYP();
    void CHKINDEX();

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
