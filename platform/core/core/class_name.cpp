/*
 * Returns the text after the last "::", e.g. "a::b::C" -> "C"; the view points into the argument.
 */
#include "core/class_name.h"

namespace tessarin {

std::string_view unqualifiedClassName(std::string_view qualifiedName) {
    const std::size_t separator = qualifiedName.rfind("::");
    return separator == std::string_view::npos ? qualifiedName : qualifiedName.substr(separator + 2);
}

} // namespace tessarin
