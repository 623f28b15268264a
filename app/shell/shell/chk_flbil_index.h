#pragma once
// Start-up check of the area-balance schema tables: opening each creates
// the table and its index when they are missing.

namespace tessarin::shell {

void CHKFLBILINDEX();

} // namespace tessarin::shell
