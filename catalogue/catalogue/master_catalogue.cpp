/*
 * Builds the master catalogue's CDX index from the dictionary entry VKRX at start, but only when
 * VKRX.DBF exists and VKRX.CDX does not.
 */
#include "catalogue/master_catalogue.h"

#include "catalogue/catalogue_files.h"
#include "catalogue/catalogue_log.h"
#include "harrowin/my_server.h"

namespace tessarin::catalogue {

namespace {

const QString masterName = QStringLiteral("VKRX");

} // namespace

bool buildMissingMasterIndex() {
    const QString table = masterName + QStringLiteral(".DBF");
    // A missing master counts as success, since there is nothing to index.
    if (!programFileExists(table) || programFileExists(masterName + QStringLiteral(".CDX"))) {
        return true;
    }
    harrowin::MyServer master(programFile(table), true, false, QStringLiteral("DBFCDX"));
    const bool built = master.Used() && master.CHKINDEXFROMDIC(masterName);
    if (!built) {
        qCWarning(catalogueLog).noquote()
            << "the index of" << table << "cannot be built:" << master.lastError();
    }
    master.Close();
    return built;
}

} // namespace tessarin::catalogue
