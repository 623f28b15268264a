/*
 * Declares the typed layer wrapper: six properties, each with a getter and a setter of the same
 * name that takes the new value.
 */
#pragma once
// One layer of a drawing, typed.
#include "cadlink/typed_automation_object.h"

namespace tessarin::cadlink {

class IACADLAYER : public TypedAutomationObject {
public:
    using TypedAutomationObject::TypedAutomationObject;

    QString NAME() const;
    void NAME(const QString& name) const;
    int COLOR() const;
    void COLOR(int color) const;
    bool FREEZE() const;
    void FREEZE(bool frozen) const;
    bool LAYERON() const;
    void LAYERON(bool on) const;
    QString LINETYPE() const;
    void LINETYPE(const QString& lineType) const;
    bool LOCK() const;
    void LOCK(bool locked) const;
};

} // namespace tessarin::cadlink
