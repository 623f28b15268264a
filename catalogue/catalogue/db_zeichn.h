#pragma once
// The drawing table "ZEICHN.DBF" of all projects with its single index
// "ZEICHN.NTX" (project number, upper-cased drawing name, date), which is
// built when missing and is the controlling order.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbZeichn : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbZeichn(QObject* parent = nullptr);

    dbZeichn& Init();
    // Creates the table, empty, when it is missing.
    dbZeichn& CheckFile();

    static harrowin::FieldList Structure();
    static QString keyExpression();
};

} // namespace tessarin::catalogue
