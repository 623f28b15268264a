/*
 * Converts between lists of registry keys and their editable text form. write emits a comment
 * line, then for each key a blank line, a "[ROOT\path]" line and one "name = TYPE data" line per
 * value, rendered by dataText and quote. read works line by line: key lines go to parseKey, and
 * other non-comment lines are cut into words by splitWords and turned into a value by parseValue,
 * which is appended to the latest key. splitWords undoes exactly the escapes that quote writes, so
 * a quoted text reads back unchanged.
 */
#include "registry_text_format.h"

#include <QStringList>

namespace tessarin::tools {

using win::RegistryKeyData;
using win::RegistryType;
using win::RegistryValue;

namespace {

// One line of a value split into its words: quoted texts (unescaped, marked
// as quoted) and bare words.
struct Word {
    QString text;
    // Lets a quoted "=" or "@" stay text instead of acting as the separator or the default-name
    // mark, and lets parseValue tell bare numbers from quoted texts.
    bool quoted = false;
};

// Whitespace only separates words. Each "=" is a word of its own, a bare word runs up to
// whitespace, "=" or a quote, and a quote opens a text that runs to the next unescaped quote.
// Example: "a b"=REG_SZ x"y" gives quoted a b, then =, REG_SZ, x and quoted y. On failure `error`
// is set, and the words split so far stay in `words`.
bool splitWords(const QString& line, QList<Word>& words, QString& error) {
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line[i];
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('=')) {
            words.append({QStringLiteral("="), false});
            ++i;
            continue;
        }
        if (c != QLatin1Char('"')) {
            const qsizetype start = i;
            while (i < line.size() && !line[i].isSpace() && line[i] != QLatin1Char('=') &&
                   line[i] != QLatin1Char('"'))
                ++i;
            words.append({line.mid(start, i - start), false});
            continue;
        }
        QString text;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const QChar d = line[i++];
            if (d == QLatin1Char('"')) {
                closed = true;
                break;
            }
            if (d != QLatin1Char('\\')) {
                text += d;
                continue;
            }
            // A backslash at the very end leaves the text open, so the line is reported as an
            // unclosed text.
            if (i >= line.size())
                break;
            const QChar e = line[i++];
            switch (e.unicode()) {
            case '\\':
            case '"':
                text += e;
                break;
            case 'n':
                text += QLatin1Char('\n');
                break;
            case 'r':
                text += QLatin1Char('\r');
                break;
            case 't':
                text += QLatin1Char('\t');
                break;
            case '0':
                text += QChar(0);
                break;
            default:
                error = QStringLiteral("unbekannte Ersatzfolge \\%1 in einem Text").arg(e);
                return false;
            }
        }
        if (!closed) {
            error = QStringLiteral("ein Text endet ohne schließendes Anführungszeichen");
            return false;
        }
        words.append({text, true});
    }
    return true;
}

// Reads decimal, or hexadecimal after 0x or 0X, as 64 bits and then limits it to -2147483648
// through 4294967295. Negatives wrap in the cast, so "-1" gives 4294967295 and "0xff" gives 255.
bool parseNumber(const QString& text, std::uint32_t& number) {
    bool ok = false;
    qint64 value = 0;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = text.mid(2).toLongLong(&ok, 16);
    else
        value = text.toLongLong(&ok, 10);
    if (!ok || value < -2147483648LL || value > 0xffffffffLL)
        return false;
    number = std::uint32_t(value);
    return true;
}

