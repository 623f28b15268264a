/*
 * Writes the files of a new installation from resources built into the program into a program
 * folder and its SYS folder. write sets CDBKPATH to the new program folder for its whole run and
 * puts the old value back on return. It then calls the six writers in a fixed order and stops at
 * the first one that fails; that writer has already put the reason into error. The order matters:
 * writeProfiles opens the counter table and index that writeCounters made. Each writer either
 * reports a missing source through readSource or names the file it could not write through
 * cannotWrite.
 */
#include "shell/installation_files.h"

#include "catalogue/db_obj_prof.h"
#include "fennick/named_globals.h"
#include "harrowin/db_auto_inc.h"
#include "harrowin/my_server.h"
#include "shell/catalogue_source.h"
#include "tables/dictionary_tables.h"
#include "tables/table_upgrade.h"
#include "win/profile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::MyServer;

namespace tessarin::shell {

namespace {

// Resource prefix; names are appended as they stand, so "catalogue/VKRX.txt" is read from
// ":/tessarin/install/catalogue/VKRX.txt".
const QString sources = QStringLiteral(":/tessarin/install/");

// Reads the whole resource as UTF-8. When it cannot be opened, error names the source and text is
// left untouched.
bool readSource(const QString& name, QString& text, QString& error) {
    QFile file(sources + name);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Die Vorlage %1 fehlt im Programm.").arg(name);
        return false;
    }
    text = QString::fromUtf8(file.readAll());
    return true;
}

// The table code creates and opens the program's tables in the program
// folder that CDBKPATH names; while the new installation is written, that
// is the new folder.
class ProgramFolderOverride {
public:
    // The old value is read before the new one is set, so the destructor can restore it. The
    // destructor runs on every return from write, including a failed one.
    explicit ProgramFolderOverride(const QString& folder)
        : previous_(fennick::GetGlobal(QStringLiteral("CDBKPATH"))) {
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), folder);
    }
    ~ProgramFolderOverride() { fennick::SetGlobal(QStringLiteral("CDBKPATH"), previous_); }
    // Not copyable, so the old value is restored exactly once.
    ProgramFolderOverride(const ProgramFolderOverride&) = delete;
    ProgramFolderOverride& operator=(const ProgramFolderOverride&) = delete;

private:
    QVariant previous_;
};

// Always answers false, so a caller can write `done || cannotWrite(file, error)` and return that.
bool cannotWrite(const QString& file, QString& error) {
    error = QStringLiteral("Ich kann %1 nicht schreiben.").arg(file);
    return false;
}

} // namespace

InstallationFiles::InstallationFiles(QString programFolder, QString sysFolder, QString cadFolder)
    : programFolder_(std::move(programFolder)), sysFolder_(std::move(sysFolder)),
      cadFolder_(std::move(cadFolder)) {}

// Seven files, all in the program folder. The index files and SYS/VERSION.DAT are not among them.
QStringList InstallationFiles::programFiles() {
    return {QStringLiteral("Kardune.INI"), QStringLiteral("DATABASE.DBF"), QStringLiteral("STRUCTURE.DBF"),
            QStringLiteral("INDEX.DBF"),   QStringLiteral("VKRX.DBF"),     QStringLiteral("OBJPROF.DBF"),
            QStringLiteral("AUTOINC.DBF")};
}

// True for exactly these two names; every other entry of programFiles is not remade.
bool InstallationFiles::recreatedWhenMissing(const QString& name) {
    return name == QLatin1String("OBJPROF.DBF") || name == QLatin1String("AUTOINC.DBF");
}

bool InstallationFiles::write(QString& error) const {
    const ProgramFolderOverride programFolder(programFolder_);
    return writeIni(error) && writeDictionary(error) && writeCounters(error) && writeCatalogue(error) &&
           writeProfiles(error) && writeVersion(error);
}

bool InstallationFiles::writeIni(QString& error) const {
    QString text;
    if (!readSource(QStringLiteral("Kardune.INI"), text, error)) {
        return false;
    }
    // Written entry by entry through the profile functions, so that the file
    // has the encoding and layout every reader of it expects.
    const QString file = programFolder_ + QStringLiteral("Kardune.INI");
    // Matches a whole trimmed line in brackets, e.g. "[A]" makes "A" the section for the key lines
    // that follow.
    static const QRegularExpression sectionLine(QStringLiteral("^\\[(.+)\\]$"));
    QString section;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // Blank lines and lines starting with ';' are skipped.
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        const QRegularExpressionMatch match = sectionLine.match(line);
        if (match.hasMatch()) {
            section = match.captured(1);
            continue;
        }
        // indexOf gives -1 when there is no '='. The check below then rejects the line, as it does
        // a line starting with '=' (an empty key) and any key line before the first section.
        // Entries written before such a line stay in the file.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        QString value = line.mid(equals + 1).trimmed();
        // The placeholder becomes the CAD folder with native separators, e.g. "C:/CAD" turns into
        // "C:\CAD" on Windows.
        value.replace(QStringLiteral("@CADFOLDER@"), QDir::toNativeSeparators(cadFolder_));
        if (section.isEmpty() || equals <= 0 ||
            !win::writePrivateProfileString(section, line.left(equals).trimmed(), value, file)) {
            return cannotWrite(file, error);
        }
    }
    return true;
}

