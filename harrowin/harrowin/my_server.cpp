/*
 * Implements the MyServer table base. The constructors open the table through Init, and
 * FieldGetTrim strips trailing spaces from string values only. A counter nests the fast-read mode,
 * so only the TurboAus that brings it back to zero switches the table back. The dictionary members
 * forward to one process-wide MyServerDictionary pointer set by SetDictionary. While none is
 * installed, each of them logs a warning and answers false or an empty list, except RECCOUNT,
 * which falls back to RecCount without a warning.
 */
#include "harrowin/my_server.h"

#include "harrowin/harrowin_log.h"
#include "xbase/table.h"

namespace tessarin::harrowin {

namespace {

// Shared by every MyServer in the process; SetDictionary overwrites it, and nothing here owns or
// deletes the object it points to.
MyServerDictionary* installedDictionary = nullptr;

// The program installs the dictionary at start; a member called without it
// answers "no", which would look like a missing table or field.
MyServerDictionary* dictionaryFor(const char* member) {
    // The warning names the calling member; the null is still returned, so the caller chooses its
    // own empty answer.
    if (!installedDictionary) {
        qCWarning(dictionaryLog) << member << "called without a data dictionary installed; it answers no";
    }
    return installedDictionary;
}

// Only QString values are changed; a number, date or invalid variant comes back as it was.
QVariant trimmedRight(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return value;
    }
    QString text = value.toString();
    qsizetype end = text.size();
    // Only the space character counts, and only at the end: "  7   " becomes "  7", and a trailing
    // tab stays.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' ')) {
        --end;
    }
    text.truncate(end);
    return text;
}

} // namespace

MyServer::MyServer(const QString& file, bool shared, bool readOnly, const QString& driver) {
    Init(file, shared, readOnly, driver);
}

MyServer::MyServer(const QFileInfo& fileSpec, bool shared, bool readOnly, const QString& driver) {
    Init(fileSpec.filePath(), shared, readOnly, driver);
}

MyServer::~MyServer() = default;

QVariant MyServer::FieldGetTrim(int pos) const {
    return trimmedRight(FieldGet(pos));
}

QVariant MyServer::FieldGetTrim(const QString& name) const {
    return trimmedRight(FieldGet(name));
}

// Nesting is counted: two TurboEin calls need two TurboAus before fast read ends, and a nested
// TurboEin sets fast read on again, which leaves it on.
void MyServer::TurboEin() {
    ++turbo_;
    // Records are then read in blocks; another program's changes show when
    // the mode ends or a lock is taken.
    if (table()) {
        table()->setFastRead(true);
    }
}

void MyServer::TurboAus() {
    // An unmatched TurboAus does not push the count below zero, so a later TurboEin still starts
    // from one.
    if (turbo_ > 0) {
        --turbo_;
    }
    // Fast read ends only when the count reaches zero; table() is tested first, as in TurboEin,
    // because it may be null.
    if (turbo_ == 0 && table()) {
        table()->setFastRead(false);
    }
}

bool MyServer::CHKSTRUCFROMDIC(const QString& table, const QString& driver, const QString& dictionaryName,
                               bool* updated) {
    // Short-circuits: with no dictionary the answer is false and `updated` is not written.
    MyServerDictionary* dictionary = dictionaryFor("CHKSTRUCFROMDIC");
    return dictionary && dictionary->CHKSTRUCFROMDIC(*this, table, driver, dictionaryName, updated);
}

bool MyServer::CREATEFROMDIC(const QString& table, const QString& driver, const QString& dictionaryName) {
    MyServerDictionary* dictionary = dictionaryFor("CREATEFROMDIC");
    return dictionary && dictionary->CREATEFROMDIC(*this, table, driver, dictionaryName);
}

bool MyServer::CHKINDEXFROMDIC(const QString& dictionaryName) {
    MyServerDictionary* dictionary = dictionaryFor("CHKINDEXFROMDIC");
    return dictionary && dictionary->CHKINDEXFROMDIC(*this, dictionaryName);
}

FieldList MyServer::GETNEWFIELDS(const FieldList& dictionaryFields, const FieldList& tableFields) {
    MyServerDictionary* dictionary = dictionaryFor("GETNEWFIELDS");
    // Without a dictionary the answer is an empty FieldList, the same as when no new fields are
    // found.
    return dictionary ? dictionary->GETNEWFIELDS(dictionaryFields, tableFields) : FieldList();
}

long MyServer::RECCOUNT() {
    // RECCOUNT alone has a fallback and does not go through dictionaryFor, so no warning is
    // logged.
    if (installedDictionary) {
        return installedDictionary->RECCOUNT(*this);
    }
    return RecCount();
}

// Passing nullptr uninstalls; the previous object is neither deleted nor told.
void MyServer::SetDictionary(MyServerDictionary* dictionary) {
    installedDictionary = dictionary;
}

MyServerDictionary* MyServer::Dictionary() {
    return installedDictionary;
}

} // namespace tessarin::harrowin
