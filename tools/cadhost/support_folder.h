#pragma once
// The support folder the stand-in brings with it, as a CAD program brings
// its own: the standard line-type files "acad.lin" (drawing units in inches)
// and "acadiso.lin" (millimetres), each with the line types the catalogue
// names. It lies below the user's data folder, one per release, and a new
// user's first profile has it on its support path.
#include "release.h"

#include <QString>

namespace tessarin::cadhost {

class SupportFolder {
public:
    explicit SupportFolder(Release release);

    const QString& path() const { return path_; }
    // Writes the files that are missing, each whole or not at all; false
    // when one of them could not be written.
    bool ensureFiles() const;

    // The text of a line-type file whose dash lengths are given in inches
    // times `unitsPerInch`.
    static QByteArray lineTypeText(double unitsPerInch);

private:
    QString path_;
};

} // namespace tessarin::cadhost