// Wants the name, a bare "=", a bare type and then data shaped by the type. For a bare @,
// `named.name` is left untouched; read passes it in empty, the form write uses for the default
// value. At least the type must be present. REG_BINARY and REG_MULTI_SZ accept no data at all,
// giving no bytes or no strings.
bool parseValue(const QList<Word>& words, win::NamedRegistryValue& named, QString& error) {
    if (words.size() < 3 || words[1].quoted || words[1].text != QLatin1String("=")) {
        error = QStringLiteral("erwartet: \"Name\" = TYP Daten");
        return false;
    }
    if (words[0].quoted)
        named.name = words[0].text;
    else if (words[0].text != QLatin1String("@")) {
        error = QStringLiteral("der Name muss in Anführungszeichen stehen (oder @ für den Standardwert)");
        return false;
    }
    RegistryType type{};
    if (words[2].quoted || !win::typeFromName(words[2].text, type)) {
        error = QStringLiteral("unbekannter Typ \"%1\"").arg(words[2].text);
        return false;
    }
    const QList<Word> data = words.mid(3);
    auto allQuoted = [&] {
        for (const auto& w : data)
            if (!w.quoted)
                return false;
        return true;
    };
    switch (type) {
    case RegistryType::String:
    case RegistryType::ExpandString:
        // Takes exactly one quoted word, so an empty string must appear as a pair of quotes.
        if (data.size() != 1 || !data[0].quoted) {
            error = QStringLiteral("ein %1-Wert ist genau ein Text in Anführungszeichen")
                        .arg(win::typeName(type));
            return false;
        }
        named.value = {type, data[0].text};
        return true;
    case RegistryType::DWord: {
        std::uint32_t number = 0;
        if (data.size() != 1 || data[0].quoted || !parseNumber(data[0].text, number)) {
            error = QStringLiteral("ein REG_DWORD-Wert ist eine Zahl von 0 bis 4294967295 (oder 0x...)");
            return false;
        }
        named.value = RegistryValue::dword(number);
        return true;
    }
    case RegistryType::Binary: {
        QByteArray bytes;
        for (const auto& w : data) {
            bool ok = false;
            const uint byte = w.text.toUInt(&ok, 16);
            // Takes one byte per word of exactly two hex digits, as dataText writes them: "01 ff"
            // parses, "01ff" and "1" do not.
            if (w.quoted || w.text.size() != 2 || !ok) {
                error = QStringLiteral("ein REG_BINARY-Wert sind Bytes aus je zwei Hexadezimalziffern");
                return false;
            }
            bytes.append(char(byte));
        }
        named.value = RegistryValue::binary(bytes);
        return true;
    }
    case RegistryType::MultiString: {
        if (!allQuoted()) {
            error = QStringLiteral("ein REG_MULTI_SZ-Wert sind Texte in Anführungszeichen");
            return false;
        }
        QStringList strings;
        for (const auto& w : data)
            strings += w.text;
        named.value = RegistryValue::multiString(strings);
        return true;
    }
    // Types that typeFromName accepts but that have no case here end in the error below.
    default:
        break;
    }
    error = QStringLiteral("unbekannter Typ");
    return false;
}

// Between the brackets, the text up to the first backslash names the root and the rest is the
// path, which is not checked further here. "[HKCU\A\B]" gives root HKCU and path A\B; "[HKCU]"
// gives the root with an empty path.
bool parseKey(const QString& line, RegistryKeyData& key, QString& error) {
    if (!line.endsWith(QLatin1Char(']'))) {
        error = QStringLiteral("eine Schlüsselzeile endet mit ]");
        return false;
    }
    const QString full = line.mid(1, line.size() - 2);
    const qsizetype slash = full.indexOf(QLatin1Char('\\'));
    const QString rootText = slash < 0 ? full : full.left(slash);
    if (!win::rootFromName(rootText, key.root)) {
        error = QStringLiteral("unbekannter Hauptschlüssel \"%1\"").arg(rootText);
        return false;
    }
    key.path = slash < 0 ? QString() : full.mid(slash + 1);
    return true;
}

} // namespace

