#pragma once
// The topic ZUORDNUNG: land-use codes looked up in the optional assignment
// table; a code without an entry is noted in "arc2vkrx.log".
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

namespace tessarin::catalogue {
class dbNutzZuOrd;
}

namespace tessarin::utility {
class LogFile;
}

namespace tessarin::dde {

class TESSARIN_APP_DDE_EXPORT ZuordnungTopic : public DdeTopic {
public:
    ZuordnungTopic(catalogue::dbNutzZuOrd& assignments, utility::LogFile& log)
        : assignments_(assignments), log_(log) {}

    QString name() const override { return QStringLiteral("ZUORDNUNG"); }
    QStringList items() const override { return {QStringLiteral("CODE_NR")}; }
    QString request(const QString& item) override;
    bool execute(const DdeCommand& command) override;

private:
    catalogue::dbNutzZuOrd& assignments_;
    utility::LogFile& log_;
};

} // namespace tessarin::dde
