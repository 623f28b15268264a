/*
 * Matches the key against a fixed set of names in turn. VUV-PFAD answers the program folder, and
 * SYS-, GFK-, USR-, PRG- and DGM-PFAD answer the sibling folder of that name. AKTIVES-PROJEKT
 * answers the project's key, and LAUFWERK or any other key answers empty.
 */
#include "shell/system_info.h"

#include "base/project_key.h"
#include "fennick/program_folder.h"

namespace tessarin::shell {

QString systemInfo(const QString& key, const QString& activeProject) {
    if (key == QLatin1String("LAUFWERK"))
        return QString();
    if (key == QLatin1String("VUV-PFAD"))
        return tessarin::fennick::programFolder();
    for (const char* sibling : {"SYS", "GFK", "USR", "PRG", "DGM"}) {
        if (key == QLatin1String(sibling) + QLatin1String("-PFAD"))
            return tessarin::fennick::siblingFolder(QString::fromLatin1(sibling));
    }
    if (key == QLatin1String("AKTIVES-PROJEKT"))
        return base::projectKey(activeProject);
    return QString();
}

} // namespace tessarin::shell
