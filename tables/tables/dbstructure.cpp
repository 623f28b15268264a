/*
 * Reads the data dictionary from the program folder. DATABASE.DBF lists tables by number and name.
 * STRUCTURE.DBF holds the field rows of each table number, and INDEX.DBF holds its order rows.
 * DBSTRUCTURE is itself the server on DATABASE and owns the servers on the other two, which are
 * tied to it by relations on the number key. Each lookup first positions on the table's name
 * through the NAME order. It then reads the matching number's rows in the child table and finally
 * switches back to the NR order.
 */
#include "tables/dbstructure.h"

#include "fennick/program_folder.h"
#include "gui/message_service.h"
#include "tables/table_folder.h"
#include "tables/text_rules.h"

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::MyServer;
using tessarin::harrowin::ServerKeyBlock;

namespace tessarin::tables {

using namespace tessarin::tables;

namespace {

// All three dictionary tables and their CDX files use this driver.
const QString kDriver = QStringLiteral("DBFCDX");

// One order to build: its tag name and key expression, both as Latin-1 text.
struct OrderSpec {
    const char* tag;
    const char* key;
};

// Builds the structural index of a dictionary table when its file is missing.
// An existing file is left as it is, even when it lacks an order.
void createMissingIndex(const QString& base, std::initializer_list<OrderSpec> orders) {
    const QString folder = tessarin::fennick::programFolder();
    if (fileExists(folder + base + QStringLiteral(".CDX"))) {
        return;
    }
    // Opened and closed as its own server, so the orders exist before the dictionary servers open
    // the table. All orders go into the bag named after the table.
    dbGeneralDBServer table(folder + base, false, false, kDriver);
    if (!table.Used()) {
        return;
    }
    for (const OrderSpec& order : orders) {
        table.CreateOrder(QString::fromLatin1(order.tag), base, QString::fromLatin1(order.key));
    }
    table.Close();
}

// Formats a row's NR field the same way for DATABASE, STRUCTURE and INDEX rows. Equal strings
// therefore mean the same table number, and this text is the seek key for the child tables.
QString numberKey(const dbGeneralDBServer& server) {
    return numberText(server.FieldGet(QStringLiteral("NR")), 4);
}

} // namespace

// If any of the three files is missing, the constructor warns and returns with nothing open and
// both child pointers null. The lookups below check for that.
DBSTRUCTURE::DBSTRUCTURE() {
    const QString folder = tessarin::fennick::programFolder();
    if (!fileExists(folder + QStringLiteral("DATABASE.DBF")) ||
        !fileExists(folder + QStringLiteral("STRUCTURE.DBF")) ||
        !fileExists(folder + QStringLiteral("INDEX.DBF"))) {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Dateninkonsistenz"),
            QStringLiteral("Ich konnte die Datenbanken nicht initialisieren!\r\n"
                           "Bitte installieren Sie das Programm neu!"));
        return;
    }

    createMissingIndex(QStringLiteral("DATABASE"), {{"NR", "STR(NR)"}, {"NAME", "UPPER(NAME)"}});
    Init(folder + QStringLiteral("DATABASE"), true, false, kDriver);
    SetOrder(QStringLiteral("NR"));

    createMissingIndex(QStringLiteral("STRUCTURE"), {{"NR", "STR(NR)+UPPER(NAME)"}});
    structure_ = std::make_unique<MyServer>(folder + QStringLiteral("STRUCTURE"), true, false, kDriver);
    structure_->SetOrder(QStringLiteral("NR"));

    createMissingIndex(QStringLiteral("INDEX"), {{"NR", "STR(NR)"}});
    index_ = std::make_unique<MyServer>(folder + QStringLiteral("INDEX"), true, false, kDriver);
    index_->SetOrder(QStringLiteral("NR"));

    // Relations are set only when DATABASE opened. The key block takes the number key of
    // DATABASE's current row, so the child tables follow its position.
    if (Used()) {
        const ServerKeyBlock key = [](dbGeneralDBServer& reader) {
            return QVariant(numberKey(reader));
        };
        SetRelation(structure_.get(), key, QStringLiteral("NR"));
        SetRelation(index_.get(), key, QStringLiteral("NR"));
    }
}

// Everything is closed through CLOSE so that the relations are cleared before the child servers
// go.
DBSTRUCTURE::~DBSTRUCTURE() {
    CLOSE();
}