bool InstallationFiles::writeDictionary(QString& error) const {
    const tables::DictionaryDescription dictionary = tables::installedDictionary();
    // An empty dictionary is an error before any table is written.
    if (dictionary.isEmpty()) {
        error = QStringLiteral("Das Datenlexikon fehlt im Programm.");
        return false;
    }
    // Whichever dictionary table fails, the message names DATABASE.DBF.
    return tables::writeDictionaryTables(programFolder_, dictionary) ||
           cannotWrite(programFolder_ + QStringLiteral("DATABASE.DBF"), error);
}

bool InstallationFiles::writeCounters(QString& error) const {
    const QString file = programFolder_ + QStringLiteral("AUTOINC.DBF");
    // The index on UPPER(SEARCHKEY) goes to AUTOINC.NTX. Because of the && chain, no index or
    // close is tried when the table is not in use. A failed Close also counts as a failure.
    dbAutoInc counters(file);
    const bool written = counters.Used() &&
                         counters.CreateIndex(programFolder_ + QStringLiteral("AUTOINC.NTX"),
                                              QStringLiteral("UPPER(SEARCHKEY)")) &&
                         counters.Close();
    return written || cannotWrite(file, error);
}

bool InstallationFiles::writeCatalogue(QString& error) const {
    QString text;
    QList<CatalogueLine> lines;
    if (!readSource(QStringLiteral("catalogue/VKRX.txt"), text, error)) {
        return false;
    }
    // The parser's reason is kept behind a prefix saying the built-in master catalogue is faulty.
    if (!parseCatalogueSource(text, lines, error)) {
        error = QStringLiteral("Der Stammkatalog im Programm ist fehlerhaft: ") + error;
        return false;
    }
    // Made from the dictionary as every catalogue table is, so that the
    // standard profile copied from it needs no upgrade.
    tables::installDictionary();
    const QString file = programFolder_ + QStringLiteral("VKRX.DBF");
    MyServer maker;
    if (!maker.CREATEFROMDIC(QStringLiteral("VKRX"), QStringLiteral("DBFCDX"), QStringLiteral("VKRX"))) {
        return cannotWrite(file, error);
    }
    MyServer catalogue(file, false, false, QStringLiteral("DBFCDX"));
    // Once written is false, the && chain skips every further Append and FieldPut, while the loop
    // still runs to its end.
    bool written = catalogue.Used() && catalogue.CHKINDEXFROMDIC(QStringLiteral("VKRX"));
    for (const CatalogueLine& line : lines) {
        written = written && catalogue.Append();
        for (const auto& [field, value] : catalogueRecord(line)) {
            written = written && catalogue.FieldPut(field, value);
        }
    }
    // Close comes first, so the table is closed even after a failed row.
    written = catalogue.Close() && written;
    return written || cannotWrite(file, error);
}

bool InstallationFiles::writeProfiles(QString& error) const {
    QString text;
    if (!readSource(QStringLiteral("OBJPROF.txt"), text, error)) {
        return false;
    }
    const QString file = programFolder_ + QStringLiteral("OBJPROF.DBF");
    // The counter table and its index from writeCounters supply each profile's NR, the next
    // "ObjProf" id, stored as a double.
    dbAutoInc counters(programFolder_ + QStringLiteral("AUTOINC.DBF"));
    counters.SetIndex(programFolder_ + QStringLiteral("AUTOINC.NTX"));
    catalogue::dbObjProf profiles;
    bool written = profiles.Used();
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        // Each line has three '|'-separated columns, NAME|DATEI|INFO. Any other count fails the
        // whole table. Because the size check comes first, at() is never out of range.
        const QStringList columns = line.split(QLatin1Char('|'));
        written = written && columns.size() == 3 && profiles.Append() &&
                  profiles.FieldPut("NR", static_cast<double>(counters.NewID(QStringLiteral("ObjProf")))) &&
                  profiles.FieldPut("NAME", columns.at(0).trimmed()) &&
                  profiles.FieldPut("DATEI", columns.at(1).trimmed()) &&
                  profiles.FieldPut("INFO", columns.at(2).trimmed());
    }
    // The closes come before written, so they are tried even after a failed row.
    written = profiles.Close() && counters.Close() && written;
    return written || cannotWrite(file, error);
}

bool InstallationFiles::writeVersion(QString& error) const {
    const QString target = sysFolder_ + QStringLiteral("VERSION.DAT");
    // mkpath also creates missing parents. QFile::copy fails when VERSION.DAT already exists. A
    // file copied from a resource is read-only, so setPermissions makes it writable by its owner.
    return (QDir().mkpath(sysFolder_) && QFile::copy(sources + QStringLiteral("SYS/VERSION.DAT"), target) &&
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther)) ||
           cannotWrite(target, error);
}

} // namespace tessarin::shell
