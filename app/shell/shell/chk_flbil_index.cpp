/*
 * Reaches the two area-balance schema tables through their accessors, closes both again, and then
 * records a memory check under this function's name.
 */
#include "shell/chk_flbil_index.h"

#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "shell/memory_display.h"

namespace tessarin::shell {

void CHKFLBILINDEX() {
    tessarin::catalogue::dbFlBil().Close();
    tessarin::catalogue::dbFlBilDef().Close();
    MEMCHECK(QStringLiteral("CHKFLBILINDEX"), __LINE__);
}

} // namespace tessarin::shell
