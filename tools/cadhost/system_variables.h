#pragma once
// The system variables the stand-in keeps: "ACADVER" (read only, the
// release), "USERS1" to "USERS5" (free texts, the mailbox of Lisp answers)
// and "MEASUREMENT" (drawing units, 1 metric). Names compare without regard
// to case.
#include "release.h"

#include <QMap>
#include <QVariant>
#include <optional>

namespace tessarin::cadhost {

class SystemVariables {
public:
    enum class SetResult { Ok, Unknown, ReadOnly, WrongType };

    explicit SystemVariables(Release release);

    // Nothing for a name the stand-in does not know.
    std::optional<QVariant> value(const QString& name) const;
    // A text for USERSn; a whole number (or its text) for MEASUREMENT.
    SetResult set(const QString& name, const QVariant& value);

private:
    QMap<QString, QVariant> values_; // upper-case name -> value
};

} // namespace tessarin::cadhost
