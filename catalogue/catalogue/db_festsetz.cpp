/*
 * Opens a catalogue table of object settings in the program folder. Init first makes sure the
 * standard table DODIRID exists; if it does not, the table is copied from the master VKRX and a
 * "Standard" profile record points to it. Init then brings the named table's structure into line
 * with VKRX and opens the table in CODE_NR order. It fills line weights from colours when the
 * structure changed, and when the index had to be created it removes duplicate codes before
 * reopening. Delete and Append pass the server's own operations to the record-recycling helpers.
 */
#include "catalogue/db_festsetz.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_log.h"
#include "catalogue/colour_number.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/get_current_profile.h"
#include "catalogue/id_counter.h"
#include "catalogue/profile_name.h"
#include "catalogue/record_recycling.h"
#include "gui/message_service.h"
#include "harrowin/db_auto_inc.h"
#include "tables/status_bar_text.h"

#include <array>

using tessarin::harrowin::dbAutoInc;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;

namespace tessarin::catalogue {

using namespace tessarin::catalogue;

namespace {

const QString driverCdx = QStringLiteral("DBFCDX");
const QString standardTable = QStringLiteral("DODIRID");
const QString masterTable = QStringLiteral("VKRX");

// The class shows no box of its own: its creators learn of the failure from
// a server without an open table, the developer from the log.
void reportStandardFailure(const QString& reason) {
    qCWarning(catalogueLog).noquote()
        << reason << QStringLiteral("Die Standard-Objektdatenbank wurde nicht erzeugt.");
}

// Marks no record of a fresh copy as changed by the user.
bool clearUserMarks(const QString& file) {
    dbGeneralDBServer copy(file, false, false, driverCdx);
    if (!copy.Used()) {
        return false;
    }
    bool ok = true;
    if (copy.FieldPos(QStringLiteral("USERMOD")) > 0) {
        copy.GoTop();
        while (ok && !copy.Eof()) {
            ok = copy.FieldPut("USERMOD", false) && copy.Skip();
        }
    }
    return copy.Close() && ok;
}

} // namespace

dbFestsetz::dbFestsetz(const QString& tableName, bool shared, bool readOnly, QObject* parent) {
    setParent(parent);
    // The identifying field is set before Init, so it is in place before any record is read or
    // written.
    SetIdentifyingFields({recycledKeyField});
    Init(tableName, shared, readOnly);
}

dbFestsetz& dbFestsetz::Init(const QString& tableName, bool shared, bool readOnly) {
    CHKSTDDBF();
    // A blank or all-blank name falls back to GetCurrentProfile().
    const QString name = tableName.trimmed().isEmpty() ? GetCurrentProfile() : tableName.trimmed();
    bool updated = false;
    // The flag it sets decides whether SetDefaults runs after the table is opened.
    CHKSTRUCFROMDIC(name, QString(), masterTable, &updated);
    // On failure the object is left with no open table, which is how its creators learn of it.
    if (!openTable(name, shared, readOnly)) {
        return *this;
    }
    if (updated) {
        SetDefaults();
    }
    // CHECKINDEX is true only when it has just created the index. ChkForDoubles opens the file
    // through its own server, so this one closes first and reopens afterwards.
    if (CHECKINDEX(name)) {
        Close();
        ChkForDoubles(name);
        openTable(name, shared, readOnly);
    }
    return *this;
}

bool dbFestsetz::openTable(const QString& tableName, bool shared, bool readOnly) {
    if (!MyServer::Init(programFile(tableName + QStringLiteral(".DBF")), shared, readOnly, driverCdx)) {
        return false;
    }
    // The creators seek by code at once.
    SetOrder(QStringLiteral("CODE_NR"));
    GoTop();
    return true;
}

bool dbFestsetz::CHECKINDEX(const QString& tableName) {
    if (!Used()) {
        return false;
    }
    const QString indexFile = programFile(tableName + QStringLiteral(".CDX"));
    bool created = false;
    // The .CDX is looked for without regard to case. When it is missing, both orders go into one
    // compound file, ALT_CODE only when the table has that field, and ClearIndex runs before
    // SetIndex opens the file again.
    if (!programFileExists(tableName + QStringLiteral(".CDX"))) {
        created = CreateOrder(QStringLiteral("CODE_NR"), indexFile, QStringLiteral("upper(code_nr)"));
        if (FieldPos(QStringLiteral("ALT_CODE")) > 0) {
            CreateOrder(QStringLiteral("ALT_CODE"), indexFile, QStringLiteral("upper(alt_code)"));
        }
        ClearIndex();
    }
    if (SetIndex(indexFile)) {
        SetOrder(QStringLiteral("CODE_NR"));
    }
    // Only the creation of CODE_NR decides the result; the ALT_CODE result is ignored.
    return created;
}

dbFestsetz& dbFestsetz::CHKSTDDBF() {
    // Returns at once when DODIRID.DBF exists, whatever the profile table holds.
    if (programFileExists(standardTable + QStringLiteral(".DBF"))) {
        return *this;
    }
    tessarin::tables::showStatusBarText(QStringLiteral("Ich erzeuge Standard-Objektdatenbank..."));
    // The table comes first: a profile record never points at a missing file.
    if (!makeStandardTable()) {
        return *this;
    }
    dbObjProf profiles;
    if (!profiles.Used()) {
        return *this;
    }
    bool appended = false;
    bool written = true;
    // An existing "Standard" record is updated in place; a new one gets NR from the ObjProf
    // counter, or 0 when there is no counter.
    if (!locateProfile(profiles, QStringLiteral("Standard"))) {
        dbAutoInc* counter = idCounter();
        appended = profiles.Append();
        written = appended &&
                  profiles.FieldPut(
                      "NR", static_cast<double>(counter ? counter->NewID(QStringLiteral("ObjProf")) : 0));
    }
    written = written && profiles.FieldPut("NAME", QStringLiteral("Standard")) &&
              profiles.FieldPut("DATEI", standardTable) &&
              profiles.FieldPut("INFO", QStringLiteral("Der vorgabemäßige Profilname")) &&
              profiles.SaveRecord();
    // After any failed write the buffer is refreshed, a record appended just now is deleted, and a
    // box reports the profile table's last error.
    if (!written) {
        // No profile record stays behind without its table name.
        profiles.Refresh();
        if (appended) {
            profiles.Delete();
        }
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Objektdatenbank"),
            QStringLiteral("Das Standardprofil konnte nicht in die Profiltabelle eingetragen werden:\r\n") +
                profiles.lastError());
        profiles.Close();
        return *this;
    }
    tessarin::tables::showStatusBarText(QStringLiteral("Standard-Objektdatenbank fertig!"));
    profiles.Close();
    return *this;
}

