#pragma once
// The optional land-use code assignment table "NutzZuOr.DBF" (NUTZUNG to
// CODE_NR) with its index "NUTZZUOR.NTX" on UPPER(NUTZUNG). The system never
// creates the table: without it the object stays closed, Status is false,
// and every table operation answers failure.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbNutzZuOrd : public harrowin::MyServer {
    Q_OBJECT
    Q_PROPERTY(bool Status READ Status)

public:
    Q_INVOKABLE explicit dbNutzZuOrd(QObject* parent = nullptr);

    dbNutzZuOrd& Init();
    bool Status() const { return status_; }
    void CHKINDEX();

private:
    bool status_ = false;
};

} // namespace tessarin::catalogue
