/*
 * Implements MyServer. The constructors open the table through Init, and FieldGetTrim drops
 * trailing spaces from string values. TurboEin and TurboAus keep a nesting count that Turbo reads.
 * The dictionary members forward to one process-wide MyServerDictionary pointer. Without an
 * installed dictionary, the checks answer false, GETNEWFIELDS an empty list, and RECCOUNT falls
 * back to RecCount.
 */
#include "harrowin/my_server.h"

namespace {

// Set through SetDictionary and read by every MyServer in the process; this file does not own the
// object.
MyServerDictionary* installedDictionary = nullptr;

QVariant trimmedRight(const QVariant& value) {
    if (value.typeId() != QMetaType::QString) {
        return value;
    }
    QString text = value.toString();
    qsizetype end = text.size();
    // Only ' ' counts, and only at the end: a trailing tab stays, and so do leading blanks.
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

void MyServer::TurboEin() {
    // Only the count changes here; Turbo() reports true while it is above zero.
    ++turbo_;
}

void MyServer::TurboAus() {
    // An extra TurboAus leaves the count at zero instead of making it negative.
    if (turbo_ > 0) {
        --turbo_;
    }
}

bool MyServer::CHKSTRUCFROMDIC(const QString& table, const QString& driver, const QString& dictionaryName,
                               bool* updated) {
    return installedDictionary &&
           installedDictionary->CHKSTRUCFROMDIC(*this, table, driver, dictionaryName, updated);
}

bool MyServer::CREATEFROMDIC(const QString& table, const QString& driver, const QString& dictionaryName) {
    return installedDictionary && installedDictionary->CREATEFROMDIC(*this, table, driver, dictionaryName);
}

bool MyServer::CHKINDEXFROMDIC(const QString& dictionaryName) {
    return installedDictionary && installedDictionary->CHKINDEXFROMDIC(*this, dictionaryName);
}

FieldList MyServer::GETNEWFIELDS(const FieldList& dictionaryFields, const FieldList& tableFields) {
    return installedDictionary ? installedDictionary->GETNEWFIELDS(dictionaryFields, tableFields)
                               : FieldList();
}

long MyServer::RECCOUNT() {
    if (installedDictionary) {
        return installedDictionary->RECCOUNT(*this);
    }
    return RecCount();
}

void MyServer::SetDictionary(MyServerDictionary* dictionary) {
    installedDictionary = dictionary;
}

MyServerDictionary* MyServer::Dictionary() {
    return installedDictionary;
}
