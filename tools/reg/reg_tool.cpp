/*
 * A registry command-line tool: run turns the arguments into Options, checks the count of
 * positional arguments and the root key, then hands over to one of five commands. Each command
 * opens its own RegistryStore. A non-zero store status becomes a German line through statusMessage
 * with exit 1, and a call the tool does not understand gets exit 2 followed by the help text.
 * Export turns the key tree into text with RegistryTextFormat and writes the file whole. Import
 * reads the file, parses all of it, and only then passes every key to the store in one writeTree
 * call.
 */
#include "reg_tool.h"

#include "../input_file.h"
#include "core/whole_file_write.h"
#include "registry_text_format.h"
#include "win/registry_store.h"
#include "win/win_status.h"

#include <QFile>

namespace tessarin::tools {

using win::RegistryRoot;
using win::RegistryStore;
using win::RegistryType;
using win::RegistryValue;

// The has... flags tell "not given" apart from "given empty". For example, /ve sets hasName with
// an empty name, which means the key's default value.
struct RegTool::Options {
    QString command;
    RegistryRoot root = win::RootCurrentUser;
    QString keyText; // as given, for messages
    QString path;
    QString file;
    bool hasName = false;
    QString name;
    bool hasType = false;
    RegistryType type = RegistryType::String;
    bool hasData = false;
    QString data;
};

namespace {

// Maps a store status to its German message. Only the I/O case uses fileFault, falling back to a
// general wording when it is empty. A status not listed is shown by its number.
QString statusMessage(long status, const QString& fileFault) {
    switch (status) {
    case win::StatusFileNotFound:
        return QStringLiteral("Der Schlüssel oder Wert wurde nicht gefunden.");
    case win::StatusAccessDenied:
        return QStringLiteral(
            "Der Zugriff wurde verweigert (ein Schlüssel mit Unterschlüsseln, ein Hauptschlüssel "
            "oder eine nicht beschreibbare Registrierungsdatei).");
    case win::StatusInvalidParameter:
        return QStringLiteral("Der Schlüsselname ist ungültig (leerer Teil zwischen zwei \\, Steuerzeichen, "
                              "mehr als 255 Zeichen, mehr als 512 Ebenen) oder ein Wertname länger als "
                              "16383 Zeichen.");
    case win::StatusBadDatabase:
        return QStringLiteral("Die Registrierungsdatei ist beschädigt oder keine Registrierungsdatei.");
    case win::StatusLockViolation:
        return QStringLiteral("Die Registrierungsdatei ist von einem anderen Programm gesperrt.");
    case win::StatusIoFailed:
        // Whether a read or a write failed, and the system's cause.
        return QStringLiteral(
                   "Die Registrierungsdatei kann nicht benutzt werden (%1); nichts wurde geändert.")
            .arg(fileFault.isEmpty() ? QStringLiteral("sie kann nicht gelesen oder geschrieben werden")
                                     : fileFault);
    case win::StatusOutOfMemory:
        return QStringLiteral("Der Arbeitsspeicher reicht nicht; nichts wurde geändert.");
    case win::StatusPathNotFound:
        return QStringLiteral("Die Registrierungsdatei hat keinen Namen.");
    default:
        return QStringLiteral("Die Registrierung meldet den Status %1.").arg(status);
    }
}

// Messages get the "Fehler: " prefix and exit 1.
int fail(QTextStream& err, const QString& message) {
    err << QStringLiteral("Fehler: ") << message << Qt::endl;
    return 1;
}

// A command line the tool does not understand: what is wrong, then the help.
int wrongCall(QTextStream& err, const QString& message) {
    err << QStringLiteral("Fehler: ") << message << Qt::endl << Qt::endl << RegTool::helpText();
    return 2;
}

// The reason is read from the same store that failed, since failureReason belongs to that store's
// last operation.
int failStatus(QTextStream& err, long status, const RegistryStore& store) {
    return fail(err, statusMessage(status, store.failureReason()));
}

// The root name is the text before the first backslash; the rest is the path with trailing
// backslashes removed. For example, "HKCU\A\B\\" gives the current-user root and path "A\B".
// "HKCU" and "HKCU\" both give an empty path, the root itself.
bool parseKey(const QString& text, RegistryRoot& root, QString& path) {
    const qsizetype slash = text.indexOf(QLatin1Char('\\'));
    if (!win::rootFromName(slash < 0 ? text : text.left(slash), root))
        return false;
    path = slash < 0 ? QString() : text.mid(slash + 1);
    while (path.endsWith(QLatin1Char('\\')))
        path.chop(1);
    return true;
}

// Builds the value from /d according to /t. It answers false with a German message when the text
// does not fit the type.
bool parseData(const RegTool::Options& o, RegistryValue& value, QString& error) {
    switch (o.type) {
    case RegistryType::DWord: {
        bool ok = true;
        qint64 number = 0;
        // An empty text leaves ok true and number 0, so "/t REG_DWORD" without /d stores 0.
        if (o.data.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
            number = o.data.mid(2).toLongLong(&ok, 16);
        else if (!o.data.isEmpty())
            number = o.data.toLongLong(&ok, 10);
        // Numbers from -2147483648 up to 0xffffffff are let through. The cast to uint32 keeps
        // negatives modulo 2^32, so "-1" is stored as 4294967295.
        if (!ok || number < -2147483648LL || number > 0xffffffffLL) {
            error =
                QStringLiteral("REG_DWORD erwartet eine Zahl von 0 bis 4294967295 oder 0x..., nicht \"%1\".")
                    .arg(o.data);
            return false;
        }
        value = RegistryValue::dword(std::uint32_t(number));
        return true;
    }
    case RegistryType::Binary: {
        QString hex = o.data;
        // Spaces and commas are only separators, so "01 ff,00" becomes "01ff00", which is three
        // bytes.
        hex.remove(QLatin1Char(' ')).remove(QLatin1Char(','));
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        // Both an odd number of digits and a byte count that is not half the digit count refuse
        // the text. For example, "abc" has three digits and is refused.
        if (hex.size() % 2 != 0 || bytes.size() * 2 != hex.size()) {
            error =
                QStringLiteral("REG_BINARY erwartet Hexadezimalziffern paarweise, nicht \"%1\".").arg(o.data);
            return false;
        }
        value = RegistryValue::binary(bytes);
        return true;
    }
    case RegistryType::MultiString:
        // The separator is the two characters backslash and zero, so "eins\0zwei" gives two
        // strings. Empty data gives an empty list rather than one empty string.
        value =
            RegistryValue::multiString(o.data.isEmpty() ? QStringList() : o.data.split(QLatin1String("\\0")));
        return true;
    default:
        // REG_SZ and REG_EXPAND_SZ keep the text exactly as given.
        value = {o.type, o.data};
        return true;
    }
}

// One line per value: four-space indent and separators, with the empty name shown as "(Standard)".
QString valueLine(const win::NamedRegistryValue& named) {
    const QString name = named.name.isEmpty() ? QStringLiteral("(Standard)") : named.name;
    return QStringLiteral("    %1    %2    %3")
        .arg(name, win::typeName(named.value.type), RegistryTextFormat::dataText(named.value));
}

} // namespace

QString RegTool::helpText() {
    return QStringLiteral(
        "tessarin-reg: die Registrierung von Tessarin ansehen und ändern\n"
        "\n"
        "  tessarin-reg query  SCHLÜSSEL [/v NAME | /ve]\n"
        "      zeigt die Werte und Unterschlüssel eines Schlüssels, mit /v nur einen Wert\n"
        "      (/ve: den Standardwert)\n"
        "  tessarin-reg add    SCHLÜSSEL [/v NAME | /ve] [/t TYP] [/d DATEN] [/f]\n"
        "      legt den Schlüssel an und setzt einen Wert (ohne /v und /ve mit /d: den\n"
        "      Standardwert); TYP ist REG_SZ (Vorgabe), REG_EXPAND_SZ, REG_DWORD (Zahl oder\n"
        "      0x...), REG_BINARY (Hexadezimalziffern) oder REG_MULTI_SZ (Texte getrennt durch \\0)\n"
        "  tessarin-reg delete SCHLÜSSEL [/v NAME | /ve] [/f]\n"
        "      löscht einen Wert, ohne /v den Schlüssel mit allem darunter\n"
        "  tessarin-reg export SCHLÜSSEL DATEI\n"
        "      schreibt den Schlüssel mit allem darunter als Text in die Datei\n"
        "  tessarin-reg import DATEI\n"
        "      liest eine solche Datei und schreibt alles darin auf einmal in die Registrierung\n"
        "\n"
        "SCHLÜSSEL beginnt mit einem Hauptschlüssel: HKEY_CURRENT_USER (HKCU),\n"
        "HKEY_LOCAL_MACHINE (HKLM), HKEY_CLASSES_ROOT (HKCR), HKEY_USERS (HKU),\n"
        "HKEY_CURRENT_CONFIG (HKCC), zum Beispiel HKCU\\SOFTWARE\\Ostrel\\Tessarin2000.\n"
        "Groß- und Kleinschreibung der Namen zählt nicht; \"/f\" wird angenommen und\n"
        "übergangen (es wird nie nachgefragt).\n"
        "\n"
        "Die Registrierung liegt in der Datei, die TESSARIN_REGISTRY nennt, sonst in\n"
        "$XDG_CONFIG_HOME/tessarin/registry.db.\n"
        "\n"
        "Textformat von export und import (UTF-8):\n"
        "  # Kommentar                        Zeilen mit # oder ; und leere Zeilen zählen nicht\n"
        "  [HKEY_CURRENT_USER\\SOFTWARE\\Ostrel\\Tessarin2000]\n"
        "                                     ein Schlüssel; die Werte darunter gehören zu ihm\n"
        "  \"Currentprofile\" = REG_SZ \"Standard\"\n"
        "  @ = REG_SZ \"Text\"                  @ ist der Standardwert des Schlüssels\n"
        "  \"Pfad\" = REG_EXPAND_SZ \"%HOME%/VUV\"\n"
        "  \"Allgemein-Größe_merken\" = REG_DWORD 1          Zahl von 0 bis 4294967295 oder 0x...\n"
        "  \"Daten\" = REG_BINARY 01 ff 00                   Bytes als je zwei Hexadezimalziffern\n"
        "  \"Liste\" = REG_MULTI_SZ \"eins\" \"zwei\"          beliebig viele Texte\n"
        "In Texten stehen \\\" für \", \\\\ für \\, \\n \\r \\t für Zeilenumbruch, Wagenrücklauf\n"
        "und Tabulator, \\0 für das Nullzeichen. Ein Import prüft erst die ganze Datei und\n"
        "schreibt dann alles in einem Schritt, oder bei einem Fehler nichts.\n"
        "\n"
        "Rückgabewert: 0 bei Erfolg, 1 bei einem Fehler (mit Meldung), 2 bei einem Aufruf,\n"
        "der nicht dieser Hilfe folgt (mit Meldung und dieser Hilfe).\n");
}

int RegTool::run(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // Help counts only as the sole argument. "--help" followed by more words falls through to the
    // command check and is refused as an unknown command.
    if (arguments.size() == 1 &&
        (arguments[0] == QLatin1String("--help") || arguments[0] == QLatin1String("-h") ||
         arguments[0] == QLatin1String("/?"))) {
        out << helpText();
        return 0;
    }
    if (arguments.isEmpty())
        return wrongCall(err, QStringLiteral("Es fehlt der Befehl."));
    Options o;
    // Commands are matched in lower case; the message quotes the word as it was typed.
    o.command = arguments[0].toLower();
    static const QStringList commands{QStringLiteral("query"), QStringLiteral("add"),
                                      QStringLiteral("delete"), QStringLiteral("export"),
                                      QStringLiteral("import")};
    if (!commands.contains(o.command))
        return wrongCall(err, QStringLiteral("Unbekannter Befehl \"%1\".").arg(arguments[0]));
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments[i];
        const QString lower = arg.toLower();
        // Consumes the argument after an option by advancing the loop's own index. It answers
        // false when the option is last.
        auto next = [&](QString& target) {
            if (i + 1 >= arguments.size())
                return false;
            target = arguments[++i];
            return true;
        };
        // A later /v or /ve replaces an earlier one, and /ve clears any name given before it.
        if (lower == QLatin1String("/v")) {
            o.hasName = true;
            if (!next(o.name))
                return wrongCall(err, QStringLiteral("/v braucht einen Namen."));
        } else if (lower == QLatin1String("/ve")) {
            o.hasName = true;
            o.name.clear();
        } else if (lower == QLatin1String("/t")) {
            QString type;
            if (!next(type) || !win::typeFromName(type, o.type))
                return wrongCall(err,
                                 QStringLiteral("/t braucht einen Typ: REG_SZ, REG_EXPAND_SZ, REG_DWORD, "
                                                "REG_BINARY oder REG_MULTI_SZ."));
            o.hasType = true;
        } else if (lower == QLatin1String("/d")) {
            o.hasData = true;
            if (!next(o.data))
                return wrongCall(err, QStringLiteral("/d braucht Daten."));
        } else if (lower == QLatin1String("/f")) {
            // Nothing is ever asked.
        } else if (arg.startsWith(QLatin1Char('/')) && arg.size() <= 3) {
            return wrongCall(err, QStringLiteral("Unbekannte Option \"%1\".").arg(arg));
        } else {
            positional += arg;
        }
    }

