#pragma once
// A field's description for windows bound to a table: its label (name,
// caption, description, help text) and its type, length and decimals. The
// generated layouts of the tables declare one class per field, named after
// the layout and the field, with TESSARIN_FIELD_SPEC.
#include "tables/tessarin_tables_export.h"
#include <QString>

#include <memory>

namespace tessarin::tables {

struct HyperLabel {
    QString name;
    QString caption;
    QString description;
    QString helpText;
};

class TESSARIN_TABLES_EXPORT FieldSpec {
public:
    // The caption is made from the field name; the help text is `helpPrefix`
    // followed by the field name.
    FieldSpec(const QString& fieldName, const QString& type, int length, int decimals,
              const QString& helpPrefix);
    virtual ~FieldSpec() = default;

    const HyperLabel& label() const { return label_; }
    QString type() const { return type_; }
    int length() const { return length_; }
    int decimals() const { return decimals_; }

private:
    HyperLabel label_;
    QString type_;
    int length_;
    int decimals_;
};

// A new field spec of a generated layout by its class name, in any case
// ("PM_DB_PX_NAME", "DBZEICHNUNG_PX_ZINFO"); nullptr for an unknown name.
TESSARIN_TABLES_EXPORT std::unique_ptr<FieldSpec> createFieldSpec(const QString& className);

// The caption of a field: underscores shown as blanks, each word with a
// capital first letter and small letters after it ("P_NR" -> "P Nr").
QString fieldCaption(const QString& fieldName);

// One generated field-spec class: CLASS for FIELD of TYPE, LENGTH, DECIMALS.
#define TESSARIN_FIELD_SPEC(CLASS, FIELD, TYPE, LENGTH, DECIMALS, HELP_PREFIX)                               \
    class CLASS : public ::tessarin::tables::FieldSpec {                                                     \
    public:                                                                                                  \
        CLASS()                                                                                              \
            : FieldSpec(QStringLiteral(#FIELD), QStringLiteral(TYPE), LENGTH, DECIMALS,                      \
                        QStringLiteral(HELP_PREFIX)) {}                                                      \
    };

} // namespace tessarin::tables
