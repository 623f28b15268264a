#include "shell/copyright_notice.h"

#include "win/local_time.h"

namespace tessarin::shell {

QString copyrightNotice() {
    return QStringLiteral("Copyright © 1991-%1 Orlo").arg(tessarin::win::localNow().date().year());
}

} // namespace tessarin::shell
