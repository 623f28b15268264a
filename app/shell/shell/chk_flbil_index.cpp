#include "shell/chk_flbil_index.h"

#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "shell/memory_display.h"

void CHKFLBILINDEX() {
    tessarin::catalogue::dbFlBil().Close();
    tessarin::catalogue::dbFlBilDef().Close();
    tessarin::shell::MEMCHECK(QStringLiteral("CHKFLBILINDEX"), __LINE__);
}
