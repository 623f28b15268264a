#pragma once
// The generated layout of a table server: its opening settings (folder, file,
// driver, sharing, order), its fields with their field specs and its index
// files, and the generated opening that binds them. PM_DB_PX and
// DBZEICHNUNG_PX derive from it.
#include "harrowin/my_server.h"
#include "tables/fieldspec.h"
#include "tables/tessarin_tables_export.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace tessarin::tables {

struct FieldDescRow {
    QString symbol;
    QString name;
    std::shared_ptr<tessarin::tables::FieldSpec> spec;
};

struct OrderRow {
    QString name;
    bool duplicates = true;
    bool ascending = true;
    QString key;
    QString condition;
};

struct IndexListRow {
    QString file;
    QString folder;
    QList<OrderRow> orders;
};

// The generated read and write accessors of one field, named like the field.
#define TESSARIN_FIELD_ACCESSORS(FIELD, TYPE, LENGTH, DECIMALS)                                              \
    QVariant FIELD() const {                                                                                 \
        return FieldGet(QStringLiteral(#FIELD));                                                             \
    }                                                                                                        \
    bool set##FIELD(const QVariant& value) {                                                                 \
        return FieldPut(QStringLiteral(#FIELD), value);                                                      \
    }

class TESSARIN_TABLES_EXPORT GeneratedServer : public harrowin::MyServer {
    Q_OBJECT

public:
    QString CDBFPATH;
    QString CNAME;
    QString XDRIVER;
    bool LREADONLYMODE = false;
    std::optional<bool> LSHAREDMODE;
    int NORDER = 0;

    // One row per field, each read with new field specs.
    virtual QList<FieldDescRow> FIELDDESC() const = 0;
    virtual QList<IndexListRow> INDEXLIST() const = 0;

    const tessarin::tables::HyperLabel& serverLabel() const { return serverLabel_; }
    // The field spec bound to a field when the table opened; nullptr when none.
    const tessarin::tables::FieldSpec* boundFieldSpec(const QString& fieldName) const;

protected:
    GeneratedServer(const QString& name, const QString& driver, int order,
                    const tessarin::tables::HyperLabel& label);

    // The generated opening; call it from the most derived layout's
    // constructor. Given values replace the defaults of the layout.
    void openGenerated(const std::optional<QString>& table, std::optional<bool> shared,
                       std::optional<bool> readOnly, const std::optional<QString>& driver);

private:
    QString inFolder(const QString& folder, const QString& file) const;

    tessarin::tables::HyperLabel serverLabel_;
    QHash<QString, std::shared_ptr<tessarin::tables::FieldSpec>> bound_;
};

} // namespace tessarin::tables
