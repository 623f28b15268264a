/*
 * Builds and fills attribute tables in the attribute folder of the open project. NEWFILE sets the
 * target file and empties the field list, each NEWFIELD adds one definition, CREATE turns them
 * into a blank table and opens it, and OPEN takes an existing table. APPEND and any other word,
 * read as a field name, write into the opened table. The file, the definitions and the open table
 * are held in state_, taken from attributeTableState(), so the order NEWFILE, NEWFIELD, CREATE
 * matters, and a later OPEN or CREATE ends the table in use. System tables, balance tables and
 * files without a valid dBase header are refused, and every refusal is logged and answers false.
 */
#include "dde/sachdaten_topic.h"

#include "base/common_helpers.h"
#include "catalogue/get_current_profile.h"
#include "core/case_insensitive_path.h"
#include "dde/attribute_field.h"
#include "dde/attribute_table_state.h"
#include "tables/text_rules.h"
#include "utility/log_file.h"
#include "win/file_operations.h"
#include "xbase/dbf_header.h"

#include <QFileInfo>

#include <fstream>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;

namespace tessarin::dde {

namespace {

const QString kTableExtension = QStringLiteral("DBF");
// The files that belong to a table beside its ".DBF": memo and index.
const QStringList kCompanionExtensions = {QStringLiteral(".DBT"), QStringLiteral(".FPT"),
                                          QStringLiteral(".NTX"), QStringLiteral(".CDX")};

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

// completeBaseName drops only the last suffix, e.g. "C:/p/a.b.DBF" becomes "C:/p/a.b".
QString withoutExtension(const QString& file) {
    const QFileInfo info(file);
    return info.path() + u'/' + info.completeBaseName();
}

// Names with these prefixes belong to the balance tables of the FLAECHEN topic.
bool isBalanceTable(const QString& baseName) {
    return baseName.startsWith(QLatin1String("FL_")) || baseName.startsWith(QLatin1String("LI_")) ||
           baseName.startsWith(QLatin1String("ME_"));
}

// Up to the first 64 KiB and the file's size go to parseDbfHeader. A file that cannot be read
// leaves the header short or sets the size error, and the answer is false.
bool isDbaseTable(const QString& file) {
    std::ifstream in(fsPath(file), std::ios::binary);
    std::string head(65536, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(fsPath(file), error);
    xbase::DbfHeader header;
    return !error && xbase::parseDbfHeader(head, size, header).ok();
}

} // namespace

SachdatenTopic::SachdatenTopic(std::function<QString()> attributeFolder, utility::LogFile& log)
    : attributeFolder_(std::move(attributeFolder)), log_(log), state_(attributeTableState()) {}

// Besides the fixed tables, the current object profile's table is included, upper-cased.
QStringList SachdatenTopic::systemTables() {
    return {QStringLiteral("PROJEKTE"),
            QStringLiteral("ZEICHN"),
            QStringLiteral("OBJPROF"),
            QStringLiteral("VKRX"),
            QStringLiteral("DODIRID"),
            QStringLiteral("DATABASE"),
            QStringLiteral("STRUCTURE"),
            QStringLiteral("INDEX"),
            QStringLiteral("AUTOINC"),
            QStringLiteral("LINTYP"),
            QStringLiteral("LAYGP"),
            QStringLiteral("LAYGPI"),
            QStringLiteral("NUTZZUOR"),
            QStringLiteral("VK_CODE"),
            QStringLiteral("FLBIL"),
            QStringLiteral("FLBILDEF"),
            tables::upperName(catalogue::GetCurrentProfile())};
}

// A file that does not exist yet passes, so it can be created. An existing one passes only if it
// is a regular file, not a link, with a valid dBase header.
bool SachdatenTopic::isAttributeTableFile(const QString& file) {
    const QString baseName = tables::upperName(QFileInfo(file).completeBaseName());
    if (systemTables().contains(baseName) || isBalanceTable(baseName))
        return false;
    // A link could lead anywhere, also to a table the system keeps itself.
    const std::optional<std::filesystem::path> existing = findExistingPath(fsPath(file));
    return !existing ||
           (std::filesystem::is_regular_file(*existing) && !std::filesystem::is_symlink(*existing) &&
            isDbaseTable(QString::fromStdString(existing->string())));
}

// Any word other than these five is taken as a field name of the open table.
bool SachdatenTopic::execute(const DdeCommand& command) {
    const QString& word = command.word;
    if (word == QLatin1String("NEWFILE"))
        return newFile(command.argument);
    if (word == QLatin1String("NEWFIELD"))
        return newField(command.argument);
    if (word == QLatin1String("CREATE"))
        return create();
    if (word == QLatin1String("OPEN"))
        return open(command.argument);
    if (word == QLatin1String("APPEND"))
        return append();
    return writeField(word, command.argument);
}

// For example, "Baeume" becomes folder + "Baeume.DBF", "Baeume.dbf" keeps its suffix, and
// "Baeume.txt" is refused. The folder is put directly before the file name, with no separator
// added.
QString SachdatenTopic::tableFile(const QString& name) const {
    QString file = name.trimmed();
    if (!base::VALIDFILENAME(file) || file == QLatin1String("..")) {
        refuse(QStringLiteral("Sachdaten: Dateiname abgelehnt: ") + name);
        return {};
    }
    const QString suffix = QFileInfo(file).suffix();
    if (suffix.isEmpty()) {
        file += u'.' + kTableExtension;
    } else if (suffix.compare(kTableExtension, Qt::CaseInsensitive) != 0) {
        refuse(QStringLiteral("Sachdaten: nur .DBF-Tabellen, abgelehnt: ") + name);
        return {};
    }
    const QString folder = attributeFolder_();
    if (folder.isEmpty()) {
        refuse(QStringLiteral("Sachdaten: kein Projekt mit Sachdatenordner geöffnet, abgelehnt: ") + name);
        return {};
    }
    return folder + file;
}

bool SachdatenTopic::newFile(const QString& name) {
    // An invalid name leaves newFile empty, so a following CREATE is refused.
    state_.newFile = tableFile(name);
    state_.newFields.clear();
    return !state_.newFile.isEmpty();
}

// For example, "NAME|C|20" and "NAME|C|20|" both give the parts NAME, C and 20. Empty parts inside
// the text are kept.
bool SachdatenTopic::newField(const QString& definition) {
    QString parts = definition;
    if (!parts.endsWith(u'|'))
        parts += u'|';
    QStringList fields = parts.split(u'|');
    fields.removeLast(); // after the closing "|"
    state_.newFields.append(fields);
    return true;
}

bool SachdatenTopic::create() {
    // The definitions are taken and cleared before any check, so even a refused CREATE needs new
    // NEWFIELD commands. newFile stays as it was.
    const QString file = state_.newFile;
    const QList<QStringList> definitions = state_.newFields;
    state_.newFields.clear();
    note(QStringLiteral("create: %1, %2 Felder").arg(file).arg(definitions.size()));
    if (file.isEmpty())
        return refuse(QStringLiteral("Sachdaten: keine gültige Datei für CREATE"));
    const QString baseName = tables::upperName(QFileInfo(file).completeBaseName());
    if (systemTables().contains(baseName))
        return refuse(QStringLiteral("Sachdaten: Systemtabelle wird nicht ersetzt: ") + file);
    if (!isAttributeTableFile(file))
        return refuse(QStringLiteral("Sachdaten: keine Sachdatentabelle, wird nicht ersetzt: ") + file);
    FieldList fields;
    QStringList names;
    for (const QStringList& definition : definitions) {
        const std::optional<FieldDescriptor> field = attributeField(definition);
        // Any field that attributeField rejects, or a name used twice such as two NAME
        // definitions, refuses the whole CREATE.
        if (!field || names.contains(field->name))
            return refuse(QStringLiteral("Sachdaten: ungültige Felddefinition: ") + definition.join(u'|'));
        names << field->name;
        fields << *field;
    }
    if (fields.isEmpty())
        return refuse(QStringLiteral("Sachdaten: keine Felder für ") + file);
    // The attribute table in use ends with a new CREATE, also when it is
    // the one being made again.
    state_.closeTable();
    // open is given only the file name and resolves it again through tableFile in the attribute
    // folder.
    return writeBlank(file, fields) && open(QFileInfo(file).fileName());
}

bool SachdatenTopic::writeBlank(const QString& file, const FieldList& fields) {
    // Made beside and copied over as a whole: an old table that is open
    // elsewhere is refused by the copy and stays as it was. The old table's
    // memo and index files go with it; the new one brings its own memo.
    const QString staged = QFileInfo(file).absolutePath() + QStringLiteral("/~SACHDAT");
    const auto removeStaged = [&staged] {
        win::deleteFile(fsPath(staged + u'.' + kTableExtension));
        for (const QString& extension : kCompanionExtensions)
            win::deleteFile(fsPath(staged + extension));
    };
    // Leftovers of an earlier attempt are removed before CreateTable writes the staged table.
    removeStaged();
    if (!dbGeneralDBServer::CreateTable(staged + u'.' + kTableExtension, fields)) {
        removeStaged();
        return refuse(QStringLiteral("Sachdaten: Tabelle nicht angelegt: ") + file);
    }
    const long copied = win::copyFile(fsPath(staged + u'.' + kTableExtension), fsPath(file), false);
    bool written = copied == win::StatusSuccess;
    const QString target = withoutExtension(file);
    for (const QString& extension : kCompanionExtensions) {
        if (!written)
            break;
        const QString made = staged + extension;
        // A memo or index file that the staging produced is copied beside the target. Otherwise
        // the target's old one is deleted, and only a sharing violation counts as a failure, so an
        // absent file is fine.
        written = QFileInfo::exists(made)
                      ? win::copyFile(fsPath(made), fsPath(target + extension), false) == win::StatusSuccess
                      : win::deleteFile(fsPath(target + extension)) != win::StatusSharingViolation;
    }
    removeStaged();
    // refuse answers false, so the whole expression is false whenever the table was not written.
    return written ||
           refuse(QStringLiteral("Sachdaten: Tabelle ist geöffnet oder nicht schreibbar: ") + file);
}

bool SachdatenTopic::open(const QString& name) {
    note(QStringLiteral("open: ") + name);
    // The table in use is closed first, so a failed OPEN leaves no table open.
    state_.closeTable();
    const QString file = tableFile(name);
    if (file.isEmpty())
        return false;
    if (!isAttributeTableFile(file))
        return refuse(QStringLiteral("Sachdaten: keine Sachdatentabelle, wird nicht geöffnet: ") + file);
    auto table = std::make_unique<MyServer>(file);
    if (!table->Used())
        return refuse(QStringLiteral("Sachdaten: Tabelle nicht geöffnet: ") + file + QStringLiteral(" ") +
                      table->lastError());
    note(QStringLiteral("open: ") + table->FileSpec().absoluteFilePath());
    state_.table = std::move(table);
    return true;
}

bool SachdatenTopic::append() {
    MyServer* table = state_.table.get();
    // Without an open table APPEND does nothing and answers true. Otherwise the chain stops at its
    // first failing step.
    if (!table)
        return true;
    if (!(table->Append() && table->RLock() && table->Commit() && table->Unlock()))
        return refuse(QStringLiteral("Sachdaten: APPEND fehlgeschlagen: ") + table->lastError());
    return true;
}

bool SachdatenTopic::writeField(const QString& field, const QString& text) {
    MyServer* table = state_.table.get();
    // With no open table, or a field the table does not have (FieldPos 0), the word is ignored and
    // answers true.
    const int pos = table ? table->FieldPos(field) : 0;
    if (pos == 0)
        return true;
    // attributeValue converts the text according to the field's structure entry, which sits at pos
    // - 1 because FieldPos counts from one.
    const std::optional<QVariant> value = attributeValue(table->DBStruct().at(pos - 1), text);
    if (!value)
        return refuse(QStringLiteral("Sachdaten: Wert %1 passt nicht in das Feld %2").arg(text, field));
    if (!(table->FieldPut(pos, *value) && table->RLock() && table->Commit() && table->Unlock()))
        return refuse(
            QStringLiteral("Sachdaten: Feld %1 nicht geschrieben: %2").arg(field, table->lastError()));
    return true;
}

// Answers false so that callers can return it directly after logging.
bool SachdatenTopic::refuse(const QString& text) const {
    note(text);
    return false;
}

void SachdatenTopic::note(const QString& text) const {
    log_.Write(text);
}

} // namespace tessarin::dde
