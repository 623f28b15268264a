#include "script_player.h"

#include "ipc/automation_client.h"
#include "ipc/dde_client.h"
#include "ipc/registry_classes_root.h"
#include "journal.h"

#include <QFile>

namespace tessarin::cadhost {

const QString ScriptPlayer::automationProgId = QStringLiteral("Tessarin2000.Application");

bool ScriptPlayer::playFile(const QString& file) {
    QFile script(file);
    if (!script.open(QIODevice::ReadOnly | QIODevice::Text)) {
        journal_.write(QStringLiteral("PLAY %1 -> FEHLER Skript nicht lesbar: %2")
                           .arg(Journal::quote(file), script.errorString()));
        return false;
    }
    return play(QString::fromUtf8(script.readAll()));
}

bool ScriptPlayer::play(const QString& script) {
    bool allGood = true;
    for (const QString& raw : script.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        allGood = playStep(line) && allGood;
    }
    return allGood;
}

std::optional<QStringList> ScriptPlayer::words(const QString& line) {
    QStringList result;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line.at(i).isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line.at(i) == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const QChar c = line.at(i++);
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\') && i < line.size())
                    word += line.at(i++);
                else
                    word += c;
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (i < line.size() && !line.at(i).isSpace())
                word += line.at(i++);
        }
        result << word;
    }
    return result;
}

bool ScriptPlayer::playStep(const QString& line) {
    QString answer;
    bool ok = false;
    const std::optional<QStringList> parts = words(line);
    if (!parts || parts->isEmpty()) {
        answer = QStringLiteral("Schritt nicht lesbar");
    } else {
        const QString verb = parts->first().toLower();
        if (verb == QLatin1String("request") || verb == QLatin1String("poke") ||
            verb == QLatin1String("execute"))
            ok = ddeStep(*parts, answer);
        else if (verb == QLatin1String("get") || verb == QLatin1String("put") ||
                 verb == QLatin1String("call"))
            ok = automationStep(*parts, answer);
        else
            answer = QStringLiteral("Unbekannter Schritt");
    }
    journal_.write(QStringLiteral("PLAY ") + line + QStringLiteral(" -> ") +
                   (ok ? answer : QStringLiteral("FEHLER ") + answer));
    return ok;
}

bool ScriptPlayer::ddeStep(const QStringList& words, QString& answer) {
    const QString verb = words.first().toLower();
    const qsizetype wanted = verb == QLatin1String("poke") ? 5 : 4;
    if (words.size() != wanted) {
        answer = QStringLiteral("Falsche Anzahl von Angaben");
        return false;
    }
    ipc::DdeClient client;
    if (!client.connectTo(words.at(1), words.at(2))) {
        answer = client.errorText();
        return false;
    }
    bool ok = false;
    if (verb == QLatin1String("request")) {
        const std::optional<QString> value = client.request(words.at(3));
        ok = value.has_value();
        answer = ok ? Journal::quote(*value) : client.errorText();
    } else {
        ok = verb == QLatin1String("poke") ? client.poke(words.at(3), words.at(4))
                                           : client.execute(words.at(3));
        answer = ok ? QStringLiteral("OK") : client.errorText();
    }
    client.disconnectFrom();
    return ok;
}

bool ScriptPlayer::automationStep(const QStringList& words, QString& answer) {
    const QString verb = words.first().toLower();
    const bool wellFormed = (verb == QLatin1String("call") && words.size() >= 2) ||
                            (verb == QLatin1String("get") && words.size() == 2) ||
                            (verb == QLatin1String("put") && words.size() == 3);
    if (!wellFormed) {
        answer = QStringLiteral("Falsche Anzahl von Angaben");
        return false;
    }
    if (system_.isNull()) {
        const ipc::RegistryClassesRoot registry;
        ipc::AutomationClient client(registry);
        system_ = client.GetActiveObject(automationProgId);
        if (system_.isNull()) {
            answer = client.lastError().description();
            return false;
        }
    }
    ipc::AutomationResult result;
    if (verb == QLatin1String("get")) {
        result = system_.get(words.at(1));
    } else if (verb == QLatin1String("put")) {
        result = system_.put(words.at(1), words.at(2));
    } else {
        QVariantList arguments;
        for (const QString& argument : words.mid(2))
            arguments << argument;
        result = system_.invoke(words.at(1), arguments);
    }
    if (!result.ok()) {
        answer = QStringLiteral("%1 (%2)").arg(result.error.description(), result.error.subsystem());
        return false;
    }
    answer = Journal::valueText(result.value);
    return true;
}

} // namespace tessarin::cadhost
