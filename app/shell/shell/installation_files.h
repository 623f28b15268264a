#pragma once
// Writes the files of a new installation, from the sources built into the
// program (data/install), into a program folder and its SYS sibling that
// are not in use yet: "Kardune.INI", the data dictionary, the master
// catalogue "VKRX.DBF" with its index, "OBJPROF.DBF" with the standard
// profile, the counter table "AUTOINC.DBF" with its index, and
// "SYS/VERSION.DAT".
#include "shell/tessarin_app_shell_export.h"

#include <QString>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT InstallationFiles {
public:
    // cadFolder fills the INI's entry for the CAD program's folder.
    InstallationFiles(QString programFolder, QString sysFolder, QString cadFolder);

    // False with the reason in `error` when a file could not be written.
    bool write(QString& error) const;

    // The files that a complete installation holds in its program folder.
    static QStringList programFiles();
    // Whether the program makes the file again, empty, when it is missing
    // (the profile table and the counter table).
    static bool recreatedWhenMissing(const QString& name);

private:
    bool writeIni(QString& error) const;
    bool writeDictionary(QString& error) const;
    bool writeCounters(QString& error) const;
    bool writeCatalogue(QString& error) const;
    bool writeProfiles(QString& error) const;
    bool writeVersion(QString& error) const;

    QString programFolder_;
    QString sysFolder_;
    QString cadFolder_;
};

} // namespace tessarin::shell
