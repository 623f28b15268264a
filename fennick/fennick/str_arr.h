#pragma once
// Splits a text at a separator into its pieces.
#include "fennick/fennick_export.h"
#include <QString>
#include <QStringList>

namespace tessarin::fennick {

class FENNICK_EXPORT StrArr {
public:
    StrArr(const QString& text, const QString& separator);

    // The pieces between the separators in their order, empty pieces
    // included ("a;;b" gives "a", "", "b"; "a;" gives "a", ""). An empty
    // text has no pieces; an empty separator leaves the text whole.
    QStringList AStrings() const { return pieces_; }
    // The number of pieces.
    int STRCOUNT() const { return static_cast<int>(pieces_.size()); }

private:
    QStringList pieces_;
};

} // namespace tessarin::fennick
