#include "core/c_numeric_scope.h"

namespace tessarin {

namespace {
const locale_t noLocale = static_cast<locale_t>(nullptr);
}

CNumericScope::CNumericScope() : cLocale_(noLocale), previous_(uselocale(noLocale)) {
    // A copy of the thread's locale with only the number part changed: texts
    // and collation stay as they were.
    const locale_t copy = duplocale(previous_);
    if (copy == noLocale)
        return;
    cLocale_ = newlocale(LC_NUMERIC_MASK, "C", copy);
    if (cLocale_ == noLocale) {
        freelocale(copy);
        return;
    }
    uselocale(cLocale_);
}

CNumericScope::~CNumericScope() {
    if (cLocale_ == noLocale)
        return;
    uselocale(previous_);
    freelocale(cLocale_);
}

} // namespace tessarin
