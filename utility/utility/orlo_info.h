#pragma once
// The maker's about box: the program's version (read from a version file),
// the years of the maker's rights, the maker's lettering, and the program's
// name, origin and licence. ORLOINFO shows it modally.
#include "ui_orlo_info.h"
#include "utility/stavelor_export.h"

#include <QDialog>
#include <QString>

namespace tessarin::utility {

class STAVELOR_EXPORT ORLO_INFO : public QDialog, private Ui::ORLO_INFO_PX {
    Q_OBJECT
public:
    ORLO_INFO(QWidget* owner, const QString& versionFile, const QString& startYear);

    QString VersionLine() const { return FT_VERSION->text(); }
    QString CopyrightLine() const { return FT_COPYRIGHT->text(); }
    // The lines of the program's data: 1 name, 2 origin, 3 licence, 4 empty.
    QString Address(int line) const;

    Q_INVOKABLE void PB_Ok();

    // The version text: the whole version file, "999" when there is none.
    static QString readVersion(const QString& versionFile);
};

// Shows the about box modally. Without a version file, "VERSION.DAT" in the
// program folder (the current folder while the program runs); without a
// start year, "1991".
STAVELOR_EXPORT void ORLOINFO(QWidget* owner, const QString& versionFile = QString(),
                              const QString& startYear = QString());

} // namespace tessarin::utility
