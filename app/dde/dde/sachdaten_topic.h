#pragma once
// The topic SACHDATEN: the CAD-side module creates or opens one attribute
// table and writes rows into it ("NEWFILE", "NEWFIELD" per field and
// "CREATE", or "OPEN"; then "APPEND" and one command per field). Names are
// plain names of ".DBF" tables inside the attribute folder of the active
// project; without one nothing is created or opened. CREATE replaces only
// an attribute table: never a file that is no dBASE table, nor a table the
// system keeps itself (its own tables, the balance tables), and OPEN opens
// only such a table.
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"
#include "harrowin/field_descriptor.h"

#include <functional>

namespace tessarin::utility {
class LogFile;
}

namespace tessarin::dde {

struct AttributeTableState;

class TESSARIN_APP_DDE_EXPORT SachdatenTopic : public DdeTopic {
public:
    // `attributeFolder` answers the folder the tables live in (with a
    // trailing separator), "" when there is none; what is refused or fails
    // goes to `log`, and the command answers false.
    SachdatenTopic(std::function<QString()> attributeFolder, utility::LogFile& log);

    QString name() const override { return QStringLiteral("SACHDATEN"); }
    QStringList items() const override { return {QStringLiteral("DATA")}; }
    QString request(const QString&) override { return {}; }
    bool execute(const DdeCommand& command) override;

    // The base names (upper case) of the tables the system keeps itself.
    static QStringList systemTables();
    // Whether `file` is one CREATE may put a new table in place of and OPEN
    // may write to: there is none, or it is a dBASE table, not a symbolic
    // link, that neither the system nor the balances keep.
    static bool isAttributeTableFile(const QString& file);

private:
    // The ".DBF" table file `name` inside the attribute folder, or "" (with
    // a log line) when the name is not a plain table name or there is no
    // attribute folder.
    QString tableFile(const QString& name) const;
    bool newFile(const QString& name);
    bool newField(const QString& definition);
    bool create();
    bool open(const QString& name);
    bool append();
    bool writeField(const QString& field, const QString& text);
    bool writeBlank(const QString& file, const harrowin::FieldList& fields);
    // Logs `text`; answers false.
    bool refuse(const QString& text) const;
    void note(const QString& text) const;

    std::function<QString()> attributeFolder_;
    utility::LogFile& log_;
    AttributeTableState& state_;
};

} // namespace tessarin::dde
