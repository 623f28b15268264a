#pragma once
// The id counter: a table of named counters (SEARCHKEY, the counter's name;
// COUNTER, its last number) from which NewID draws the next number. The number
// is stored under a lock before it is answered, so two servers or processes
// never get the same one.
#include "harrowin/harrowin_export.h"
#include "harrowin/my_server.h"

#include <functional>

namespace tessarin::harrowin {

class HARROWIN_EXPORT dbAutoInc : public MyServer {
    Q_OBJECT

public:
    // The counter table; a bare name is taken in the program folder (in the
    // current folder while no program folder is known). The table is
    // created empty when it is missing.
    explicit dbAutoInc(const QString& file = QStringLiteral("AUTOINC.DBF"), bool shared = true,
                       bool readOnly = false, const QString& driver = QStringLiteral("DBFNTX"));
    ~dbAutoInc() override;

    // The next number of the named counter (names compare without regard to
    // case): 1 for a counter not seen before. 0 when the table is not open or
    // the number could not be stored.
    long NewID(const QString& counterName);

    // The layout of a new counter table.
    static FieldList Structure();

    // How the counter finds the program folder; set once by the layer that
    // knows it, so that this library needs nothing above it.
    static void SetProgramFolder(std::function<QString()> folder);

private:
    bool findCounter(const QString& key);
    bool waitFor(const std::function<bool()>& lock);
    long nextNumber(const QString& counterName, const QString& key);
};

} // namespace tessarin::harrowin
