/*
 * Builds the maker's contact data once, on the first call, as a function-local static, and hands
 * every caller a reference to that one copy.
 */
#include "utility/maker_contact.h"

namespace tessarin::utility {

const MakerContact& makerContact() {
    static const MakerContact contact{
        QStringLiteral("Beispielweg 12"),      QStringLiteral("10115 Berlin"),
        QStringLiteral("030 1234567"),         QStringLiteral("030 1234568"),
        QStringLiteral("Online-Dienst: orlo"), QStringLiteral("info@orlo.example"),
    };
    return contact;
}

} // namespace tessarin::utility
