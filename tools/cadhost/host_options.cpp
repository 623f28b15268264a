/*
 * Parses the command line into HostOptions, then fills each environment-backed option not given
 * there from its variable. One table maps those options to their variables and, together with
 * --play and --clsid, decides which arguments take a value. apply converts one value for any
 * option from either source, so both sources are checked alike. An unknown argument, a missing
 * value or an invalid value ends parsing with a German message in error.
 */
#include "host_options.h"

#include <QHash>

namespace tessarin::cadhost {

namespace {

const QHash<QString, const char*>& environmentNames() {
    // Only the options listed here can come from the environment; --play, --clsid and the mode
    // switches cannot.
    static const QHash<QString, const char*> names = {
        {QStringLiteral("--release"), "TESSARIN_CADHOST_RELEASE"},
        {QStringLiteral("--journal"), "TESSARIN_CADHOST_JOURNAL"},
        {QStringLiteral("--fail-calls"), "TESSARIN_CADHOST_FAIL_CALLS"},
        {QStringLiteral("--busy"), "TESSARIN_CADHOST_BUSY"},
        {QStringLiteral("--slow"), "TESSARIN_CADHOST_SLOW"},
        {QStringLiteral("--exit-in-call"), "TESSARIN_CADHOST_EXIT_IN_CALL"},
        {QStringLiteral("--menugroup"), "TESSARIN_CADHOST_MENUGROUPS"},
        {QStringLiteral("--on-command"), "TESSARIN_CADHOST_ON_COMMAND"},
    };
    return names;
}

bool apply(HostOptions& options, const QString& option, const QString& value, QString& error) {
    // ok starts true, so options without a check, such as --journal, always succeed.
    bool ok = true;
    if (option == QLatin1String("--release")) {
        ok = releaseFromText(value, options.release);
    } else if (option == QLatin1String("--journal")) {
        options.journal = value;
    } else if (option == QLatin1String("--fail-calls")) {
        ok = FailurePlan::parseCount(value, options.failures.failCalls, options.failures.failMember);
    } else if (option == QLatin1String("--exit-in-call")) {
        ok = FailurePlan::parseCount(value, options.failures.exitInCall, options.failures.exitMember);
    } else if (option == QLatin1String("--busy")) {
        // A value that is no number leaves ok false, and a negative number of seconds is refused
        // as well.
        options.failures.busySeconds = value.toDouble(&ok);
        ok = ok && options.failures.busySeconds >= 0;
    } else if (option == QLatin1String("--slow")) {
        options.failures.slowMilliseconds = value.toInt(&ok);
        ok = ok && options.failures.slowMilliseconds >= 0;
    } else if (option == QLatin1String("--menugroup")) {
        // Groups are appended, so repeated --menugroup options add up.
        for (const QString& group : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            options.menuGroups << group.trimmed();
    } else if (option == QLatin1String("--on-command")) {
        for (const QString& pair : value.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const qsizetype equals = pair.indexOf(QLatin1Char('='));
            // Each pair needs '=' with text on both sides, so "a=" and "=b" fail. Once a pair
            // fails, ok stays false and later pairs are not added, while earlier ones remain.
            ok = ok && equals > 0 && equals < pair.size() - 1;
            if (ok)
                options.commandScripts
                    << qMakePair(pair.left(equals).trimmed(), pair.mid(equals + 1).trimmed());
        }
    } else if (option == QLatin1String("--clsid")) {
        options.classId = value.trimmed();
        // Only the surrounding braces are checked, not what lies between them.
        ok = options.classId.startsWith(QLatin1Char('{')) && options.classId.endsWith(QLatin1Char('}'));
    } else if (option == QLatin1String("--play")) {
        // --play sets the mode, so it overrides an earlier --register or --unregister, and a later
        // one overrides it.
        options.mode = HostOptions::Mode::Play;
        options.script = value;
    }
    if (!ok)
        error = QStringLiteral("Ungültiger Wert für %1: %2").arg(option, value);
    return ok;
}

} // namespace

std::optional<HostOptions> HostOptions::parse(const QStringList& arguments, QString& error) {
    HostOptions options;
    QStringList given;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString argument = arguments.at(i);
        // The automation flag that the registry entry adds is skipped in either spelling and any
        // case.
        if (argument.compare(QLatin1String("/Automation"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("-Automation"), Qt::CaseInsensitive) == 0)
            continue;
        if (argument == QLatin1String("--register")) {
            options.mode = Mode::Register;
            continue;
        }
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.mode = Mode::Help;
            // --help returns at once, ignoring the rest of the command line and the environment.
            return options;
        }
        if (argument == QLatin1String("--unregister")) {
            options.mode = Mode::Unregister;
            continue;
        }
        const bool takesValue = environmentNames().contains(argument) ||
                                argument == QLatin1String("--play") || argument == QLatin1String("--clsid");
        if (!takesValue) {
            error = QStringLiteral("Unbekannte Angabe: ") + argument;
            return std::nullopt;
        }
        // A value option as the last argument has nothing to take.
        if (i + 1 >= arguments.size()) {
            error = QStringLiteral("Wert fehlt für ") + argument;
            return std::nullopt;
        }
        // ++i consumes the value, so it is never read as an option itself.
        if (!apply(options, argument, arguments.at(++i), error))
            return std::nullopt;
        // Remembered so that the environment neither overwrites a command-line value nor, for menu
        // groups and command scripts, adds to it.
        given << argument;
    }
    for (auto it = environmentNames().begin(); it != environmentNames().end(); ++it) {
        // A variable that is set but empty is still applied, so its value goes through the same
        // check as a command-line one.
        if (given.contains(it.key()) || !qEnvironmentVariableIsSet(it.value()))
            continue;
        if (!apply(options, it.key(), qEnvironmentVariable(it.value()), error))
            return std::nullopt;
    }
    return options;
}

QString HostOptions::usage() {
    return QStringLiteral(
        "Aufruf: tessarin-cadhost [ANGABEN]\n"
        "Der Ersatz des CAD-Programms: meldet sich als \"AutoCAD.Application\" an und\n"
        "bedient die Aufrufe, die Kardune Tessarin macht.\n"
        "\n"
        "  --register | --unregister  die Einträge in der Registrierung schreiben oder\n"
        "                             entfernen, dann enden\n"
        "  --release 14|15            die Version, die er spielt (Vorgabe 15)\n"
        "  --clsid {KLASSEN-ID}       die Klassen-ID, unter der er sich anmeldet\n"
        "  --journal DATEI            jeden Aufruf und Befehl in DATEI anhängen\n"
        "  --play SKRIPT              das Skript des CAD-seitigen Moduls abspielen, dann enden\n"
        "                             (mit 1 und dem Schritt, wenn einer scheitert)\n"
        "  --menugroup NAME           eine geladene Menügruppe (mehrmals möglich)\n"
        "  --on-command WORT=SKRIPT   auf den Befehl WORT das SKRIPT abspielen\n"
        "  --fail-calls N[:MEMBER]    die nächsten N Aufrufe (von MEMBER) scheitern lassen\n"
        "  --exit-in-call N[:MEMBER]  beim N-ten Aufruf (von MEMBER) enden\n"
        "  --busy SEKUNDEN            so lange beschäftigt antworten\n"
        "  --slow MILLISEKUNDEN       jeden Aufruf so lange verzögern\n"
        "  --help                     diese Hilfe zeigen\n"
        "\n"
        "Jede Angabe außer --register, --unregister, --clsid, --play und --help kann auch\n"
        "aus der Umgebung kommen: TESSARIN_CADHOST_RELEASE, _JOURNAL, _FAIL_CALLS, _BUSY,\n"
        "_SLOW, _EXIT_IN_CALL, _MENUGROUPS (durch \";\" getrennt), _ON_COMMAND.\n");
}

} // namespace tessarin::cadhost