// Escapes backslash, quote, line feed, carriage return, tab and NUL and copies every other
// character, so the result never spans lines: Nord "Ost" becomes "Nord \"Ost\"".
QString RegistryTextFormat::quote(const QString& text) {
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            quoted += QLatin1String("\\\\");
            break;
        case '"':
            quoted += QLatin1String("\\\"");
            break;
        case '\n':
            quoted += QLatin1String("\\n");
            break;
        case '\r':
            quoted += QLatin1String("\\r");
            break;
        case '\t':
            quoted += QLatin1String("\\t");
            break;
        case 0:
            quoted += QLatin1String("\\0");
            break;
        default:
            quoted += c;
        }
    }
    return quoted + QLatin1Char('"');
}

// Writes REG_DWORD as decimal and REG_BINARY as lowercase two-digit hex per byte joined by spaces
// (bytes 1 and 255 give 01 ff). REG_MULTI_SZ becomes quoted strings joined by spaces, and any
// other type its quoted text. No bytes or no strings give an empty text.
QString RegistryTextFormat::dataText(const RegistryValue& value) {
    switch (value.type) {
    case RegistryType::DWord:
        return QString::number(value.number);
    case RegistryType::Binary: {
        QStringList bytes;
        for (const char b : value.bytes)
            bytes += QStringLiteral("%1").arg(uint(quint8(b)), 2, 16, QLatin1Char('0'));
        return bytes.join(QLatin1Char(' '));
    }
    case RegistryType::MultiString: {
        QStringList texts;
        for (const auto& s : value.strings)
            texts += quote(s);
        return texts.join(QLatin1Char(' '));
    }
    default:
        return quote(value.text);
    }
}

// A line break in a key path would split its key line, so such a key is refused, and `text` then
// holds the output for the keys before it. On value lines an empty name becomes the bare @, and
// the space before the data is dropped when the data is empty.
bool RegistryTextFormat::write(const QList<RegistryKeyData>& keys, QString& text, QString& error) {
    text = QStringLiteral("# Tessarin-Registrierung\n");
    for (const auto& key : keys) {
        if (key.path.contains(QLatin1Char('\n')) || key.path.contains(QLatin1Char('\r'))) {
            error = QStringLiteral("der Schlüssel \"%1\" enthält einen Zeilenumbruch").arg(key.path);
            return false;
        }
        text += QStringLiteral("\n[%1%2%3]\n")
                    .arg(win::rootName(key.root), key.path.isEmpty() ? QString() : QStringLiteral("\\"),
                         key.path);
        for (const auto& named : key.values) {
            const QString name = named.name.isEmpty() ? QStringLiteral("@") : quote(named.name);
            const QString data = dataText(named.value);
            text += QStringLiteral("%1 = %2%3%4\n")
                        .arg(name, win::typeName(named.value.type),
                             data.isEmpty() ? QString() : QStringLiteral(" "), data);
        }
    }
    return true;
}

// Drops one trailing carriage return per line, so CRLF text reads too, and skips lines that are
// blank after trimming or that start with # or ;. A repeated key line adds a second entry instead
// of merging with the first. The reported line number counts from 1.
bool RegistryTextFormat::read(const QString& text, QList<RegistryKeyData>& keys, QString& error) {
    keys.clear();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        QString line = lines[n];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')) || trimmed.startsWith(QLatin1Char(';')))
            continue;
        QString problem;
        bool ok = false;
        if (trimmed.startsWith(QLatin1Char('['))) {
            RegistryKeyData key;
            ok = parseKey(trimmed, key, problem);
            if (ok)
                keys.append(key);
        } else if (keys.isEmpty()) {
            problem = QStringLiteral("ein Wert vor der ersten Schlüsselzeile [...]");
        } else {
            QList<Word> words;
            win::NamedRegistryValue named;
            ok = splitWords(trimmed, words, problem) && parseValue(words, named, problem);
            if (ok)
                keys.last().values.append(named);
        }
        if (!ok) {
            error = QStringLiteral("Zeile %1: %2").arg(n + 1).arg(problem);
            keys.clear();
            return false;
        }
    }
    return true;
}

} // namespace tessarin::tools
