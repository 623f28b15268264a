#include "harrowin/table_text.h"

#include "core/cp1252.h"

namespace tessarin::harrowin {

QString unstorableTextRefusal(const QList<NamedText>& texts) {
    for (const NamedText& named : texts) {
        const std::string character = firstCharacterNotInCp1252(named.text.toStdString());
        if (!character.empty()) {
            return QString::fromStdString(notInCp1252Message(named.subject.toStdString(), character));
        }
    }
    return QString();
}

} // namespace tessarin::harrowin
