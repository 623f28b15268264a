/*
 * Turns one record into the text of one dump line. formatRecord starts with the record number and
 * adds each field after a TAB. Fields other than memos go through fieldGet and formatValue. Memos
 * are read with readMemo, converted from CP1252, and formatted as text with their line breaks
 * escaped.
 */
#include "record_format.h"

#include "core/cp1252.h"
#include "xbase/field_codec.h"

namespace tessarin::tools {
namespace {

// Only spaces are removed; a trailing TAB or other whitespace stays.
std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// CR LF counts as one break, and a lone CR or LF as one each: "a\r\nb\rc" becomes "a\nb\nc" with a
// literal backslash and n.
std::string escapeLineBreaks(const std::string& s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            out += "\\n";
            ++i;
        } else if (s[i] == '\n' || s[i] == '\r') {
            out += "\\n";
        } else {
            out += s[i];
        }
    }
    return out;
}

// Removes only leading spaces; all blanks give an empty string.
std::string trimmed(const std::string& s) {
    std::size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
}

} // namespace

std::string formatValue(const xbase::FieldInfo& field, const xbase::Value& value) {
    switch (value.type()) {
    case xbase::ValueType::Text:
        return field.type == 'M' ? escapeLineBreaks(value.text()) : withoutTrailingBlanks(value.text());
    case xbase::ValueType::Number:
        // A field with negative decimals is formatted as if it had none. trimmed drops the blanks
        // that lead formatNumber's 30-wide text.
        return trimmed(xbase::formatNumber(value.number(), 30, std::max(field.decimals, 0)));
    case xbase::ValueType::Date:
        return withoutTrailingBlanks(value.date().toDtos());
    case xbase::ValueType::Logical:
        return value.logical() ? "T" : "F";
    // Nil gives an empty value, so the line still keeps a TAB for the field.
    case xbase::ValueType::Nil:
        break;
    }
    return {};
}

xbase::Status formatRecord(const xbase::Table& table, std::string& line) {
    // fieldGet counts fields from 1, while fieldInfo and readMemo count from 0, hence the i - 1.
    line = std::to_string(table.recNo());
    for (int i = 1; i <= table.fieldCount(); ++i) {
        const xbase::FieldInfo& field = table.fieldInfo(i - 1);
        line += '\t';
        if (field.type != 'M') {
            line += formatValue(field, table.fieldGet(i));
            continue;
        }
        std::string memo;
        // The failure names the record and the field, e.g. "Satz 17, Feld NOTIZ: " followed by the
        // memo read's own message.
        if (xbase::Status read = table.readMemo(i - 1, memo); !read)
            return xbase::Status::failure("Satz " + std::to_string(table.recNo()) + ", Feld " + field.name +
                                          ": " + read.message());
        line += formatValue(field, xbase::Value(fromCp1252(memo)));
    }
    return xbase::Status::success();
}

} // namespace tessarin::tools
