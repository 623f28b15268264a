#pragma once
// The topic GESETZE: each of its command words opens the help file of that
// law text from the SYS folder with the desktop's program for it.
#include "dde/dde_topic.h"

namespace tessarin::dde {

class GesetzeTopic : public DdeTopic {
public:
    QString name() const override { return QStringLiteral("GESETZE"); }
    QStringList items() const override;
    // Requests answer nothing.
    QString request(const QString&) override { return {}; }
    void execute(const DdeCommand& command) override;
};

// Opens the help file of the law text `name` ("BAUGB", ...) from the SYS
// folder; ".HLP" is added unless the name holds it. False, after a warning
// box, when the file is missing or nothing opens it.
bool SHOWGESETZE(const QString& name);

} // namespace tessarin::dde