    const bool import = o.command == QLatin1String("import");
    // Export takes a key and a file; every other command takes exactly one positional argument.
    const qsizetype wanted = o.command == QLatin1String("export") ? 2 : 1;
    if (positional.size() != wanted)
        return wrongCall(err, QStringLiteral("Falsche Anzahl von Angaben für \"%1\".").arg(o.command));
    // Import names only a file, so no key is parsed.
    if (import) {
        o.file = positional[0];
    } else {
        o.keyText = positional[0];
        if (!parseKey(o.keyText, o.root, o.path))
            return wrongCall(err, QStringLiteral("\"%1\" beginnt mit keinem bekannten Hauptschlüssel (HKCU, "
                                                 "HKLM, HKCR, HKU, HKCC).")
                                      .arg(o.keyText));
        if (wanted == 2)
            o.file = positional[1];
    }

    if (o.command == QLatin1String("query"))
        return query(o, out, err);
    if (o.command == QLatin1String("add"))
        return add(o, err);
    if (o.command == QLatin1String("delete"))
        return remove(o, err);
    if (o.command == QLatin1String("export"))
        return exportKeys(o, err);
    return importKeys(o, err);
}

int RegTool::query(const Options& o, QTextStream& out, QTextStream& err) {
    RegistryStore store;
    QList<win::NamedRegistryValue> values;
    // The values are read first even with /v, so a missing key fails here. With /v the list itself
    // goes unused.
    if (const long status = store.values(o.root, o.path, values))
        return failStatus(err, status, store);
    // The key is printed with the store's root name, not the short form that was typed.
    const QString full =
        win::rootName(o.root) + (o.path.isEmpty() ? QString() : QStringLiteral("\\") + o.path);
    if (o.hasName) {
        RegistryValue value;
        if (const long status = store.queryValue(o.root, o.path, o.name, value))
            return failStatus(err, status, store);
        out << full << Qt::endl << valueLine({o.name, value}) << Qt::endl;
        return 0;
    }
    out << full << Qt::endl;
    for (const auto& named : values)
        out << valueLine(named) << Qt::endl;
    QStringList names;
    // A failure to list subkeys is ignored. Each subkey follows as its full name after an empty
    // line.
    store.subKeyNames(o.root, o.path, names);
    for (const auto& name : names)
        out << Qt::endl << full << QLatin1Char('\\') << name << Qt::endl;
    return 0;
}

int RegTool::add(const Options& o, QTextStream& err) {
    RegistryStore store;
    // With none of /v, /ve, /t or /d given, the key is only created. /d alone sets the default
    // value, since the name is then empty, and /t alone stores empty data of that type.
    if (!o.hasName && !o.hasData && !o.hasType) {
        const long status = store.createKey(o.root, o.path);
        return status ? failStatus(err, status, store) : 0;
    }
    RegistryValue value;
    QString error;
    if (!parseData(o, value, error))
        return fail(err, error);
    const long status = store.setValue(o.root, o.path, o.hasName ? o.name : QString(), value);
    return status ? failStatus(err, status, store) : 0;
}

int RegTool::remove(const Options& o, QTextStream& err) {
    RegistryStore store;
    // With /v or /ve only that value is deleted; otherwise the key is deleted with everything
    // below it.
    const long status =
        o.hasName ? store.deleteValue(o.root, o.path, o.name) : store.deleteTree(o.root, o.path);
    return status ? failStatus(err, status, store) : 0;
}

int RegTool::exportKeys(const Options& o, QTextStream& err) {
    QList<win::RegistryKeyData> tree;
    // A const store suffices because export only reads.
    const RegistryStore store;
    if (const long status = store.readTree(o.root, o.path, tree))
        return failStatus(err, status, store);
    QString text;
    QString error;
    if (!RegistryTextFormat::write(tree, text, error))
        return fail(err, error);
    // Written whole or not at all: an older export stays until the new one is complete.
    const QByteArray bytes = text.toUtf8();
    if (const auto written = writeFileWhole(QFile::encodeName(o.file).toStdString(),
                                            {bytes.constData(), std::size_t(bytes.size())});
        !written)
        return fail(err, QString::fromStdString(written.message(o.file.toStdString())));
    return 0;
}

int RegTool::importKeys(const Options& o, QTextStream& err) {
    QByteArray text;
    // readInputFile answers an errno. A missing file is reported as not found, and anything else
    // with the system's cause; the full stop is added here.
    if (const int error = readInputFile(o.file, text))
        return fail(err, inputFileFailure(QStringLiteral("Die Datei \"%1\"").arg(o.file), error) +
                             QLatin1Char('.'));
    QList<win::RegistryKeyData> keys;
    QString error;
    // The bytes are taken as UTF-8. A parse error is prefixed with the file's name.
    if (!RegistryTextFormat::read(QString::fromUtf8(text), keys, error))
        return fail(err, QStringLiteral("%1, %2").arg(o.file, error));
    RegistryStore store;
    // The store is opened only after the whole file has parsed, so a syntax error never reaches
    // it.
    const long status = store.writeTree(keys);
    return status ? failStatus(err, status, store) : 0;
}

} // namespace tessarin::tools
