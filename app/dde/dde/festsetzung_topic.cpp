/*
 * Serves one topic over the service's catalogue: requests read fields of its current record, look
 * line types up in the line-type table or read a lazily opened code table, and executes move or
 * search the catalogue or the code table and show or hide the explorer. The catalogue is held as a
 * reference to the service's QPointer, so every path checks it first and sees a replaced or
 * deleted catalogue on the next call. Code requests answer from the record the last code search
 * left current.
 */
#include "dde/festsetzung_topic.h"

#include "catalogue/db_festsetz.h"
#include "catalogue/db_lin_typ.h"
#include "dde/explorer_slot.h"
#include "gui/message_service.h"
#include "tables/dbcodeupdate.h"
#include "tables/exact_seek.h"
#include "tables/text_rules.h"

#include <QDate>

using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::MyServer;

namespace tessarin::dde {

namespace {

// A field value as the client reads it: texts trimmed, numbers with the
// field's decimals and a ".", dates as the system writes them.
QString valueText(const QVariant& value, const FieldDescriptor& field) {
    // A Double 1.5 in a field with 2 decimals gives "1.50"; a text " 3,5 " gives "3.5".
    switch (value.typeId()) {
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'f', field.decimals);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral(".T.") : QStringLiteral(".F.");
    case QMetaType::QDate:
        // A null date answers "", not a formatted blank.
        return value.toDate().isNull() ? QString() : value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return value.toString().trimmed().replace(u',', u'.');
    }
}

} // namespace

FestsetzungTopic::FestsetzungTopic(QPointer<catalogue::dbFestsetz>& catalogue, catalogue::dbLinTyp& lineTypes,
                                   ExplorerSlot& explorer)
    : catalogue_(catalogue), lineTypes_(lineTypes), explorer_(explorer) {}

FestsetzungTopic::~FestsetzungTopic() = default;

QStringList FestsetzungTopic::items() const {
    QStringList names;
    if (catalogue_) {
        for (int pos = 1; pos <= catalogue_->FCount(); ++pos)
            names << catalogue_->FieldName(pos);
    }
    // With no catalogue the list holds only these three items.
    return names << QStringLiteral("POPUPVISIBLE") << QStringLiteral("TESSA_CODE")
                 << QStringLiteral("14_CODE");
}

QString FestsetzungTopic::request(const QString& item) {
    // This test runs before the others, so any item whose name contains LTYP, such as L_S_LTYP, is
    // answered from the line-type table, never as the raw field.
    if (item.contains(QLatin1String("LTYP")))
        return lineTypeAnswer(item);
    if (item == QLatin1String("POPUPVISIBLE")) {
        const DesignationExplorer* explorer = explorer_.current();
        return explorer && explorer->VISIBLE() ? QStringLiteral("1") : QStringLiteral("0");
    }
    if (item == QLatin1String("TESSA_CODE"))
        return codeAnswer(QStringLiteral("CODE_JOP"));
    if (item == QLatin1String("14_CODE"))
        return codeAnswer(QStringLiteral("CODE_14"));
    return fieldAnswer(item);
}

QString FestsetzungTopic::fieldAnswer(const QString& field) const {
    // At Eof, for instance after SKIP past the last record, there is no current record and the
    // answer is "".
    if (!catalogue_ || catalogue_->Eof())
        return {};
    const int pos = catalogue_->FieldPos(field);
    if (pos == 0)
        return {};
    // Field positions are 1-based, hence pos - 1 into DBStruct; 0 is taken as no such field.
    return valueText(catalogue_->FieldGet(pos), catalogue_->DBStruct().at(pos - 1));
}

QString FestsetzungTopic::lineTypeAnswer(const QString& field) const {
    if (!catalogue_ || catalogue_->Eof())
        return {};
    // Read as trimmed text and converted through double, so "  3" gives 3, "3.7" gives 3 and a
    // non-number gives 0.
    const int number = catalogue_->FieldGet(field).toString().trimmed().toDouble();
    const QString key = tables::numberText(number, 4);
    // The predicate also compares NR with the number, so only a record whose NR equals it counts
    // as found.
    if (tables::seekExactly(lineTypes_, key, [number](const MyServer& table) {
            return table.FieldGet("NR").toInt() == number;
        })) {
        return lineTypes_.FieldGetTrim("LINDAT").toString() + u'|' +
               lineTypes_.FieldGetTrim("LTYP").toString();
    }
    gui::MessageService::instance().warning(
        QStringLiteral("Linientyp-Abfrage"),
        QStringLiteral("Der Linientyp-Schlüssel %1 existiert nicht in der Datenbank!\r\n"
                       "Bitte überprüfen Sie den Eintrag in der Objektverwaltung!")
            .arg(number));
    return {};
}

