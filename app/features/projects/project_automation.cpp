/*
 * Answers scripted requests against the balance tables of the project folder, logging each request
 * and replying with "1" or "0" as text. Opening or creating a table makes it the single current
 * table in table_ and closes the one it replaces; writing, moving and reading act on that current
 * table. A catalogue opened when a table is created supplies weights a write does not pass, and
 * closing drops both. The object-list and balance requests replace this object's one object
 * explorer and balance window.
 */
#include "projects/project_automation.h"

#include "balance_tables/balance_record_writer.h"
#include "balance_tables/balance_table_file.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/fl_server.h"
#include "base/common_helpers.h"
#include "catalogue/db_festsetz.h"
#include "gui/message_service.h"
#include "projects/shared/balance_windows.h"
#include "win/upper_name.h"

using tessarin::balance_tables::CREATEOBJEKTDB;

namespace tessarin::projects {

namespace {

// Common prefix for every log line, so scripted requests can be told apart.
const QString kRequest = QStringLiteral("ActiveX-Anfrage: ");
const QString kYes = QStringLiteral("1");
const QString kNo = QStringLiteral("0");

// Scripted callers get text, not booleans.
QString answer(bool ok) {
    return ok ? kYes : kNo;
}

void warn(const QString& caption, const QString& text) {
    gui::MessageService::instance().warning(caption, text);
}

} // namespace

// Parented to the project window, so the window's deletion also deletes this object.
ProjectAutomation::ProjectAutomation(QWidget* projectWindow)
    : QObject(projectWindow), window_(projectWindow) {
    setObjectName(ObjectName);
}

ProjectAutomation::~ProjectAutomation() {
    // QPointer yields null when the explorer is already gone, and deleting null does nothing.
    delete objectExplorer_.data();
}

QString ProjectAutomation::windowText(const char* property) const {
    // Empty when the project window is gone.
    return window_ != nullptr ? window_->property(property).toString() : QString();
}

QString ProjectAutomation::TESTSTRING() const {
    return QStringLiteral("Ich bin das Projekt ") + (window_ != nullptr ? window_->windowTitle() : QString());
}

QString ProjectAutomation::folder() const {
    return balance_tables::balanceFolder(S_PFAD());
}

// The previous table is closed before ownership moves; passing nullptr just closes and drops it.
void ProjectAutomation::replaceTable(std::unique_ptr<balance_tables::FLSERVER> table) {
    if (table_ != nullptr) {
        table_->Close();
    }
    table_ = std::move(table);
}

QString ProjectAutomation::CREATEDB(const QString& name, const QString& decimals, const QString& kind) {
    base::LOGGING(kRequest + QStringLiteral("CreateDB ") + name + QLatin1Char(' ') + kind);
    // The balance window may show the table that is about to be replaced.
    if (kind.trimmed().compare(QLatin1String("FL"), Qt::CaseInsensitive) == 0) {
        delete balanceWindow_.data();
    }
    const std::optional<balance_tables::BalanceTableFile> file =
        balance_tables::balanceTableFile(folder(), name, kind);
    // Answers "0" when creation fails or no table file is derived for this name and kind; the
    // current table is kept then.
    if (!CREATEOBJEKTDB(name, decimals, kind, folder()) || !file) {
        base::LOGGING(kRequest + QStringLiteral("CreateDB ") + name + QStringLiteral(" fehlgeschlagen"));
        return kNo;
    }
    auto table = std::make_unique<balance_tables::FLSERVER>(file->tablePath());
    if (!table->Used()) {
        base::LOGGING(kRequest + QStringLiteral("CreateDB ") + name + QStringLiteral(" nicht geöffnet"));
        // Created but not opened: the previous table is closed and none is current.
        replaceTable(nullptr);
        return kNo;
    }
    replaceTable(std::move(table));
    // Created once and then kept until CLOSEDB.
    if (catalogue_ == nullptr) {
        catalogue_ = std::make_unique<catalogue::dbFestsetz>();
    }
    return kYes;
}

double ProjectAutomation::weight(const QVariant& passed, const QString& field, const QString& code) {
    // A passed weight wins; without one, 0 means no open catalogue and -1 means the code was not
    // found.
    if (passed.isValid()) {
        return passed.toDouble();
    }
    if (catalogue_ == nullptr || !catalogue_->Used()) {
        return 0;
    }
    const QString key = tessarin::win::upperName(code.trimmed());
    // Seek must land on a record whose trimmed, upper-named CODE_NR equals the key; otherwise the
    // code counts as not found.
    const bool found = catalogue_->Seek(key) &&
                       tessarin::win::upperName(catalogue_->FieldGetTrim("CODE_NR").toString()) == key;
    return found ? catalogue_->FieldGet(field).toDouble() : -1;
}

QString ProjectAutomation::WRITEDB(const QString& code, const QString& name, const QVariant& size,
                                   const QString& objectId, const QVariant& weight1, const QVariant& weight2,
                                   const QVariant& weight3) {
    base::LOGGING(kRequest + QStringLiteral("WriteDB ") + code + QLatin1Char(' ') + name + QLatin1Char(' ') +
                  objectId);
    if (table_ == nullptr) {
        // Without a current table, a box is shown and nothing is written.
        warn(QStringLiteral("Write"), QStringLiteral("Datenbank nicht geöffnet!"));
        return kNo;
    }
    balance_tables::BalanceRecord record;
    record.code = code;
    record.name = name;
    record.size = size.toDouble();
    record.objectId = objectId;
    record.weights = std::array<double, 3>{weight(weight1, QStringLiteral("WERT1"), code),
                                           weight(weight2, QStringLiteral("WERT2"), code),
                                           weight(weight3, QStringLiteral("WERT3"), code)};
    if (!balance_tables::writeBalanceRecord(*table_, record)) {
        base::LOGGING(kRequest + QStringLiteral("WriteDB ") + objectId + QStringLiteral(" fehlgeschlagen"));
        return kNo;
    }
    return kYes;
}

QString ProjectAutomation::GOTOPDB() {
    base::LOGGING(kRequest + QStringLiteral("GoTopDB"));
    // Also "0" when there is no current table.
    return answer(table_ != nullptr && table_->GoTop());
}

void ProjectAutomation::SKIPDB() {
    base::LOGGING(kRequest + QStringLiteral("SkipDB "));
    if (table_ != nullptr) {
        table_->Skip();
    }
}

QVariant ProjectAutomation::NEXTCODEDB() {
    base::LOGGING(kRequest + QStringLiteral("NextCodeDB"));
    if (table_ == nullptr) {
        return {};
    }
    const QString start = table_->FieldGet("CODE_NR").toString();
    // Skips every record sharing the current untrimmed CODE_NR. For records A, A, B read from the
    // first A, the table ends on B and "B" is returned; at the end of the table "" is returned.
    while (!table_->Eof() && table_->FieldGet("CODE_NR").toString() == start) {
        table_->Skip();
    }
    return table_->Eof() ? QString() : table_->FieldGet("CODE_NR").toString().trimmed();
}

QVariant ProjectAutomation::FIELDGETDB(const QString& field) {
    // A FieldPos of 0 or less marks an unknown field, which gives an invalid QVariant.
    if (table_ == nullptr || table_->FieldPos(field) <= 0) {
        return {};
    }
    const QVariant value = table_->FieldGet(field);
    // Strings are trimmed; other types pass through as they are.
    return value.typeId() == QMetaType::QString ? QVariant(value.toString().trimmed()) : value;
}

QString ProjectAutomation::CLOSEDB() {
    base::LOGGING(kRequest + QStringLiteral("CloseDB "));
    // The answer tells whether a table was open before the call.
    const bool closed = table_ != nullptr;
    replaceTable(nullptr);
    if (catalogue_ != nullptr) {
        catalogue_->Close();
        catalogue_.reset();
    }
    return answer(closed);
}

QString ProjectAutomation::OPENDB(const QString& name, const QString& kind) {
    base::LOGGING(kRequest + QStringLiteral("OpenDB ") + name + QLatin1Char(' ') + kind);
    const std::optional<balance_tables::BalanceTableFile> file =
        balance_tables::balanceTableFile(folder(), name, kind);
    if (!file) {
        balance_tables::warnRefusedBalanceTable(name, kind);
        return kNo;
    }
    // A missing file gets a warning and leaves the current table in place.
    if (!file->exists()) {
        warn(QStringLiteral("Achtung"),
             QStringLiteral("Datei ") + kind + QLatin1Char('_') + name + QStringLiteral(" nicht gefunden!"));
        return kNo;
    }
    auto table = std::make_unique<balance_tables::FLSERVER>(file->tablePath());
    if (!table->Used()) {
        // A file that exists but does not open answers "0" without a box, keeping the current
        // table.
        return kNo;
    }
    // Positioned on the first record before it becomes current.
    table->GoTop();
    replaceTable(std::move(table));
    return kYes;
}

bool ProjectAutomation::balanceExists(const QString& name, const QString& caption,
                                      const QString& emptyText) const {
    if (name.trimmed().isEmpty()) {
        gui::MessageService::instance().information(caption, emptyText);
        return false;
    }
    // Kinds are tried in this order; the first existing file ends the search with true. A refused
    // name warns and stops, and no existing file gives false without a box.
    for (const char* kind : {"FL", "LI", "ME"}) {
        const auto file = balance_tables::balanceTableFile(folder(), name, QString::fromLatin1(kind));
        if (!file) {
            balance_tables::warnRefusedBalanceTable(name, QString::fromLatin1(kind));
            return false;
        }
        if (file->exists()) {
            return true;
        }
    }
    return false;
}

void ProjectAutomation::SHOWOBJLIST(const QString& name) {
    base::LOGGING(kRequest + QStringLiteral("ShowObjList ") + name);
    if (!balanceExists(name, QStringLiteral("Objektliste"),
                       QStringLiteral("Kein Dateiname für Objektliste angegeben!"))) {
        return;
    }
    // The old explorer goes before its replacement is made.
    delete objectExplorer_.data();
    objectExplorer_ = makeObjectExplorer(window_, folder(), name.trimmed());
}

QString ProjectAutomation::SHOWFLBIL(const QString& name) {
    base::LOGGING(kRequest + QStringLiteral("ShowFlBil ") + name);
    if (!balanceExists(name, QStringLiteral("Bilanz"),
                       QStringLiteral("Kein Dateiname für Bilanz angegeben!"))) {
        return kNo;
    }
    delete balanceWindow_.data();
    // The balance window is given the area table's name; it shows whichever
    // of the area, line and quantity tables of that name exist.
    const auto areaTable = balance_tables::balanceTableFile(folder(), name, QStringLiteral("FL"));
    // balanceExists only returns true after balanceTableFile gave a file for "FL" and this name,
    // so areaTable is set here.
    balanceWindow_ = makeBalanceWindow(window_, areaTable->tablePath());
    // "0" when the factory returned no window.
    return balanceWindow_ == nullptr ? kNo : kYes;
}

} // namespace tessarin::projects
