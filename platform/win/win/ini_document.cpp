/*
 * Holds an INI file as its list of lines and answers every lookup or edit by scanning those lines
 * afresh with classify, so comments and lines it cannot parse survive untouched. findSection finds
 * the first matching header, sectionEnd gives the index of the next header (or the line count),
 * and findKey searches only between the two; value, keyNames and the edits all build on that trio.
 * Edits change lines_ in place and text joins them back, so no parsed state can drift from the
 * text.
 */
#include "win/ini_document.h"

#include "win/upper_name.h"

namespace tessarin::win {
namespace {

// Both names are trimmed before sameName compares them, so " Key " in the file matches "Key"
// looked up.
bool sameEntryName(const QString& a, const QString& b) {
    return sameName(a.trimmed(), b.trimmed());
}

// Takes off one pair of matching outer quotes only: 'a' becomes a, "a' stays as it is, and a
// single quote character is kept because the size must be at least two.
QString unquoted(const QString& value) {
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.mid(1, value.size() - 2);
    return value;
}

} // namespace

// An empty text leaves lines_ empty; otherwise a trailing CR is chopped from each piece, so LF and
// CR LF files give the same lines.
IniDocument::IniDocument(const QString& text) {
    if (text.isEmpty())
        return;
    lines_ = text.split(u'\n');
    for (QString& line : lines_)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // A final line end leaves an empty last piece that is no line of its own.
    if (lines_.back().isEmpty())
        lines_.removeLast();
}

// Example: "  Color = 'red' " gives an Entry named Color with value red; "[ Main ]x" gives a
// Section named Main, since the name runs to the first "]" (or to the end when there is none) and
// is trimmed.
IniDocument::Line IniDocument::classify(const QString& text) {
    Line line;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u';'))
        return line;
    if (trimmed.startsWith(u'[')) {
        const qsizetype close = trimmed.indexOf(u']');
        line.kind = Line::Section;
        line.name = trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    line.kind = Line::Entry;
    const qsizetype equals = trimmed.indexOf(u'=');
    // A line without "=" still counts as an Entry, named by its whole text with an empty value, so
    // keyNames lists it and value finds it.
    if (equals < 0) {
        line.name = trimmed;
        return line;
    }
    line.name = trimmed.left(equals).trimmed();
    line.value = unquoted(trimmed.mid(equals + 1).trimmed());
    return line;
}

// Returns the first matching header, so of duplicate sections only the first is ever read or
// edited.
int IniDocument::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const Line line = classify(lines_[i]);
        if (line.kind == Line::Section && sameEntryName(line.name, section))
            return i;
    }
    return -1;
}

// The section runs up to the next header or the end; blank and comment lines inside it belong to
// it.
int IniDocument::sectionEnd(int header) const {
    int i = header + 1;
    while (i < lines_.size() && classify(lines_[i]).kind != Line::Section)
        ++i;
    return i;
}

int IniDocument::findKey(int header, const QString& key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line line = classify(lines_[i]);
        if (line.kind == Line::Entry && sameEntryName(line.name, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int at = findKey(header, key);
    if (at < 0)
        return std::nullopt;
    return classify(lines_[at]).value;
}

// Every Entry line is listed, duplicates included, with names as spelled in the file.
QStringList IniDocument::keyNames(const QString& section) const {
    QStringList names;
    const int header = findSection(section);
    if (header < 0)
        return names;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const Line line = classify(lines_[i]);
        if (line.kind == Line::Entry)
            names << line.name;
    }
    return names;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (const QString& text : lines_) {
        const Line line = classify(text);
        if (line.kind == Line::Section)
            names << line.name;
    }
    return names;
}

bool IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const int header = findSection(section);
    if (header < 0) {
        // A new section goes to the end, set off from the one before by an
        // empty line.
        if (!lines_.isEmpty() && !lines_.back().trimmed().isEmpty())
            lines_ << QString();
        lines_ << u'[' + section.trimmed() + u']' << key.trimmed() + u'=' + value;
        return true;
    }
    const int at = findKey(header, key);
    if (at >= 0) {
        // The line is rebuilt as name=value without its original blanks or quotes, and only a
        // change in that text counts; writing x over "Key=x" answers false, so the file is not
        // rewritten.
        const QString line = classify(lines_[at]).name + u'=' + value;
        if (lines_[at] == line)
            return false;
        lines_[at] = line;
        return true;
    }
    // A new key goes after the section's last line that is not empty.
    int insertAt = sectionEnd(header);
    // Blank lines closing the section stay after the new key. Example: header at 0, then "a=1",
    // "", "[B]": sectionEnd is 3, the loop steps back to 2, and the key lands before the blank
    // line.
    while (insertAt > header + 1 && lines_[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    lines_.insert(insertAt, key.trimmed() + u'=' + value);
    return true;
}

bool IniDocument::removeKey(const QString& section, const QString& key) {
    const int header = findSection(section);
    const int at = header < 0 ? -1 : findKey(header, key);
    if (at < 0)
        return false;
    lines_.removeAt(at);
    return true;
}

bool IniDocument::removeSection(const QString& section) {
    const int header = findSection(section);
    if (header < 0)
        return false;
    // Removes the header and every line up to the next header, blank and comment lines among them.
    lines_.remove(header, sectionEnd(header) - header);
    return true;
}

// Every line, the last included, ends in CR LF; an empty document gives an empty text.
QString IniDocument::text() const {
    QString out;
    for (const QString& line : lines_)
        out += line + QStringLiteral("\r\n");
    return out;
}

} // namespace tessarin::win
