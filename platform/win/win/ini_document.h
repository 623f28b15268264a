#pragma once
// The text of one INI file as lines, with the lookups and edits of the
// profile functions: sections and keys matched without regard to case under
// the fixed Windows-1252 map, the first of duplicate sections or keys wins,
// blanks around names and values ignored, comment and foreign lines kept
// as they are when the file is written back.
#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::win {

class IniDocument {
public:
    IniDocument() = default;
    explicit IniDocument(const QString& text);

    // The value of `key` in `section`, blanks around it removed and one pair
    // of matching enclosing quotes taken off; nullopt when either is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // The key names of `section` in file order; empty when it is missing.
    QStringList keyNames(const QString& section) const;
    QStringList sectionNames() const;

    // The edits answer whether they changed the text.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeKey(const QString& section, const QString& key);
    bool removeSection(const QString& section);

    // The lines joined with CR LF, as Windows writes INI files.
    QString text() const;

private:
    struct Line {
        enum Kind { Other, Section, Entry } kind = Other;
        QString name; // section name or key name, as spelled in the file
        QString value;
    };
    static Line classify(const QString& line);
    int findSection(const QString& section) const;
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;

    QStringList lines_;
};

} // namespace tessarin::win
