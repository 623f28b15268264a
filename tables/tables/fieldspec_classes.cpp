/*
 * Maps class names of the generated field specs to factory functions. The map is built once from
 * the field lists of both layouts, and each lookup returns a new spec.
 */
#include "tables/dbzeichnung_px.h"
#include "tables/pm_db_px.h"

#include <QHash>

#include <functional>

namespace tessarin::tables {

std::unique_ptr<FieldSpec> createFieldSpec(const QString& className) {
    using Maker = std::function<std::unique_ptr<FieldSpec>()>;
    // The map is filled on the first call and reused by every later call.
    static const QHash<QString, Maker> makers = [] {
        QHash<QString, Maker> all;
#define TESSARIN_REGISTER_SPEC(PREFIX, FIELD)                                                                \
    all.insert(QStringLiteral(#PREFIX "_" #FIELD), [] { return std::make_unique<PREFIX##_##FIELD>(); });
#define TESSARIN_PM_DB_MAKER(FIELD, TYPE, LENGTH, DECIMALS) TESSARIN_REGISTER_SPEC(PM_DB_PX, FIELD)
#define TESSARIN_DBZEICHNUNG_MAKER(FIELD, TYPE, LENGTH, DECIMALS)                                            \
    TESSARIN_REGISTER_SPEC(DBZEICHNUNG_PX, FIELD)
        TESSARIN_PM_DB_FIELDS(TESSARIN_PM_DB_MAKER)
        TESSARIN_DBZEICHNUNG_FIELDS(TESSARIN_DBZEICHNUNG_MAKER)
#undef TESSARIN_DBZEICHNUNG_MAKER
#undef TESSARIN_PM_DB_MAKER
#undef TESSARIN_REGISTER_SPEC
        return all;
    }();
    // The name is trimmed and upper-cased, so " dbzeichnung_px_zinfo" finds DBZEICHNUNG_PX_ZINFO.
    const auto found = makers.constFind(className.trimmed().toUpper());
    return found == makers.constEnd() ? nullptr : (*found)();
}

} // namespace tessarin::tables
