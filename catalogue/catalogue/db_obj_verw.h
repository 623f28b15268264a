#pragma once
// The designation editor's server over the current profile's catalogue
// table: opens it (with a warning when the table file is missing), keeps the
// index order CODE_NR, recycles deleted records like dbFestsetz, and tells an
// owner that has CHKPBSAVE about notification -1.
#include "catalogue/quarnel_export.h"
#include "harrowin/my_server.h"

#include <QPointer>

namespace tessarin::catalogue {

class QUARNEL_EXPORT dbObjVerw : public harrowin::MyServer {
    Q_OBJECT
    Q_PROPERTY(QObject* Owner READ Owner WRITE setOwner)

public:
    Q_INVOKABLE explicit dbObjVerw(QObject* parent = nullptr);

    void CHECKINDEX();
    bool Delete() override;
    [[nodiscard]] bool Append() override;
    dbObjVerw& Init();
    QObject* Owner() const { return owner_; }
    void setOwner(QObject* owner) { owner_ = owner; }
    bool Notify(int kind, const QVariant& description = QVariant()) override;

    QString tableName() const { return tableName_; }

private:
    QString tableName_;
    QPointer<QObject> owner_;
};

} // namespace tessarin::catalogue
