#pragma once
// What a data server read of a record when it came to it: which record,
// whether it was deleted, and the values of the fields that tell it from
// another record that took its place. A save compares it with the record as
// it stands in the file under the record's lock.
#include <QVariantList>

namespace tessarin::harrowin {

struct RecordReading {
    long recno = 0;
    bool deleted = false;
    QVariantList identity; // the identifying fields' values, in their order

    bool operator==(const RecordReading&) const = default;
};

} // namespace tessarin::harrowin
