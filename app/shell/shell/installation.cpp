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

#include <algorithm>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::shell {

namespace {

QString withoutSeparator(const QString& folder) {
    return QDir::cleanPath(folder);
}

// Where the program folder is the executable's own (named VUV), it is the
// only place the program looks: TESSARIN_HOME does not apply there.
InstallationResult cannotCreate(const QString& folder, const QString& reason, bool besideProgram) {
    const QString remedy =
        besideProgram
            ? QStringLiteral("Ein Programm im Ordner VUV legt seine Installation dort an, TESSARIN_HOME gilt "
                             "dafür nicht: Bitte machen Sie den genannten Ordner beschreibbar.")
            : QStringLiteral("Bitte geben Sie mit TESSARIN_HOME einen beschreibbaren Ordner an.");
    return {false, QStringLiteral("Ich kann die Installation in\n%1\nnicht anlegen: %2\n%3")
                       .arg(QDir::toNativeSeparators(folder), reason, remedy)};
}

QString notWritable(const QString& folder) {
    return QStringLiteral("Der Ordner %1 ist nicht beschreibbar.").arg(QDir::toNativeSeparators(folder));
}

InstallationResult damaged(const QString& file) {
    return {false, QStringLiteral("Die Datei\n%1\nder Installation fehlt oder ist beschädigt.\n"
                                  "Bitte installieren Sie das Programm neu!")
                       .arg(QDir::toNativeSeparators(file))};
}

// Whether any file of an installation is there: then the folder is checked
// and never filled. A folder without one (new, empty, or holding the
// program's own files) gets the installation.
bool holdsInstallation(const QString& programFolder) {
    const QStringList files = InstallationFiles::programFiles();
    return std::any_of(files.cbegin(), files.cend(), [&programFolder](const QString& name) {
        return findExistingPath((programFolder + name).toStdString()).has_value();
    });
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

// Moves the written installation into place: the sibling folders first,
// the program folder last, each whole where it does not exist yet and else
// the files it lacks, so that the installation's files in the program folder
// come last. What was moved is moved back when a step fails.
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

    bool moveInto(const QString& from, const QString& to) {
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

InstallationResult createInstallation(const QString& programFolder, const QString& cadFolder,
                                      bool besideProgram) {
    const QString target = withoutSeparator(programFolder);
    const QString parent = QFileInfo(target).path();
    const QStringList created = missingFolders(parent);
    const auto fail = [&](const QString& reason) {
        for (auto it = created.crbegin(); it != created.crend(); ++it) {
            QDir().rmdir(*it);
        }
        return cannotCreate(target, reason, besideProgram);
    };
    if (!QDir().mkpath(parent)) {
        return fail(QStringLiteral("Der Ordner %1 lässt sich nicht anlegen.").arg(parent));
    }
    // The work is done beside the program folder, where SYS lies too; the
    // files then go into the program folder.
    for (const QString& folder : {parent, target}) {
        if (QFileInfo(folder).isDir() && !QFileInfo(folder).isWritable()) {
            return fail(notWritable(folder));
        }
    }
    QString error;
    bool placed = false;
    {
        QTemporaryDir staging(parent + QStringLiteral("/.tessarin-installation-XXXXXX"));
        if (!staging.isValid()) {
            return fail(notWritable(parent));
        }
        const QString name = QFileInfo(target).fileName();
        const QString stagedProgram = staging.filePath(name) + QLatin1Char('/');
        const QString stagedSys = fennick::siblingFolder(stagedProgram, QStringLiteral("SYS"));
        if (!QDir().mkpath(stagedProgram) ||
            !InstallationFiles(stagedProgram, stagedSys, cadFolder).write(error)) {
            return fail(error.isEmpty() ? notWritable(parent) : error);
        }
        Placement placement;
        const QString sysTarget =
            withoutSeparator(fennick::siblingFolder(programFolder, QStringLiteral("SYS")));
        placed = placement.moveInto(withoutSeparator(stagedSys), sysTarget) &&
                 placement.moveInto(withoutSeparator(stagedProgram), target);
        if (placed) {
            placement.commit();
        }
    }
    if (!placed) {
        // Another start of the program may have been quicker: then its
        // installation is the one to check.
        if (holdsInstallation(programFolder)) {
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
    const bool besideProgram = QDir::cleanPath(programFolder) == QDir::cleanPath(binFolder);
    // The CAD program is registered only once the installation stands: a
    // start that fails leaves nothing behind.
    const InstallationResult installation =
        holdsInstallation(folder)
            ? checkInstallation(folder)
            : createInstallation(folder, CadStandIn::folderToUse(binFolder), besideProgram);
    if (!installation.ok) {
        return installation;
    }
    if (!CadStandIn::registerWhenMissing(binFolder)) {
        return cannotCreate(folder, QStringLiteral("Die Registrierung lässt sich nicht schreiben."),
                            besideProgram);
    }
    return {};
}

} // namespace tessarin::shell
