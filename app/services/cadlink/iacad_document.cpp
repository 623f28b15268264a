/*
 * Maps document members to the automation calls with matching names; the answers of New and Open
 * are wrapped as documents, and the answer of Layers is wrapped only when it is an object.
 */
#include "cadlink/iacad_document.h"

namespace tessarin::cadlink {

std::optional<IACADDOCUMENT> IACADDOCUMENT::NEW(const QString& prototype) const {
    return wrapped<IACADDOCUMENT>(invoke(QStringLiteral("New"), {prototype}));
}

void IACADDOCUMENT::SAVEAS(const QString& newFileName) const {
    invoke(QStringLiteral("SaveAs"), {newFileName});
}

std::optional<IACADDOCUMENT> IACADDOCUMENT::OPEN(const QString& fileName) const {
    return wrapped<IACADDOCUMENT>(invoke(QStringLiteral("Open"), {fileName}));
}

QVariant IACADDOCUMENT::GETVARIABLE(const QString& name) const {
    return invoke(QStringLiteral("GetVariable"), {name});
}

std::variant<IACADLAYERS, QVariant> IACADDOCUMENT::LAYERS() const {
    const QVariant answer = get(QStringLiteral("Layers"));
    // Any answer that is not an object is handed back as it came, for the caller to look at.
    if (answer.metaType() == QMetaType::fromType<tessarin::ipc::AutomationObject>())
        return IACADLAYERS(answer.value<tessarin::ipc::AutomationObject>());
    return answer;
}

} // namespace tessarin::cadlink
