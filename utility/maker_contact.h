#pragma once
// The maker's contact data shown by the about box and the contact box.
#include <QString>

namespace tessarin::utility {

struct MakerContact {
    QString street;
    QString town; // postal code and town
    QString telephone;
    QString fax;
    QString onlineService;
    QString email;
};

const MakerContact& makerContact();

} // namespace tessarin::utility
