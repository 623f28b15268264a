#pragma once
// The base of every table class: a buffered data server over one dBASE table
// with FieldGetTrim, the fast mode for batches, and the members that the data
// dictionary adds (forwarded to the implementation it installs).
#include "harrowin/db_buffered_server.h"
#include "harrowin/harrowin_export.h"
#include "harrowin/my_server_dictionary.h"

namespace tessarin::harrowin {

class HARROWIN_EXPORT MyServer : public dbBufferedServer {
    Q_OBJECT

public:
    MyServer() = default;
    // Shared, read-write and "DBFNTX" unless told otherwise.
    explicit MyServer(const QString& file, bool shared = true, bool readOnly = false,
                      const QString& driver = QStringLiteral("DBFNTX"));
    explicit MyServer(const QFileInfo& fileSpec, bool shared = true, bool readOnly = false,
                      const QString& driver = QStringLiteral("DBFNTX"));
    ~MyServer() override;

    // A text field's value without trailing blanks; other values unchanged.
    QVariant FieldGetTrim(int pos) const;
    QVariant FieldGetTrim(const QString& name) const;
    QVariant FieldGetTrim(const char* name) const { return FieldGetTrim(QString::fromUtf8(name)); }

    // Fast mode on and off around a batch of seeks, reads and appends. Every
    // operation answers the same in it; it is a hint, nested like the
    // suspension of notifications.
    void TurboEin();
    void TurboAus();
    bool Turbo() const { return turbo_ > 0; }

    // Data-dictionary members (see MyServerDictionary). Without an installed
    // implementation the checks answer false and GETNEWFIELDS nothing.
    bool CHKSTRUCFROMDIC(const QString& table, const QString& driver = QString(),
                         const QString& dictionaryName = QString(), bool* updated = nullptr);
    bool CREATEFROMDIC(const QString& table, const QString& driver = QString(),
                       const QString& dictionaryName = QString());
    bool CHKINDEXFROMDIC(const QString& dictionaryName);
    FieldList GETNEWFIELDS(const FieldList& dictionaryFields, const FieldList& tableFields);
    // The record count, read without leaving the current record.
    long RECCOUNT();

    static void SetDictionary(MyServerDictionary* dictionary);
    static MyServerDictionary* Dictionary();

private:
    int turbo_ = 0;
};

} // namespace tessarin::harrowin
