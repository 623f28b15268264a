#pragma once
// The topic SACHDATEN: the CAD-side module creates or opens one attribute
// table and writes rows into it ("NEWFILE", "NEWFIELD" per field and
// "CREATE", or "OPEN"; then "APPEND" and one command per field). Names are
// plain file names inside the attribute folder; the system's own tables are
// never replaced.
#include "dde/dde_topic.h"
#include "harrowin/field_descriptor.h"

#include <functional>

class LogFile;

namespace tessarin::dde {

struct AttributeTableState;

class SachdatenTopic : public DdeTopic {
public:
    // `attributeFolder` answers the folder the tables live in (with a
    // trailing separator); what is refused or fails goes to `log`.
    SachdatenTopic(std::function<QString()> attributeFolder, LogFile& log);

    QString name() const override { return QStringLiteral("SACHDATEN"); }
    QStringList items() const override { return {QStringLiteral("DATA")}; }
    QString request(const QString&) override { return {}; }
    void execute(const DdeCommand& command) override;

    // The base names (upper case) of the tables the system keeps itself.
    static QStringList systemTables();

private:
    // The table file `name` inside the attribute folder, or "" (with a log
    // line) when the name is not a plain file name.
    QString tableFile(const QString& name) const;
    void newFile(const QString& name);
    void newField(const QString& definition);
    void create();
    void open(const QString& name);
    void append();
    void writeField(const QString& field, const QString& text);
    bool writeBlank(const QString& file, const FieldList& fields);
    void note(const QString& text) const;

    std::function<QString()> attributeFolder_;
    LogFile& log_;
    AttributeTableState& state_;
};

} // namespace tessarin::dde
