#pragma once
// The hatch preview: the CAD program draws a fixed test figure (a rectangle
// with a circle and a triangle nested inside), hatches it with the pattern,
// scale and angle of one version, saves it as "pvw.dwg" in the program
// folder, and the page's hidden drawing preview control turns that drawing
// into "HA_<code>_SW.BMP" or "HA_<code>_F.BMP" there. Every step is checked:
// when the CAD program is busy, cannot be reached or refuses a step, no
// picture is written and the user is told which step failed.
#include "controls/dwgctrl.h"
#include "features/tessarin_app_features_export.h"

#include <QString>
#include <QWidget>
#include <optional>

namespace tessarin::editor {

// The hatch command for the CAD program, or why it cannot be sent (a German
// sentence). An empty scale counts as "1" and an empty angle as "0"; scale
// and angle must be numbers ("." as decimal point); each value is quoted.
struct HatchCommand {
    std::optional<QString> line;
    QString problem;
};
TESSARIN_APP_FEATURES_EXPORT HatchCommand hatchCommandLine(const QString& name, const QString& scale,
                                                           const QString& angle);

// The three command lines of the test figure.
const QStringList& previewFigureCommands();

// "HA_" + code + "_" + version + ".BMP" in the program folder; "" when the
// code cannot name a file there.
QString previewBitmapPath(const QString& code, const QString& version);

// One preview run for the version "SW" or "F" of the designation `code`,
// with the values the page's controls hold. True when the picture was
// written; otherwise a warning box (owned by `page`) said why.
bool createHatchPreview(QWidget* page, const controls::DWGCTRL& previewControl, const QString& code,
                        const QString& name, const QString& scale, const QString& angle,
                        const QString& version);

// Starts the CAD side's hatch generator; false after a warning box when the
// CAD program could not be reached or refused.
bool startHatchGenerator(QWidget* page);

} // namespace tessarin::editor
