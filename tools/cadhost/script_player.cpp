/*
 * Runs a step script line by line: each line is split into words, an ending "-> NAME" is taken
 * off, kept names are put in, and the step goes to a fresh DDE conversation or to an automation
 * object. Each answer comes back as an Outcome, whose text is journaled and, on success, kept
 * under NAME for later steps, as text in kept_ or as an object in keptObjects_. The running
 * system's object is looked up once and held in system_ for the steps that follow. Failures are
 * collected rather than stopping the script.
 */
#include "script_player.h"

#include "../input_file.h"
#include "ipc/automation_client.h"
#include "ipc/dde_client.h"
#include "ipc/member_path.h"
#include "ipc/registry_classes_root.h"
#include "journal.h"

#include <QFile>
#include <QRegularExpression>

namespace tessarin::cadhost {

const QString ScriptPlayer::automationProgId = QStringLiteral("Tessarin2000.Application");

bool ScriptPlayer::playFile(const QString& file) {
    QByteArray script;
    if (const int error = tools::readInputFile(file, script)) {
        const QString failure = tools::inputFileFailure(QStringLiteral("Das Skript ") + file, error);
        journal_.write(QStringLiteral("PLAY %1 -> FEHLER %2").arg(Journal::quote(file), failure));
        failures_ << failure;
        return false;
    }
    return play(QString::fromUtf8(script));
}

bool ScriptPlayer::play(const QString& script) {
    bool allGood = true;
    int lineNumber = 0;
    // Line numbers count every line, blank and comment lines too, so a failure names the line as
    // it stands in the file; trimmed also drops a carriage return before the line end.
    for (const QString& raw : script.split(QLatin1Char('\n'))) {
        ++lineNumber;
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // playStep comes first so that a failed step never keeps later steps from running.
        allGood = playStep(line, lineNumber) && allGood;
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
                // A backslash takes the next character as it is; a backslash that ends the line is
                // kept itself.
                if (c == QLatin1Char('\\') && i < line.size())
                    word += line.at(i++);
                else
                    word += c;
            }
            if (!closed)
                return std::nullopt;
        } else {
            // A quote inside a bare word is an ordinary character, and a quoted word ends at its
            // closing quote, so "a"b gives the two words a and b.
            while (i < line.size() && !line.at(i).isSpace())
                word += line.at(i++);
        }
        result << word;
    }
    return result;
}

bool ScriptPlayer::playStep(const QString& line, int lineNumber) {
    std::optional<QStringList> parts = words(line);
    Outcome outcome;
    if (!parts || parts->isEmpty()) {
        outcome.journalText = QStringLiteral("Schritt nicht lesbar");
    } else {
        QString keepAs;
        // At least three words are needed so that the step keeps one: "get X -> P" keeps P, but
        // "-> P" alone is played as it stands.
        if (parts->size() >= 3 && parts->at(parts->size() - 2) == QLatin1String("->")) {
            keepAs = parts->takeLast();
            parts->removeLast();
        }
        outcome = runStep(*parts);
        if (outcome.ok && !keepAs.isEmpty())
            keep(keepAs, outcome);
    }
    // The journal shows the line as written, with $NAME and the arrow still in it, not the words
    // that were run.
    journal_.write(QStringLiteral("PLAY ") + line + QStringLiteral(" -> ") +
                   (outcome.ok ? outcome.journalText : QStringLiteral("FEHLER ") + outcome.journalText));
    if (!outcome.ok)
        failures_ << QStringLiteral("Schritt in Zeile %1 fehlgeschlagen: %2 -> %3")
                         .arg(lineNumber)
                         .arg(line, outcome.journalText);
    return outcome.ok;
}

void ScriptPlayer::keep(const QString& name, const Outcome& outcome) {
    // A name holds either text or an object; keeping one kind drops the other, so a later $NAME
    // always means the latest answer.
    if (outcome.object.isNull()) {
        keptObjects_.remove(name);
        kept_.insert(name, outcome.value);
    } else {
        kept_.remove(name);
        keptObjects_.insert(name, outcome.object);
    }
}

ipc::AutomationObject ScriptPlayer::keptObjectOf(QString& member) const {
    if (!member.startsWith(QLatin1Char('$')))
        return {};
    const qsizetype point = member.indexOf(QLatin1Char('.'));
    if (point < 0)
        return {};
    // The name runs from after the $ to the first dot: "$PROJEKT.WRITEDB" looks up PROJEKT and,
    // when it is kept, leaves the member WRITEDB.
    const ipc::AutomationObject object = keptObjects_.value(member.mid(1, point - 1));
    // An unknown object name leaves the member whole, so substitute may still put a kept text in
    // its place or fail it as unknown.
    if (!object.isNull())
        member.remove(0, point + 1);
    return object;
}

ScriptPlayer::Outcome ScriptPlayer::runStep(QStringList words) {
    Outcome outcome;
    const QString verb = words.first().toLower();
    const bool automation =
        verb == QLatin1String("get") || verb == QLatin1String("put") || verb == QLatin1String("call");
    // A kept object is not text: it is taken off its member before the
    // kept texts are put in.
    const ipc::AutomationObject start =
        automation && words.size() >= 2 ? keptObjectOf(words[1]) : ipc::AutomationObject();
    if (!substitute(words, outcome.journalText))
        return outcome;
    if (verb == QLatin1String("request") || verb == QLatin1String("poke") || verb == QLatin1String("execute"))
        return ddeStep(words);
    if (automation)
        return automationStep(words, start);
    outcome.journalText = QStringLiteral("Unbekannter Schritt");
    return outcome;
}