// The copy is made and finished under a temporary name and only then given
// the standard table's name, so that "DODIRID.DBF" never exists half made
// (a program started beside this one waits for nothing and takes either no
// table or a whole one).
bool dbFestsetz::makeStandardTable() {
    // The staged files are "_DODIRID.DBF" and, with memos, "_DODIRID.FPT".
    const QString stagedTable = QStringLiteral("_") + standardTable;
    const auto eraseStaged = [&stagedTable] {
        eraseProgramFile(stagedTable + QStringLiteral(".DBF"));
        eraseProgramFile(stagedTable + QStringLiteral(".FPT"));
    };
    if (!programFileExists(masterTable + QStringLiteral(".DBF"))) {
        reportStandardFailure(QStringLiteral("Die Stammdatenbank VKRX.DBF ist nicht vorhanden!"));
        return false;
    }
    // Leftover staged files are erased first, so the copies start with nothing left over.
    eraseStaged();
    bool ok = copyProgramFile(masterTable + QStringLiteral(".DBF"), stagedTable + QStringLiteral(".DBF"));
    // A catalogue with memo fields needs its memo file beside it.
    const bool memo = programFileExists(masterTable + QStringLiteral(".FPT"));
    if (ok && memo) {
        ok = copyProgramFile(masterTable + QStringLiteral(".FPT"), stagedTable + QStringLiteral(".FPT"));
    }
    // USERMOD is cleared in the staged copy only; VKRX is not touched.
    ok = ok && clearUserMarks(programFile(stagedTable + QStringLiteral(".DBF")));
    if (ok) {
        // An index or memo file left from an earlier table would not fit.
        eraseProgramFile(standardTable + QStringLiteral(".CDX"));
        eraseProgramFile(standardTable + QStringLiteral(".FPT"));
        if (memo) {
            ok =
                moveProgramFile(stagedTable + QStringLiteral(".FPT"), standardTable + QStringLiteral(".FPT"));
        }
        // A failed rename still counts as success when DODIRID.DBF exists by then.
        ok = ok &&
             (moveProgramFile(stagedTable + QStringLiteral(".DBF"), standardTable + QStringLiteral(".DBF")) ||
              programFileExists(standardTable + QStringLiteral(".DBF")));
    }
    // The staged files are erased on every path; after successful moves nothing is left to erase.
    eraseStaged();
    if (!ok) {
        reportStandardFailure(QStringLiteral("Ich kann VKRX.DBF nicht nach DODIRID.DBF kopieren!"));
    }
    return ok;
}

