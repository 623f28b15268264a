/*
 * Carries out the SACHDATEN commands against one attribute table, whose state is the shared object
 * attributeTableState() returns and not a member of this topic. NEWFILE and NEWFIELD collect a
 * file name and field definitions, CREATE checks them, writes an empty table and opens it, and
 * OPEN opens an existing one. APPEND and the per-field commands then add and fill rows, and every
 * refusal or failure becomes a log line, never a message box.
 */
#include "dde/sachdaten_topic.h"

#include "catalogue/get_current_profile.h"
#include "dde/attribute_field.h"
#include "dde/attribute_table_state.h"
#include "shell/common_helpers.h"
#include "tables/text_rules.h"
#include "utility/log_file.h"
#include "win/file_operations.h"

#include <QFileInfo>

namespace tessarin::dde {

namespace {

std::filesystem::path fsPath(const QString& path) {
    return std::filesystem::path(path.toStdString());
}

} // namespace

SachdatenTopic::SachdatenTopic(std::function<QString()> attributeFolder, LogFile& log)
    : attributeFolder_(std::move(attributeFolder)), log_(log), state_(attributeTableState()) {}

// The last entry is the current profile's name, read at each call, so a table named like the
// profile is protected too.
QStringList SachdatenTopic::systemTables() {
    return {QStringLiteral("PROJEKTE"),  QStringLiteral("ZEICHN"),  QStringLiteral("OBJPROF"),
            QStringLiteral("VKRX"),      QStringLiteral("DODIRID"), QStringLiteral("DATABASE"),
            QStringLiteral("STRUCTURE"), QStringLiteral("INDEX"),   QStringLiteral("AUTOINC"),
            QStringLiteral("LINTYP"),    QStringLiteral("LAYGP"),   QStringLiteral("LAYGPI"),
            QStringLiteral("NUTZZUOR"),  QStringLiteral("VK_CODE"), tables::upperName(GetCurrentProfile())};
}

// Any word other than the five commands is taken as a field name of the open table: "OBJ_ID|A-1"
// writes "A-1" into OBJ_ID.
void SachdatenTopic::execute(const DdeCommand& command) {
    const QString& word = command.word;
    if (word == QLatin1String("NEWFILE"))
        newFile(command.argument);
    else if (word == QLatin1String("NEWFIELD"))
        newField(command.argument);
    else if (word == QLatin1String("CREATE"))
        create();
    else if (word == QLatin1String("OPEN"))
        open(command.argument);
    else if (word == QLatin1String("APPEND"))
        append();
    else
        writeField(word, command.argument);
}

QString SachdatenTopic::tableFile(const QString& name) const {
    QString file = name.trimmed();
    // Names that VALIDFILENAME refuses, and "..", are turned away so that tables stay inside the
    // attribute folder; the test shows "../x" and "/tmp/x" refused.
    if (!shell::VALIDFILENAME(file) || file == QLatin1String("..")) {
        note(QStringLiteral("Sachdaten: Dateiname abgelehnt: ") + name);
        return {};
    }
    // A name without a suffix gets ".DBF": "Flaechen" becomes the folder plus "Flaechen.DBF",
    // while "flaechen.dbf" keeps its own suffix.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".DBF");
    return attributeFolder_() + file;
}

void SachdatenTopic::newFile(const QString& name) {
    // A refused name leaves newFile empty, which CREATE then rejects; each NEWFILE starts the
    // field list over.
    state_.newFile = tableFile(name);
    state_.newFields.clear();
}

void SachdatenTopic::newField(const QString& definition) {
    QString parts = definition;
    // A closing "|" is added when it is missing, so the split always ends in an empty part to
    // drop: "A|C|5|0" and "A|C|5|0|" both give four parts.
    if (!parts.endsWith(u'|'))
        parts += u'|';
    QStringList fields = parts.split(u'|');
    fields.removeLast(); // after the closing "|"
    state_.newFields.append(fields);
}

void SachdatenTopic::create() {
    // The collected definitions are taken and cleared first, so even a refused CREATE leaves no
    // fields behind for the next table; newFile itself is kept.
    const QString file = state_.newFile;
    const QList<QStringList> definitions = state_.newFields;
    state_.newFields.clear();
    note(QStringLiteral("create: %1, %2 Felder").arg(file).arg(definitions.size()));
    if (file.isEmpty()) {
        note(QStringLiteral("Sachdaten: keine gültige Datei für CREATE"));
        return;
    }
    // System names are compared on the upper-cased base name, so "dodirid.dbf" is refused just
    // like "DODIRID".
    const QString baseName = tables::upperName(QFileInfo(file).completeBaseName());
    if (systemTables().contains(baseName)) {
        note(QStringLiteral("Sachdaten: Systemtabelle wird nicht ersetzt: ") + file);
        return;
    }
    FieldList fields;
    QStringList names;
    for (const QStringList& definition : definitions) {
        const std::optional<FieldDescriptor> field = attributeField(definition);
        // One definition that attributeField rejects, or a field name seen before, ends the whole
        // CREATE before anything is written; the test counts "A" followed by "a" as a repeat.
        if (!field || names.contains(field->name)) {
            note(QStringLiteral("Sachdaten: ungültige Felddefinition: ") + definition.join(u'|'));
            return;
        }
        names << field->name;
        fields << *field;
    }
    if (fields.isEmpty()) {
        note(QStringLiteral("Sachdaten: keine Felder für ") + file);
        return;
    }
    // The attribute table in use ends with a new CREATE, also when it is
    // the one being made again.
    state_.closeTable();
    if (!writeBlank(file, fields))
        return;
    open(QFileInfo(file).fileName());
}

bool SachdatenTopic::writeBlank(const QString& file, const FieldList& fields) {
    // Made beside and copied over as a whole: an old table that is open
    // elsewhere is refused by the copy and stays as it was.
    const QString staged = QFileInfo(file).absolutePath() + QStringLiteral("/~SACHDAT.DBF");
    win::deleteFile(fsPath(staged));
    bool written = dbGeneralDBServer::CreateTable(staged, fields);
    if (written) {
        const long copied = win::copyFile(fsPath(staged), fsPath(file), false);
        written = copied == win::StatusSuccess;
        if (!written)
            note(QStringLiteral("Sachdaten: Tabelle ist geöffnet oder nicht schreibbar: ") + file);
    } else {
        note(QStringLiteral("Sachdaten: Tabelle nicht angelegt: ") + file);
    }
    // The staging file is removed on every path, whether the table was written or not.
    win::deleteFile(fsPath(staged));
    return written;
}

void SachdatenTopic::open(const QString& name) {
    note(QStringLiteral("open: ") + name);
    // The old table is closed before the name is checked, so a refused or failed OPEN leaves no
    // table in use and later APPEND and field commands are ignored.
    state_.closeTable();
    const QString file = tableFile(name);
    if (file.isEmpty())
        return;
    auto table = std::make_unique<MyServer>(file);
    // The table is kept only when Used() reports it open; otherwise the unique_ptr releases it on
    // return.
    if (!table->Used()) {
        note(QStringLiteral("Sachdaten: Tabelle nicht geöffnet: ") + file + QStringLiteral(" ") +
             table->lastError());
        return;
    }
    note(QStringLiteral("open: ") + table->FileSpec().absoluteFilePath());
    state_.table = std::move(table);
}

void SachdatenTopic::append() {
    MyServer* table = state_.table.get();
    if (!table)
        return;
    if (!(table->Append() && table->RLock() && table->Commit() && table->Unlock()))
        note(QStringLiteral("Sachdaten: APPEND fehlgeschlagen: ") + table->lastError());
}

void SachdatenTopic::writeField(const QString& field, const QString& text) {
    MyServer* table = state_.table.get();
    // A pos of 0, from having no table or from FieldPos, drops the command without a log line.
    const int pos = table ? table->FieldPos(field) : 0;
    if (pos == 0)
        return;
    // FieldPos counts from 1 while DBStruct is indexed from 0, hence pos - 1; attributeValue
    // checks the text against that field, so "1234,5" in a numeric field is stored as 1234.5.
    const std::optional<QVariant> value = attributeValue(table->DBStruct().at(pos - 1), text);
    if (!value) {
        note(QStringLiteral("Sachdaten: Wert %1 passt nicht in das Feld %2").arg(text, field));
        return;
    }
    if (!(table->FieldPut(pos, *value) && table->RLock() && table->Commit() && table->Unlock()))
        note(QStringLiteral("Sachdaten: Feld %1 nicht geschrieben: %2").arg(field, table->lastError()));
}

void SachdatenTopic::note(const QString& text) const {
    log_.Write(text);
}

} // namespace tessarin::dde
