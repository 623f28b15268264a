#pragma once
// What a per-project DDE service needs of the window that owns it: the
// fields of the project's current record. The project window implements it.
#include <QString>

namespace tessarin::dde {

class ProjectDdeOwner {
public:
    virtual ~ProjectDdeOwner() = default;

    // The field `name` of the project's current record, as stored: "NAME"
    // and the folders "Z_PFAD", "R_PFAD", "S_PFAD", "T_PFAD", "K_PFAD",
    // "M_PFAD"; "" when there is no such field or no record.
    virtual QString projectField(const QString& name) const = 0;
};

} // namespace tessarin::dde
