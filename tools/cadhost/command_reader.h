#pragma once
// Reads one command string as AutoCAD's command line takes it: either Lisp
// forms ("(setvar \"users1\" (map_version)) ") or a plain command whose
// words are separated by blanks ("vk-fläche 01101 "; a blank acts as Enter).
// Strings in Lisp forms are read with backslash escapes (\\ \" \n \r \t \e
// and three octal digits). A string that cannot be read (unbalanced
// parentheses or quotes, an unknown escape, text after the last form) gives
// nothing, so that nothing of it is executed.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessarin::cadhost {

struct LispValue {
    enum class Kind { List, Symbol, String };
    Kind kind = Kind::Symbol;
    QString text; // Symbol (as written), String (unescaped)
    QList<LispValue> items;

    bool isSymbol(const char* name) const;
    bool isString() const { return kind == Kind::String; }
};

struct ReadCommand {
    bool isLisp = false;
    QList<LispValue> forms; // Lisp: the forms in order
    QStringList words;      // plain: the command word, then its inputs
};

class CommandReader {
public:
    static std::optional<ReadCommand> read(const QString& line);

private:
    explicit CommandReader(const QString& text) : text_(text) {}
    std::optional<LispValue> readValue();
    std::optional<LispValue> readList();
    std::optional<LispValue> readString();
    LispValue readSymbol();
    void skipBlanks();

    const QString& text_;
    qsizetype pos_ = 0;
};

} // namespace tessarin::cadhost
