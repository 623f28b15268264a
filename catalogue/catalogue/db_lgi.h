#pragma once
// The layers of the layer groups "LayGPI.DBF" (LG_NR, LAYER), with an index
// rebuilt at every opening like dbLG's. Each object holds a dbLG of its own,
// open until Close.
#include "catalogue/db_lg.h"

#include <QPointer>

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbLGI : public harrowin::MyServer {
    Q_OBJECT

public:
    Q_INVOKABLE explicit dbLGI(QObject* parent = nullptr);

    dbLGI& Init();
    // Closes its own dbLG, then its own table.
    bool Close() override;
    // NAME of the current group of its own dbLG, without trailing blanks.
    QString Layergruppe() const;
    // Appends a record for the current group of its own dbLG.
    [[nodiscard]] bool Append() override;
    void CREATEDBLGI();
    void CHECKINDEX();

    dbLG* groups() const { return groups_; }
    static harrowin::FieldList Structure();

private:
    QPointer<dbLG> groups_;
    bool opening_ = false;
};

} // namespace tessarin::catalogue
