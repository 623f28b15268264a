/*
 * Fills the one ProgramState and publishes the named globals the libraries read, in a fixed order:
 * folders and paths, the INI object, the optional log, the counter table with its index, the saved
 * error handler, the CAD start hook set earlier through setCadStart, and last the edit-field look.
 * releaseProgramState undoes this by closing the counters and replacing the state with a fresh
 * one.
 */
#include "base/init_globals.h"

#include "core/case_insensitive_path.h"
#include "fennick/font_registry.h"
#include "fennick/named_globals.h"
#include "fennick/program_folder.h"
#include "registry/class_hkcu.h"
#include "settings/extras_values.h"
#include "settings/program_settings.h"
#include "win/current_folder.h"

#include <QBrush>
#include <QDir>
#include <QFont>
#include <QSysInfo>

using tessarin::harrowin::dbAutoInc;

namespace tessarin::base {

namespace {

// Constructed on first use, so setCadStart may run before INITGLOBALS, which calls the hook only
// when one was set.
std::function<void()>& cadStart() {
    static std::function<void()> start;
    return start;
}

// The font edit fields get: the settings dialog's choice 2 is the program's
// own "Courier", choice 3 the user's font; no font otherwise.
void publishEditFont() {
    using settings::kEditFont;
    if (kEditFont.value().isEmpty()) {
        return;
    }
    // Text that is no number gives 0, so only the choices 2 and 3 publish EDITFONT.
    const int choice = settings::kEditFontChoice.value().trimmed().toInt();
    if (choice == 2) {
        fennick::SetGlobal(QStringLiteral("EDITFONT"), QFont(QStringLiteral("Courier"), 10));
    } else if (choice == 3) {
        registry::Class_HKCU registry;
        fennick::SetGlobal(QStringLiteral("EDITFONT"),
                           fennick::FontGetReg(&registry, kEditFont.key(), kEditFont.name(), QFont()));
    }
}

} // namespace

ProgramState& programState() {
    static ProgramState state;
    return state;
}

void setCadStart(std::function<void()> start) {
    cadStart() = std::move(start);
}

void INITGLOBALS() {
    ProgramState& state = programState();
    state.programFolder = fennick::programFolder();
    state.sysFolder = fennick::siblingFolder(state.programFolder, QStringLiteral("SYS"));
    state.prgFolder = fennick::siblingFolder(state.programFolder, QStringLiteral("PRG"));
    state.gfkFolder = fennick::siblingFolder(state.programFolder, QStringLiteral("GFK"));

    fennick::SetGlobal(QStringLiteral("CGFKPATH"), state.gfkFolder);
    fennick::SetGlobal(QStringLiteral("CDBKPATH"), state.programFolder);
    fennick::SetGlobal(QStringLiteral("CDGMPATH"),
                       fennick::siblingFolder(state.programFolder, QStringLiteral("DGM")));

    state.ini = utility::IniFileSpec(state.programFolder + settings::kIniFile);
    fennick::SetGlobal(QStringLiteral("OINI"), QVariant::fromValue(state.ini));

    state.computerName = QSysInfo::machineHostName();
    // The log lies in the program folder, whatever folder is current.
    if (settings::kLogging.value(state.ini) == 1) {
        state.log = std::make_unique<utility::LogFile>(
            state.programFolder + state.computerName + QStringLiteral(".LOG"), true);
    }
    state.cadWindow = 0;
    state.windowsFolder.clear();
    state.windowsSystemFolder.clear();
    // The drive a Windows program started from held the user's own folders;
    // here the home folder does.
    state.startDrive = QDir::homePath();
    // The trailing separator lets startDrive be joined with names like every other folder in
    // ProgramState.
    if (!state.startDrive.endsWith(QLatin1Char('/'))) {
        state.startDrive += QLatin1Char('/');
    }
    state.startFolder = win::currentFolder();

    const QString counterTable = state.programFolder + QStringLiteral("AUTOINC.DBF");
    // The index path is resolved without regard to case, so an index spelled in other capitals is
    // found and reused; it is created only when none exists.
    const QString counterIndex = QString::fromStdString(
        resolvePath((state.programFolder + QStringLiteral("AUTOINC.NTX")).toStdString()).string());
    state.counters = std::make_unique<dbAutoInc>(counterTable, true, false, QStringLiteral("DBFNTX"));
    if (!findExistingPath(counterIndex.toStdString())) {
        state.counters->CreateIndex(counterIndex, QStringLiteral("UPPER(SEARCHKEY)"));
    }
    state.counters->ClearIndex();
    state.counters->SetIndex(counterIndex);
    fennick::SetGlobalObject(QStringLiteral("DBZAEHLER"), state.counters.get());

    // OLEERROR passes what it does not handle itself to the handler in force now.
    fennick::SetGlobal(QStringLiteral("BSTDERROR"), QVariant::fromValue(base::errorHandlerInForce()));
    state.programErrorHandler = [](const ipc::AutomationError& error) {
        return OLEERROR(error);
    };

    if (cadStart()) {
        cadStart()();
    }

    fennick::SetGlobal(QStringLiteral("GOBRUSHFOCUS"), QBrush(QColor(255, 255, 225)));
    fennick::SetGlobal(QStringLiteral("GOBRUSHNOTFOCUS"), QBrush(Qt::white));
    fennick::SetGlobal(QStringLiteral("GLEDITSELECTALL"), true);
    publishEditFont();
}

// Close runs only while counters exist. Assigning a fresh ProgramState then destroys the log and
// counter objects, so a second call finds nothing to close.
void releaseProgramState() {
    ProgramState& state = programState();
    if (state.counters) {
        state.counters->Close();
    }
    state = ProgramState();
}

} // namespace tessarin::base
