#pragma once
// The write rule that both writers of a balance table follow: the record of
// a drawing object is found by its id (without regard to case) through the
// tag OBJ_ID and updated, or appended when there is none; the order is
// CODE_NR again afterwards.
#include "services/tessarin_app_services_export.h"

#include <QString>

#include <array>
#include <optional>

namespace tessarin::balance_tables {

class FLSERVER;

struct BalanceRecord {
    QString code;     // CODE_NR
    QString name;     // BEZEICHN
    double size = 0;  // FLAECHE
    QString objectId; // OBJ_ID
    // WERT1 to WERT3; left untouched when absent.
    std::optional<std::array<double, 3>> weights;
};

// True when the record reached the file. A code, name or id holding a
// character the table cannot store, or longer than its field, is refused
// before anything is written, with a line in the program's log naming the
// field and the character, or the length and the limit.
TESSARIN_APP_SERVICES_EXPORT bool writeBalanceRecord(FLSERVER& table, const BalanceRecord& record);

} // namespace tessarin::balance_tables
