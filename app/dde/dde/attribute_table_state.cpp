/*
 * One program-wide state as a function-local static; closeTable closes the open table before
 * releasing it.
 */
#include "dde/attribute_table_state.h"

namespace tessarin::dde {

void AttributeTableState::closeTable() {
    if (table)
        table->Close();
    table.reset();
}

AttributeTableState& attributeTableState() {
    static AttributeTableState state;
    return state;
}

} // namespace tessarin::dde
