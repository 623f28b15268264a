#include "cadlink/cad_drawings.h"

#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_retry.h"
#include "core/case_insensitive_path.h"

#include <QDir>
#include <QFileInfo>

namespace tessarin::cadlink {

bool newDrawing(const QString& templateFile) {
    const bool made = underRetryRule([&templateFile] {
                          const ipc::AutomationObject& app = cadLink().GOACAD;
                          if (isRelease15())
                              step::sideEffect(step::object(app, QStringLiteral("Documents")),
                                               QStringLiteral("Add"), {templateFile});
                          else if (isRelease14())
                              step::sideEffect(step::object(app, QStringLiteral("ActiveDocument")),
                                               QStringLiteral("New"), {templateFile});
                          return QVariant();
                      }).has_value();
    ACADSHOW();
    return made;
}

void ACADNEW(const QString& templateFile) {
    newDrawing(templateFile);
}

bool ACADOPEN(const QString& file, const QString& templateFile) {
    ACADSETPROPERTY(CadProperty::VISIBLE, true);
    // The CAD program runs in a folder of its own: it is given full paths.
    const QString full = QDir::current().absoluteFilePath(file);
    const auto existing = findExistingPath(full.toStdString());
    if (existing && QFileInfo(QString::fromStdString(existing->string())).isFile()) {
        ACADMETHOD(CadMethod::OPEN, {QString::fromStdString(existing->string())});
        return false;
    }
    // Nothing is saved when no new drawing was made: the save would go to
    // whatever drawing happens to be current.
    return newDrawing(templateFile) && callMethod(CadMethod::SAVEAS, {full}).has_value();
}

} // namespace tessarin::cadlink