QString FestsetzungTopic::codeAnswer(const QString& field) const {
    // Until a SEARCH_CODE_* command has opened the code table, code requests warn and answer "".
    if (!codes_) {
        gui::MessageService::instance().warning(
            QStringLiteral("Daten-Update"),
            QStringLiteral("Schlüsselnummer-Update nicht möglich, Datenbank noch nicht geöffnet!"));
        return {};
    }
    return codes_->Eof() ? QString() : codes_->FieldGetTrim(field).toString();
}

// Every path answers true, even with no catalogue or a failed search, so the client never sees
// this topic refuse a command.
bool FestsetzungTopic::execute(const DdeCommand& command) {
    const QString& word = command.word;
    if (word == QLatin1String("SKIP")) {
        if (catalogue_)
            catalogue_->Skip(1);
    } else if (word == QLatin1String("SKIPBACK")) {
        if (catalogue_)
            catalogue_->Skip(-1);
    } else if (word == QLatin1String("FIRST")) {
        if (catalogue_)
            catalogue_->GoTop();
    } else if (word == QLatin1String("LAST")) {
        if (catalogue_)
            catalogue_->GoBottom();
    } else if (word == QLatin1String("SEARCH_CODE_14")) {
        searchCode(QStringLiteral("CODE_14"), command.argument);
    } else if (word == QLatin1String("SEARCH_CODE_JOP")) {
        searchCode(QStringLiteral("CODE_JOP"), command.argument);
    } else if (word == QLatin1String("SHOWPOPUP")) {
        // Both words make the explorer first when needed, so HIDEPOPUP may create it only to hide
        // it; with no maker installed nothing happens.
        if (DesignationExplorer* explorer = explorer_.ensure())
            explorer->SHOW();
    } else if (word == QLatin1String("HIDEPOPUP")) {
        if (DesignationExplorer* explorer = explorer_.ensure())
            explorer->AUSBLENDEN();
    } else {
        // Any other word is taken as a designation code: "00042|x" searches for 00042, the
        // argument being ignored.
        searchDesignation(word.trimmed());
    }
    return true;
}

void FestsetzungTopic::searchCode(const QString& order, const QString& code) {
    if (!codes_) {
        codes_ = std::make_unique<tables::DBCODEUPDATE>();
        // Without "VK_CODE.DBF" there is nothing to search; a later search
        // looks for the file again.
        if (!codes_->Used()) {
            codes_.reset();
            return;
        }
    }
    // The order named after the field picks the index sought in; the predicate checks that same
    // field.
    codes_->SetOrder(order);
    // Key and stored code are both trimmed and upper-cased, so " ab12 " finds AB12.
    const QString key = tables::upperName(code.trimmed());
    tables::seekExactly(*codes_, key, [&order, &key](const MyServer& table) {
        return tables::upperName(table.FieldGetTrim(order).toString()) == key;
    });
}

void FestsetzungTopic::searchDesignation(const QString& code) {
    if (!catalogue_)
        return;
    const QString key = tables::upperName(code);
    if (!tables::seekExactly(*catalogue_, key, [&key](const MyServer& table) {
            return tables::upperName(table.FieldGetTrim("CODE_NR").toString()) == key;
        })) {
        // A miss only shows an information box; execute still answers true.
        gui::MessageService::instance().information(QStringLiteral("Suche..."),
                                                    code + QStringLiteral(" nicht gefunden!"));
    }
}

// After this, code requests warn until the next code search opens the table anew.
void FestsetzungTopic::closeCodeTable() {
    if (codes_)
        codes_->Close();
    codes_.reset();
}

} // namespace tessarin::dde
