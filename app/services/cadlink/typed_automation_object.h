#pragma once
// The base of the typed wrappers of the CAD program's objects: one object of
// the automation client, members called by their names with the argument
// and result types of the wrapper's declaration. A failed call goes to the
// error handler in force (cad_errors.h); when that handler returns, the
// member answers nothing (an empty value, a null object).
#include "ipc/automation_object.h"

#include <QVariant>
#include <optional>

namespace tessarin::cadlink {

class TypedAutomationObject {
public:
    TypedAutomationObject() = default;
    explicit TypedAutomationObject(ipc::AutomationObject object) : object_(std::move(object)) {}

    const ipc::AutomationObject& automationObject() const { return object_; }

protected:
    void setAutomationObject(ipc::AutomationObject object) { object_ = std::move(object); }
    QVariant get(const QString& member) const;
    void put(const QString& member, const QVariant& value) const;
    QVariant invoke(const QString& member, const QVariantList& arguments = {}) const;

    // Result rule A: an object answer becomes a wrapper of class W over it;
    // no object answers nothing.
    template <typename W> static std::optional<W> wrapped(const QVariant& answer) {
        if (answer.metaType() != QMetaType::fromType<ipc::AutomationObject>())
            return std::nullopt;
        const auto object = answer.value<ipc::AutomationObject>();
        if (object.isNull())
            return std::nullopt;
        return W(object);
    }

private:
    QVariant answerOf(const ipc::AutomationResult& result) const;

    ipc::AutomationObject object_;
};

} // namespace tessarin::cadlink
