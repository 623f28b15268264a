/*
 * Turns one command line into a ReadCommand. A line that does not start with "(" is split into
 * plain words. Any other line is parsed as a run of top-level lists by recursive descent:
 * readValue hands off to readList, readString or readSymbol, and all of them advance one shared
 * position. A failure anywhere in any form makes read give nothing for the whole line, so the
 * caller never gets some of the forms. Blanks are space, tab, CR and LF.
 */
#include "command_reader.h"

namespace tessarin::cadhost {

namespace {

bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

bool endsSymbol(QChar c) {
    return isBlank(c) || c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char('"');
}

} // namespace

// Symbols keep their case as written, so "SETVAR" and "setvar" both match here. A string with the
// same text never matches, because the kind is checked first.
bool LispValue::isSymbol(const char* name) const {
    return kind == Kind::Symbol && text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

std::optional<ReadCommand> CommandReader::read(const QString& line) {
    ReadCommand command;
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Plain words are split only at spaces, not tabs, and empty parts are dropped, so "vk-fläche
    // 01101" gives two words.
    if (!trimmed.startsWith(QLatin1Char('('))) {
        command.words = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return command;
    }
    command.isLisp = true;
    // The reader keeps a reference to trimmed, which lives until read returns.
    CommandReader reader(trimmed);
    while (true) {
        reader.skipBlanks();
        if (reader.pos_ >= trimmed.size())
            break;
        // A top-level symbol or string makes the whole line unreadable: "(a) b" gives nothing.
        if (trimmed.at(reader.pos_) != QLatin1Char('('))
            return std::nullopt;
        std::optional<LispValue> form = reader.readList();
        if (!form)
            return std::nullopt;
        command.forms << *form;
    }
    return command;
}

void CommandReader::skipBlanks() {
    while (pos_ < text_.size() && isBlank(text_.at(pos_)))
        ++pos_;
}

std::optional<LispValue> CommandReader::readValue() {
    skipBlanks();
    if (pos_ >= text_.size())
        return std::nullopt;
    const QChar c = text_.at(pos_);
    if (c == QLatin1Char('('))
        return readList();
    if (c == QLatin1Char('"'))
        return readString();
    if (c == QLatin1Char(')'))
        return std::nullopt;
    // c is not a blank, quote or parenthesis here, so readSymbol always takes at least one
    // character. This is what keeps readList's loop moving forward.
    return readSymbol();
}

std::optional<LispValue> CommandReader::readList() {
    // Every caller has already seen "(" at pos_.
    ++pos_; // "("
    LispValue list;
    list.kind = LispValue::Kind::List;
    while (true) {
        skipBlanks();
        // The text ends before ")": "(setvar \"a\"" gives nothing.
        if (pos_ >= text_.size())
            return std::nullopt;
        if (text_.at(pos_) == QLatin1Char(')')) {
            ++pos_;
            return list;
        }
        std::optional<LispValue> item = readValue();
        if (!item)
            return std::nullopt;
        list.items << *item;
    }
}

std::optional<LispValue> CommandReader::readString() {
    ++pos_; // opening quote
    LispValue value;
    value.kind = LispValue::Kind::String;
    while (pos_ < text_.size()) {
        const QChar c = text_.at(pos_++);
        if (c == QLatin1Char('"'))
            return value;
        if (c != QLatin1Char('\\')) {
            value.text += c;
            continue;
        }
        if (pos_ >= text_.size())
            return std::nullopt;
        const QChar escaped = text_.at(pos_++);
        switch (escaped.unicode()) {
        case '\\':
        case '"':
            value.text += escaped;
            break;
        case 'n':
            value.text += QLatin1Char('\n');
            break;
        case 'r':
            value.text += QLatin1Char('\r');
            break;
        case 't':
            value.text += QLatin1Char('\t');
            break;
        case 'e':
            value.text += QChar(0x1B);
            break;
        default: {
            // The digits start at the escaped character itself. "\101" reads "101", which is octal
            // 65, or 'A'. pos_ then skips the two remaining digits. An escape such as "\x" or "\8"
            // fails the digit check.
            const QString digits = text_.mid(pos_ - 1, 3);
            bool ok = digits.size() == 3;
            for (const QChar d : digits)
                ok = ok && d >= QLatin1Char('0') && d <= QLatin1Char('7');
            if (!ok)
                return std::nullopt;
            // The largest value, "777", is 511, which fits in a char16_t.
            value.text += QChar(char16_t(digits.toInt(nullptr, 8)));
            pos_ += 2;
        }
        }
    }
    // The text ran out before the closing quote.
    return std::nullopt;
}

LispValue CommandReader::readSymbol() {
    const qsizetype start = pos_;
    while (pos_ < text_.size() && !endsSymbol(text_.at(pos_)))
        ++pos_;
    LispValue value;
    value.text = text_.mid(start, pos_ - start);
    return value;
}

} // namespace tessarin::cadhost