bool DBSTRUCTURE::findTable(const QString& tableName) {
    if (!Used()) {
        return false;
    }
    // Leaves the NAME order selected. Every caller sets NR again before it returns.
    SetOrder(QStringLiteral("NAME"));
    // The key search matches by the beginning of a key; only the row of
    // exactly this name counts, so "VKRX" never finds "VKRX2" or "DODIRID".
    const QString wanted = upperName(trimRight(tableName));
    bool found = false;
    if (!wanted.isEmpty() && Seek(wanted)) {
        while (!Eof()) {
            const QString stored = upperName(FieldGetTrim(QStringLiteral("NAME")).toString());
            // Names are sorted, so once a row no longer begins with the wanted name, no exact
            // match can follow. For example, searching "VKRX" over "VKRX2", "VKRX3", "VKZ" stops
            // at "VKZ" and returns false.
            if (!stored.startsWith(wanted)) {
                break;
            }
            if (stored == wanted) {
                found = true;
                break;
            }
            Skip();
        }
    }
    return found;
}

QString DBSTRUCTURE::currentNumberKey() const {
    return numberKey(*this);
}

// Returns an empty list when the table is unknown. Otherwise it returns every STRUCTURE row with
// the found table's number, in the NR order of that table. Names are right-trimmed and the type is
// fully trimmed.
FieldList DBSTRUCTURE::GETSTRUCTURE(const QString& tableName) {
    FieldList fields;
    if (findTable(tableName) && structure_ && structure_->Used()) {
        const QString key = currentNumberKey();
        structure_->Seek(key);
        while (!structure_->Eof() && numberKey(*structure_) == key) {
            fields.append({trimRight(structure_->FieldGet(QStringLiteral("NAME")).toString()),
                           structure_->FieldGetTrim(QStringLiteral("TYPE")).toString().trimmed(),
                           structure_->FieldGet(QStringLiteral("LENGTH")).toInt(),
                           structure_->FieldGet(QStringLiteral("DECS")).toInt()});
            structure_->Skip();
        }
    }
    // Restores the NR order whether or not the table was found.
    SetOrder(QStringLiteral("NR"));
    return fields;
}

// Works like GETSTRUCTURE, but collects the file, order name and key expression of each INDEX row
// with the table's number.
IndexList DBSTRUCTURE::GETINDEX(const QString& tableName) {
    IndexList orders;
    if (findTable(tableName) && index_ && index_->Used()) {
        const QString key = currentNumberKey();
        index_->Seek(key);
        while (!index_->Eof() && numberKey(*index_) == key) {
            orders.append({index_->FieldGetTrim(QStringLiteral("FILENAME")).toString(),
                           index_->FieldGetTrim(QStringLiteral("INDEXNAME")).toString(),
                           index_->FieldGetTrim(QStringLiteral("INDEXKEY")).toString()});
            index_->Skip();
        }
    }
    SetOrder(QStringLiteral("NR"));
    return orders;
}

QString DBSTRUCTURE::GETDEFAULTVALUE(const QString& tableName, const QString& fieldName) {
    QString result;
    if (findTable(tableName) && structure_ && structure_->Used()) {
        const QString key = currentNumberKey();
        // Both sides go through comparableName, so the comparison below uses the same normalised
        // form as the seek.
        const QString field = comparableName(fieldName);
        // The key search would also stop on a longer name that begins with
        // this one; only the row of exactly this field counts.
        if (!field.isEmpty() && structure_->Seek(key + field)) {
            while (!structure_->Eof() && numberKey(*structure_) == key) {
                const QString stored =
                    comparableName(structure_->FieldGet(QStringLiteral("NAME")).toString());
                // An exact match is checked before the prefix test, so a field matching in full
                // returns its right-trimmed DEFAULT. If no row matches, the result stays empty.
                if (stored == field) {
                    result = trimRight(structure_->FieldGet(QStringLiteral("DEFAULT")).toString());
                    break;
                }
                if (!stored.startsWith(field)) {
                    break;
                }
                structure_->Skip();
            }
        }
    }
    SetOrder(QStringLiteral("NR"));
    return result;
}

// Relations are cleared first, then the child servers are closed, then this one. Children that
// were never created are skipped.
void DBSTRUCTURE::CLOSE() {
    ClearRelation();
    if (index_) {
        index_->Close();
    }
    if (structure_) {
        structure_->Close();
    }
    Close();
}

} // namespace tessarin::tables
