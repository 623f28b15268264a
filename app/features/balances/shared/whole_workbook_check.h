#pragma once
// Reads a written workbook back before it is given its name: the zip
// archive's directory, every part's place and sizes, its checksum, and
// every XML part to its end. A part that was cut short while being written
// (a full disk, a file-size limit) fails here, although the archive around
// it may be in order.
#include <QString>

namespace tessarin::balances {

// True when the archive `file` is whole and every one of its parts reads to
// its end; `file` is read, never changed.
bool isWholeWorkbook(const QString& file);

} // namespace tessarin::balances
