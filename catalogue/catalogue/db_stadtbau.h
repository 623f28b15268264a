#pragma once
// The optional urban-planning code assignment table "stadtbau.DBF" (SB_CODE
// to CODE_NR) with the order "sb_code" on UPPER(SB_CODE) in "Stadtbau.CDX".
// The system never creates the table: without it the object stays closed,
// Status is false, and every table operation answers failure.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbStadtbau : public harrowin::MyServer {
    Q_OBJECT
    Q_PROPERTY(bool Status READ Status)

public:
    Q_INVOKABLE explicit dbStadtbau(QObject* parent = nullptr);

    dbStadtbau& Init();
    bool Status() const { return status_; }
    void CHKINDEX();

private:
    bool status_ = false;
};

} // namespace tessarin::catalogue
