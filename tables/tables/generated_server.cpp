/*
 * Opens a generated layout. The constructor stores the layout's defaults, and openGenerated
 * applies the caller's overrides, opens the file in CDBFPATH, binds a spec to each described field
 * present in the file, attaches the index files, sets the order and goes to the top.
 * boundFieldSpec later finds specs by comparable name.
 */
#include "tables/generated_server.h"

#include "tables/text_rules.h"

namespace tessarin::tables {

GeneratedServer::GeneratedServer(const QString& name, const QString& driver, int order,
                                 const tessarin::tables::HyperLabel& label)
    : CNAME(name), XDRIVER(driver), NORDER(order), serverLabel_(label) {}

const tessarin::tables::FieldSpec* GeneratedServer::boundFieldSpec(const QString& fieldName) const {
    // Lookup and insertion both go through comparableName, so the two keys match.
    const auto found = bound_.constFind(tessarin::tables::comparableName(fieldName));
    return found == bound_.constEnd() ? nullptr : found->get();
}

QString GeneratedServer::inFolder(const QString& folder, const QString& file) const {
    // A file name containing a separator is used as given; otherwise folder "C:\data" and file
    // "P.DBF" give "C:/data/P.DBF".
    if (folder.isEmpty() || file.contains(QLatin1Char('/')) || file.contains(QLatin1Char('\\'))) {
        return file;
    }
    QString path = folder;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.endsWith(QLatin1Char('/')) ? path + file : path + QLatin1Char('/') + file;
}

void GeneratedServer::openGenerated(const std::optional<QString>& table, std::optional<bool> shared,
                                    std::optional<bool> readOnly, const std::optional<QString>& driver) {
    if (table) {
        CNAME = *table;
    }
    if (shared) {
        // A sharing value set before opening is kept when no argument is given; only an unset
        // value becomes true.
        LSHAREDMODE = shared;
    } else if (!LSHAREDMODE) {
        // The run-time default is shared use.
        LSHAREDMODE = true;
    }
    if (readOnly) {
        LREADONLYMODE = *readOnly;
    }
    if (driver) {
        XDRIVER = *driver;
    }

    // When opening fails, no spec is bound, no index is set and the position is left as it is.
    if (!Init(inFolder(CDBFPATH, CNAME), *LSHAREDMODE, LREADONLYMODE, XDRIVER)) {
        return;
    }
    for (const FieldDescRow& row : FIELDDESC()) {
        // A described field missing from the file gets no spec, so boundFieldSpec answers nullptr
        // for it.
        if (FieldPos(row.name) > 0) {
            bound_.insert(tessarin::tables::comparableName(row.name), row.spec);
        }
    }
    for (const IndexListRow& index : INDEXLIST()) {
        // An index row's own folder takes precedence over CDBFPATH.
        SetIndex(inFolder(index.folder.isEmpty() ? CDBFPATH : index.folder, index.file));
    }
    // With NORDER 0 the order is left as setting the indexes left it.
    if (NORDER > 0) {
        SetOrder(NORDER);
    }
    GoTop();
}

} // namespace tessarin::tables
