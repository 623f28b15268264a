#include "dde/gesetze_topic.h"

#include "base/law_texts.h"

namespace tessarin::dde {

QStringList GesetzeTopic::items() const {
    return {QStringLiteral("BAUGB"), QStringLiteral("BAUGBMAS"), QStringLiteral("BAUNVO"),
            QStringLiteral("BNATSCHG")};
}

bool GesetzeTopic::execute(const DdeCommand& command) {
    // Only the four fixed names reach the file system.
    if (items().contains(command.word))
        base::SHOWGESETZE(command.word);
    return true;
}

} // namespace tessarin::dde
