#pragma once
// The server through which the system writes and reads a balance table: the
// table opened shared with the compound-index driver, its tags CODE_NR
// (controlling, "UPPER(CODE_NR)") and OBJ_ID ("UPPER(OBJ_ID)") built anew from
// the records under the table's file lock. When another server or program
// has the table open and its index is sound, the index is kept as it is, so
// that nobody's open index is rebuilt under them for nothing.
#include "harrowin/my_server.h"
#include "services/tessarin_app_services_export.h"

namespace tessarin::balance_tables {

class TESSARIN_APP_SERVICES_EXPORT FLSERVER : public harrowin::MyServer {
    Q_OBJECT

public:
    // `file`: folder, kind, "_" and name; ".DBF" is added unless it ends so.
    explicit FLSERVER(const QString& file, QObject* parent = nullptr);

    // Both tags are there with their keys and hold one key per record.
    bool IndexSound();
    // Whether the tags were built anew by this open.
    bool IndexRebuilt() const { return rebuilt_; }

private:
    bool rebuildTags();

    bool rebuilt_ = false;
};

} // namespace tessarin::balance_tables
