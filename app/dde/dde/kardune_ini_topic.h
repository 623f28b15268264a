#pragma once
// The topic KARDUNE_INI: the CAD-side module writes its own entries of
// "Kardune.INI" as "section|key|value". Entries that decide which program
// the system starts, where it keeps its data, its logging and how the CAD
// program starts are not the client's to change, no text may break the
// file's lines or names, and no letter may be one the file (Windows-1252)
// cannot hold: those writes are refused.
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

namespace tessarin::utility {
class LogFile;
}

namespace tessarin::dde {

class TESSARIN_APP_DDE_EXPORT KarduneIniTopic : public DdeTopic {
public:
    // Refusals are written to `log`.
    explicit KarduneIniTopic(utility::LogFile& log) : log_(log) {}

    QString name() const override { return QStringLiteral("KARDUNE_INI"); }
    QStringList items() const override { return {QStringLiteral("EINTRAG")}; }
    QString request(const QString&) override { return {}; }
    bool execute(const DdeCommand& command) override;

    // Whether a client may set `key` of `section` from `current` to `value`.
    static bool clientMayWrite(const QString& section, const QString& key, const QString& current,
                               const QString& value);

private:
    // Beeps and logs; answers false.
    bool refuse(const QString& reason);

    utility::LogFile& log_;
};

} // namespace tessarin::dde
