#pragma once
// The master catalogue as the installation delivers it in the repository
// (data/install/catalogue/VKRX.txt): one line per designation, and the field
// values of the catalogue record that each line becomes.
#include "shell/tessarin_app_shell_export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace tessarin::shell {

struct CatalogueLine {
    QString code;
    QChar topology; // 'F' area, 'L' line, 'P' point, '-' heading
    QString mode;
    int colour = 7;
    QString style; // hatch pattern, line type or block, by topology and mode
    QString designation;
    QString legalBasis;
    QString annexNumber;
};

using CatalogueRecord = QList<QPair<QString, QVariant>>;

// Parses the text form. On a malformed line it answers false and names the
// line in `error`.
TESSARIN_APP_SHELL_EXPORT bool parseCatalogueSource(const QString& text, QList<CatalogueLine>& lines,
                                                    QString& error);

// The fields of the catalogue record for `line`, with the values a new
// record gets where the line says nothing.
TESSARIN_APP_SHELL_EXPORT CatalogueRecord catalogueRecord(const CatalogueLine& line);

} // namespace tessarin::shell
