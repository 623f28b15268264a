/*
 * Splits the text case-sensitively at each separator, keeping empty pieces, into the list that the
 * accessors read.
 */
#include "fennick/str_arr.h"

namespace tessarin::fennick {

StrArr::StrArr(const QString& text, const QString& separator) {
    if (text.isEmpty())
        return;
    if (separator.isEmpty()) {
        pieces_ << text;
        return;
    }
    pieces_ = text.split(separator, Qt::KeepEmptyParts, Qt::CaseSensitive);
}

} // namespace tessarin::fennick
