#pragma once
// The Win32 status codes that the system's registry and file routines answer
// and compare against.
#include <QString>

namespace tessarin::win {

enum Status : long {
    StatusSuccess = 0,           // ERROR_SUCCESS
    StatusFileNotFound = 2,      // ERROR_FILE_NOT_FOUND
    StatusPathNotFound = 3,      // ERROR_PATH_NOT_FOUND
    StatusAccessDenied = 5,      // ERROR_ACCESS_DENIED
    StatusInvalidHandle = 6,     // ERROR_INVALID_HANDLE
    StatusSharingViolation = 32, // ERROR_SHARING_VIOLATION
    StatusFileExists = 80,       // ERROR_FILE_EXISTS
    StatusInvalidParameter = 87, // ERROR_INVALID_PARAMETER
    StatusMoreData = 234,        // ERROR_MORE_DATA
    StatusNoMoreItems = 259,     // ERROR_NO_MORE_ITEMS
    StatusKeyDeleted = 1018,     // ERROR_KEY_DELETED
    StatusBadDatabase = 1009,    // ERROR_BADDB: the store cannot be read
};

// The system's text for a status, as the Windows message table words it.
QString statusText(long status);

} // namespace tessarin::win
