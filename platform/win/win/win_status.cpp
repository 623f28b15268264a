/*
 * Turns a Win32 status into the English message Windows gives it. Each Status enumerator has its
 * own case, and any other number falls to a generic text that carries the number.
 */
#include "win/win_status.h"

namespace tessarin::win {

// Any long is accepted, not only Status values, so a code from another source can be passed in
// directly.
QString statusText(long status) {
    switch (status) {
    case StatusSuccess:
        return QStringLiteral("The operation completed successfully.");
    case StatusFileNotFound:
        return QStringLiteral("The system cannot find the file specified.");
    case StatusPathNotFound:
        return QStringLiteral("The system cannot find the path specified.");
    case StatusAccessDenied:
        return QStringLiteral("Access is denied.");
    case StatusInvalidHandle:
        return QStringLiteral("The handle is invalid.");
    case StatusOutOfMemory:
        return QStringLiteral("Not enough storage is available to complete this operation.");
    // The store uses this code for a lock held too long, but the text keeps the system's general
    // wording about a locked portion of a file.
    case StatusLockViolation:
        return QStringLiteral(
            "The process cannot access the file because another process has locked a portion of the file.");
    case StatusSharingViolation:
        return QStringLiteral(
            "The process cannot access the file because it is being used by another process.");
    case StatusFileExists:
        return QStringLiteral("The file exists.");
    case StatusAlreadyExists:
        return QStringLiteral("Cannot create a file when that file already exists.");
    case StatusInvalidParameter:
        return QStringLiteral("The parameter is incorrect.");
    case StatusMoreData:
        return QStringLiteral("More data is available.");
    case StatusNoMoreItems:
        return QStringLiteral("No more data is available.");
    case StatusKeyDeleted:
        return QStringLiteral(
            "Illegal operation attempted on a registry key that has been marked for deletion.");
    case StatusBadDatabase:
        return QStringLiteral("The configuration registry database is corrupt.");
    case StatusIoFailed:
        return QStringLiteral("An I/O operation initiated by the registry failed unrecoverably.");
    // An unlisted code gives its decimal number: 1011 yields "Unknown status 1011.".
    default:
        return QStringLiteral("Unknown status %1.").arg(status);
    }
}

} // namespace tessarin::win
