#pragma once
// The maker's copyright line of the welcome and about windows, with the
// current year filled in.
#include <QString>

namespace tessarin::shell {

QString copyrightNotice();

} // namespace tessarin::shell
