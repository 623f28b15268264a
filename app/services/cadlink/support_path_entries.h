#pragma once
// The CAD program's support path: folders separated by ";". A folder counts
// as on the path when one whole entry names it: letter case and a trailing
// separator do not matter ("SYS" is not found in "SYSTEM", and "/x/sys/" is
// "/X/SYS").
#include "services/tessarin_app_services_export.h"

#include <QString>
#include <QStringList>

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT SupportPathEntries {
public:
    explicit SupportPathEntries(const QString& supportPath);

    bool contains(const QString& folder) const;

private:
    static QString comparable(const QString& folder);

    QStringList entries_;
};

} // namespace tessarin::cadlink
