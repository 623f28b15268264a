/*
 * Closes the tables behind dbFlBil and dbFlBilDef, then runs the memory-check stub.
 */
#include "shell/chk_flbil_index.h"

#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "shell/pending_services.h"

void CHKFLBILINDEX() {
    dbFlBil().Close();
    dbFlBilDef().Close();
    pending::stubMemoryCheck();
}