bool dbFestsetz::Delete() {
    return blankAndDelete(*this, [this] { return MyServer::Delete(); });
}

bool dbFestsetz::Append() {
    return recycleOrAppend(*this, [this] { return MyServer::Append(); });
}

int dbFestsetz::lineWeightForColour(int colour) {
    // Colours 1 to 9 index this table, so colour 7 gives weights[6] = 25 and colour 8 gives 100;
    // any other colour gives 0, and no weight is written for it.
    static constexpr std::array<int, 9> weights{18, 25, 35, 50, 70, 25, 25, 100, 140};
    return colour >= 1 && colour <= 9 ? weights[colour - 1] : 0;
}

dbFestsetz& dbFestsetz::SetDefaults() {
    if (!Used()) {
        return *this;
    }
    static const std::array<std::pair<const char*, const char*>, 3> pairs{
        {{"L_S_FAR", "L_S_LSTARK"}, {"L_G_FAR", "L_G_LSTARK"}, {"L_N_FAR", "L_N_LSTARK"}}};
    // Notification is suspended around the walk over all records and resumed after it.
    SuspendNotification();
    GoTop();
    while (!Eof()) {
        bool changed = false;
        for (const auto& [colourField, weightField] : pairs) {
            // For example, L_S_FAR "  8" reads as 8, which gives 100 for L_S_LSTARK, provided that
            // field exists.
            const int weight = lineWeightForColour(colourNumber(FieldGet(colourField)));
            if (weight > 0 && FieldPos(QString::fromLatin1(weightField)) > 0) {
                // FieldPut is evaluated before `changed`, so every pair is written even after an
                // earlier one succeeded.
                changed = FieldPut(weightField, weight) || changed;
            }
        }
        // Each record is saved once, after all three of its pairs.
        if (changed && !SaveRecord()) {
            // The record keeps its old weights; the next start tries again.
            Refresh();
        }
        // A failed Skip ends the walk, so the loop cannot stick on one record.
        if (!Skip()) {
            break;
        }
    }
    ResetNotification();
    return *this;
}

// Walks the table in CODE_NR order and deletes each record whose CODE_NR text equals that of the
// record before it; Pack then removes the deleted records.
void dbFestsetz::ChkForDoubles(const QString& tableName) {
    dbGeneralDBServer table(programFile(tableName + QStringLiteral(".DBF")), false, false, driverCdx);
    if (!table.Used()) {
        return;
    }
    table.SetOrder(QStringLiteral("CODE_NR"));
    table.GoTop();
    while (!table.Eof()) {
        const QString code = table.FieldGet("CODE_NR").toString();
        // The walk stops when Skip fails or reaches the end, so the last record is never compared
        // with anything beyond it.
        if (!table.Skip() || table.Eof()) {
            break;
        }
        if (table.FieldGet("CODE_NR").toString() == code) {
            table.Delete();
        }
    }
    table.Pack();
    table.Close();
}

} // namespace tessarin::catalogue
