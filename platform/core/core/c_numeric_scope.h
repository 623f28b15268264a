#pragma once
// Makes the calling thread format and read numbers with a decimal point for
// as long as it lives, whatever LC_NUMERIC the process runs under; for
// libraries that write files through the printf family.
#include "core/tessarin_core_export.h"
#include <clocale>

namespace tessarin {

class TESSARIN_CORE_EXPORT CNumericScope {
public:
    CNumericScope();
    ~CNumericScope();
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t cLocale_;
    locale_t previous_;
};

} // namespace tessarin
