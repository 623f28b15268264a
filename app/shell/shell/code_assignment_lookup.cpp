/*
 * Keeps one code assignment table open between calls: open() takes it from the factory,
 * designationCode() opens it on demand and seeks a normalised code, and close() releases it.
 */
#include "shell/code_assignment_lookup.h"

#include "harrowin/my_server.h"
#include "win/upper_name.h"

using tessarin::harrowin::MyServer;

namespace tessarin::shell {

namespace {

// Trimmed first and then upper-cased, so that the searched code and the table's key field compare
// alike whatever their spacing or case.
QString normalised(const QString& text) {
    return win::upperName(text.trimmed());
}

} // namespace

CodeAssignmentLookup::CodeAssignmentLookup(TableFactory factory, QString keyField)
    : factory_(std::move(factory)), keyField_(std::move(keyField)) {}

CodeAssignmentLookup::~CodeAssignmentLookup() = default;

QString CodeAssignmentLookup::open() {
    if (table_)
        return QStringLiteral("0");
    // A null table, or one that reports it is not Used(), is dropped here; table_ then stays empty
    // and the answer is "0".
    std::unique_ptr<MyServer> table = factory_();
    if (!table || !table->Used())
        return QStringLiteral("0");
    table_ = std::move(table);
    return QStringLiteral("1");
}

QString CodeAssignmentLookup::close() {
    if (!table_)
        return QStringLiteral("0");
    table_->Close();
    table_.reset();
    return QStringLiteral("1");
}

QString CodeAssignmentLookup::designationCode(const QString& code) {
    // The answer of open() is ignored; only whether table_ is set afterwards decides.
    open();
    if (!table_)
        return QString();
    const QString wanted = normalised(code);
    // A seek finds the first key that begins with the wanted one; only the
    // whole code counts.
    if (!table_->Seek(wanted) || normalised(table_->FieldGet(keyField_).toString()) != wanted)
        return QString();
    return table_->FieldGet(QStringLiteral("CODE_NR")).toString().trimmed();
}

} // namespace tessarin::shell
