#pragma once
// The topic GESETZE: each of its command words shows that law text from the
// SYS folder through the shell's SHOWGESETZE.
#include "dde/dde_topic.h"

namespace tessarin::dde {

class GesetzeTopic : public DdeTopic {
public:
    QString name() const override { return QStringLiteral("GESETZE"); }
    QStringList items() const override;
    // Requests answer nothing.
    QString request(const QString&) override { return {}; }
    bool execute(const DdeCommand& command) override;
};

} // namespace tessarin::dde
