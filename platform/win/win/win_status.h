#pragma once
// The Win32 status codes that the system's registry and file routines answer
// and compare against.
#include "win/tessarin_win_export.h"
#include <QString>

namespace tessarin::win {

enum Status : long {
    StatusSuccess = 0,           // ERROR_SUCCESS
    StatusFileNotFound = 2,      // ERROR_FILE_NOT_FOUND
    StatusPathNotFound = 3,      // ERROR_PATH_NOT_FOUND
    StatusAccessDenied = 5,      // ERROR_ACCESS_DENIED
    StatusInvalidHandle = 6,     // ERROR_INVALID_HANDLE
    StatusOutOfMemory = 14,      // ERROR_OUTOFMEMORY
    StatusSharingViolation = 32, // ERROR_SHARING_VIOLATION
    StatusLockViolation = 33,    // ERROR_LOCK_VIOLATION: the store stayed locked too long
    StatusFileExists = 80,       // ERROR_FILE_EXISTS
    StatusAlreadyExists = 183,   // ERROR_ALREADY_EXISTS
    StatusInvalidParameter = 87, // ERROR_INVALID_PARAMETER
    StatusMoreData = 234,        // ERROR_MORE_DATA
    StatusNoMoreItems = 259,     // ERROR_NO_MORE_ITEMS
    StatusKeyDeleted = 1018,     // ERROR_KEY_DELETED
    StatusBadDatabase = 1009,    // ERROR_BADDB: the store cannot be read
    StatusIoFailed = 1016,       // ERROR_REGISTRY_IO_FAILED: the store cannot be written
};

// The system's text for a status, as the Windows message table words it.
TESSARIN_WIN_EXPORT QString statusText(long status);

} // namespace tessarin::win