bool ScriptPlayer::substitute(QStringList& words, QString& error) const {
    static const QRegularExpression reference(QStringLiteral("\\$([A-Za-z_][A-Za-z0-9_]*)"));
    for (QString& word : words) {
        QString result;
        qsizetype done = 0;
        // Replaced text is not scanned again, and a name takes every letter, digit and underscore
        // after the $: with X kept as 1, "a$X-b" becomes "a1-b", but "$XY" looks for XY.
        for (const QRegularExpressionMatch& match : reference.globalMatch(word)) {
            const auto kept = kept_.constFind(match.captured(1));
            if (kept == kept_.constEnd()) {
                error = QStringLiteral("Unbekannter Wert ") + match.captured(0);
                return false;
            }
            result += word.mid(done, match.capturedStart() - done) + *kept;
            done = match.capturedEnd();
        }
        word = result + word.mid(done);
    }
    return true;
}

ScriptPlayer::Outcome ScriptPlayer::ddeStep(const QStringList& words) {
    Outcome outcome;
    const QString verb = words.first().toLower();
    // The count includes the verb: request and execute take service, topic and one item or
    // command, and poke also takes its data.
    const qsizetype wanted = verb == QLatin1String("poke") ? 5 : 4;
    if (words.size() != wanted) {
        outcome.journalText = QStringLiteral("Falsche Anzahl von Angaben");
        return outcome;
    }
    ipc::DdeClient client;
    // A failed connect returns before any transaction, with the client's error as the step's text.
    if (!client.connectTo(words.at(1), words.at(2))) {
        outcome.journalText = client.errorText();
        return outcome;
    }
    if (verb == QLatin1String("request")) {
        const std::optional<QString> value = client.request(words.at(3));
        outcome.ok = value.has_value();
        outcome.value = value.value_or(QString());
        outcome.journalText = outcome.ok ? Journal::quote(outcome.value) : client.errorText();
    } else {
        outcome.ok = verb == QLatin1String("poke") ? client.poke(words.at(3), words.at(4))
                                                   : client.execute(words.at(3));
        // Poke and execute answer only success, kept as the text OK.
        outcome.value = outcome.ok ? QStringLiteral("OK") : QString();
        outcome.journalText = outcome.ok ? outcome.value : client.errorText();
    }
    client.disconnectFrom();
    return outcome;
}

ScriptPlayer::Outcome ScriptPlayer::automationStep(const QStringList& words,
                                                   const ipc::AutomationObject& start) {
    Outcome outcome;
    const QString verb = words.first().toLower();
    const bool wellFormed = (verb == QLatin1String("call") && words.size() >= 2) ||
                            (verb == QLatin1String("get") && words.size() == 2) ||
                            (verb == QLatin1String("put") && words.size() == 3);
    if (!wellFormed) {
        outcome.journalText = QStringLiteral("Falsche Anzahl von Angaben");
        return outcome;
    }
    // The running system's object is fetched only when a step has no kept start object and none
    // was fetched yet; a failed fetch leaves system_ null, so the next step tries again.
    if (start.isNull() && system_.isNull()) {
        const ipc::RegistryClassesRoot registry;
        ipc::AutomationClient client(registry);
        system_ = client.GetActiveObject(automationProgId);
        if (system_.isNull()) {
            outcome.journalText = client.lastError().description();
            return outcome;
        }
    }
    const auto errorText = [](const ipc::AutomationError& error) {
        return QStringLiteral("%1 (%2)").arg(error.description(), error.subsystem());
    };
    const ipc::MemberPath reached = ipc::followMemberPath(start.isNull() ? system_ : start, words.at(1));
    if (!reached.ok()) {
        outcome.journalText = errorText(reached.error);
        return outcome;
    }
    ipc::AutomationResult result;
    if (verb == QLatin1String("get")) {
        result = reached.object.get(reached.member);
    } else if (verb == QLatin1String("put")) {
        // The value and every call argument travel as text.
        result = reached.object.put(reached.member, words.at(2));
    } else {
        QVariantList arguments;
        for (const QString& argument : words.mid(2))
            arguments << argument;
        result = reached.object.invoke(reached.member, arguments);
    }
    if (!result.ok()) {
        outcome.journalText = errorText(result.error);
        return outcome;
    }
    outcome.ok = true;
    // Only an answer whose type is an automation object fills outcome.object, which keep then
    // stores as an object.
    if (result.value.metaType() == QMetaType::fromType<ipc::AutomationObject>())
        outcome.object = result.value.value<ipc::AutomationObject>();
    outcome.journalText = Journal::valueText(result.value);
    // value is the text kept under a name; journalText is the same answer in journal notation, so
    // text shows quoted there.
    outcome.value = result.value.toString();
    return outcome;
}

} // namespace tessarin::cadhost
