#pragma once
// The layer groups "LayGp.DBF" (LG_NR, NAME). Its index file "LayGp.CDX" is
// erased and rebuilt at every opening, unless another open server holds it;
// then that file is used as it is.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbLG : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbLG(QObject* parent = nullptr);

    dbLG& Init();
    // Appends a record and gives it the id counter's next number for "LG".
    [[nodiscard]] bool Append() override;
    void CREATEDBLAYGROUP();
    void CHECKINDEX();

    static harrowin::FieldList Structure();
};

} // namespace tessarin::catalogue
