#include "shell/installation.h"

#include "core/case_insensitive_path.h"
#include "fennick/program_folder.h"
#include "harrowin/db_general_db_server.h"
#include "shell/cad_stand_in.h"
#include "shell/installation_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace tessarin::shell {

namespace {

QString withoutSeparator(const QString& folder) {
    return QDir::cleanPath(folder);
}

InstallationResult cannotCreate(const QString& folder, const QString& reason) {
    return {false, QStringLiteral("Ich kann die Installation in\n%1\nnicht anlegen: %2\n"
                                  "Bitte geben Sie mit TESSARIN_HOME einen beschreibbaren Ordner an.")
                       .arg(QDir::toNativeSeparators(folder), reason)};
}

InstallationResult damaged(const QString& file) {
    return {false, QStringLiteral("Die Datei\n%1\nder Installation fehlt oder ist beschädigt.\n"
                                  "Bitte installieren Sie das Programm neu!")
                       .arg(QDir::toNativeSeparators(file))};
}

bool isEmptyFolder(const QString& folder) {
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Every file a complete installation holds is there (unless the program
// makes it again itself) and, for a table, readable. Nothing is opened for
// writing.
InstallationResult checkInstallation(const QString& programFolder) {
    for (const QString& name : InstallationFiles::programFiles()) {
        const std::optional<std::filesystem::path> found =
            findExistingPath((programFolder + name).toStdString());
        const QString path = found ? QString::fromStdString(found->string()) : programFolder + name;
        if (!found && InstallationFiles::recreatedWhenMissing(name)) {
            continue;
        }
        if (!found || !QFileInfo(path).isReadable()) {
            return damaged(path);
        }
        if (name.endsWith(QLatin1String(".DBF"))) {
            const dbGeneralDBServer table(path, true, true, QStringLiteral("DBFNTX"));
            if (!table.Used()) {
                return damaged(path);
            }
        }
    }
    return {};
}

// The folders that creating `folder` makes, outermost first, so that they can
// be removed again when the installation fails.
QStringList missingFolders(const QString& folder) {
    QStringList missing;
    for (QString path = folder; !QFileInfo::exists(path); path = QFileInfo(path).path()) {
        missing.prepend(path);
        if (QFileInfo(path).path() == path) {
            break;
        }
    }
    return missing;
}

// Moves the written installation into place: the sibling folders first
// (their files only where the sibling exists already), the program folder
// last, so that a program folder that exists is always complete. What was
// moved is moved back when a step fails.
class Placement {
public:
    ~Placement() {
        if (!done_) {
            for (auto it = moved_.crbegin(); it != moved_.crend(); ++it) {
                QDir().rename(it->second, it->first);
            }
        }
    }

    bool move(const QString& from, const QString& to) {
        if (!QDir().rename(from, to)) {
            return false;
        }
        moved_.append({from, to});
        return true;
    }

    bool moveSibling(const QString& from, const QString& to) {
        if (!QFileInfo::exists(to)) {
            return move(from, to);
        }
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files)) {
            if (!findExistingPath(QDir(to).filePath(name).toStdString()) &&
                !move(source.filePath(name), QDir(to).filePath(name))) {
                return false;
            }
        }
        return true;
    }

    void commit() { done_ = true; }

private:
    QList<QPair<QString, QString>> moved_;
    bool done_ = false;
};

InstallationResult createInstallation(const QString& programFolder) {
    const QString target = withoutSeparator(programFolder);
    const QString parent = QFileInfo(target).path();
    const QStringList created = missingFolders(parent);
    const auto fail = [&](const QString& reason) {
        for (auto it = created.crbegin(); it != created.crend(); ++it) {
            QDir().rmdir(*it);
        }
        return cannotCreate(target, reason);
    };
    if (!QDir().mkpath(parent)) {
        return fail(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(parent));
    }
    QString error;
    bool placed = false;
    {
        QTemporaryDir staging(parent + QStringLiteral("/.tessarin-installation-XXXXXX"));
        if (!staging.isValid()) {
            return fail(QStringLiteral("Der Ordner ist nicht beschreibbar."));
        }
        const QString name = QFileInfo(target).fileName();
        const QString stagedProgram = staging.filePath(name) + QLatin1Char('/');
        const QString stagedSys = fennick::siblingFolder(stagedProgram, QStringLiteral("SYS"));
        if (!QDir().mkpath(stagedProgram) ||
            !InstallationFiles(stagedProgram, stagedSys, CadStandIn::registeredFolder()).write(error)) {
            return fail(error.isEmpty() ? QStringLiteral("Der Ordner ist nicht beschreibbar.") : error);
        }
        Placement placement;
        const QString sysTarget =
            withoutSeparator(fennick::siblingFolder(programFolder, QStringLiteral("SYS")));
        if (QFileInfo::exists(target) && !QDir().rmdir(target)) {
            return fail(QStringLiteral("Der Ordner ist nicht leer."));
        }
        placed = placement.moveSibling(withoutSeparator(stagedSys), sysTarget) &&
                 placement.move(withoutSeparator(stagedProgram), target);
        if (placed) {
            placement.commit();
        }
    }
    if (!placed) {
        // Another start of the program may have been quicker: then its
        // installation is the one to check.
        if (QFileInfo::exists(target) && !isEmptyFolder(target)) {
            return checkInstallation(programFolder);
        }
        return fail(QStringLiteral("Die Dateien lassen sich nicht an ihren Platz bringen."));
    }
    return {};
}

} // namespace

InstallationResult ensureInstallation() {
    return ensureInstallation(fennick::locateProgramFolder(), QCoreApplication::applicationDirPath());
}

InstallationResult ensureInstallation(const QString& programFolder, const QString& binFolder) {
    const QString folder = withoutSeparator(programFolder) + QLatin1Char('/');
    if (!CadStandIn::registerWhenMissing(binFolder)) {
        return cannotCreate(folder, QStringLiteral("Die Registrierung lässt sich nicht schreiben."));
    }
    if (QFileInfo::exists(folder) && !isEmptyFolder(folder)) {
        return checkInstallation(folder);
    }
    return createInstallation(folder);
}

} // namespace tessarin::shell
