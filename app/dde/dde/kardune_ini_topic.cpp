#include "dde/kardune_ini_topic.h"

#include "fennick/named_globals.h"
#include "gui/message_service.h"
#include "harrowin/table_text.h"
#include "tables/text_rules.h"
#include "utility/ini_filespec.h"
#include "utility/log_file.h"
#include "win/profile.h"

#include <QRegularExpression>

namespace tessarin::dde {

namespace {

// Sections that hold the start of the system, its folders, its logging and
// the CAD program's start settings.
bool isSystemSection(const QString& section) {
    const QString name = tables::comparableName(section);
    return name == QLatin1String("SYSTEM") || name == QLatin1String("VERZEICHNISSE") ||
           name == QLatin1String("ACAD");
}

// A value that names a folder or a program: a path, a drive, or a file that
// can be run.
bool namesProgramOrFolder(const QString& value) {
    static const QRegularExpression pathLike(
        QStringLiteral(R"([\\/]|^\s*[A-Za-z]:|\.(exe|com|bat|cmd|sh|arx|vlx|lsp|dll|so)\s*$|^\s*~)"),
        QRegularExpression::CaseInsensitiveOption);
    return pathLike.match(value).hasMatch();
}

} // namespace

bool KarduneIniTopic::clientMayWrite(const QString& section, const QString& key, const QString& current,
                                     const QString& value) {
    return !section.trimmed().isEmpty() && !key.trimmed().isEmpty() && !isSystemSection(section) &&
           !namesProgramOrFolder(current) && !namesProgramOrFolder(value);
}

bool KarduneIniTopic::execute(const DdeCommand& command) {
    const qsizetype bar = command.argument.indexOf(u'|');
    if (bar < 0)
        return refuse(QStringLiteral("Kardune.INI: Eintrag ohne Wert abgelehnt: ") + command.word + u'|' +
                      command.argument);
    // Composed as the file will hold them, so that the log names the entry
    // as it would stand there.
    const QString section = harrowin::composedText(command.word);
    const QString key = harrowin::composedText(command.argument.left(bar));
    const QString value = harrowin::composedText(command.argument.mid(bar + 1));
    const QVariant global = fennick::GetGlobal(QStringLiteral("OINI"));
    if (!global.canConvert<utility::IniFileSpec>())
        return refuse(QStringLiteral("Kardune.INI: keine INI-Datei"));
    utility::IniFileSpec ini = global.value<utility::IniFileSpec>();
    if (!win::isWritableProfileEntry(section, key, value))
        return refuse(QStringLiteral("Kardune.INI: Zeilenumbruch, NUL, \"]\" oder \"=\" in [%1] %2 abgelehnt")
                          .arg(section, key));
    if (const QString refusal = win::unstorableProfileTextRefusal(section, key, value); !refusal.isEmpty())
        return refuse(QStringLiteral("Kardune.INI: Eintrag abgelehnt: ") + refusal);
    if (!clientMayWrite(section, key, ini.GetString(section, key), value))
        return refuse(
            QStringLiteral("Kardune.INI: Schreiben von [%1] %2=%3 abgelehnt").arg(section, key, value));
    ini.WriteString(section, key, value);
    return true;
}

bool KarduneIniTopic::refuse(const QString& reason) {
    gui::MessageService::instance().beep(win::BeepSound::Warning);
    log_.Write(reason);
    return false;
}

} // namespace tessarin::dde
