/*
 * Compiles an xBase expression text into a tree of Nodes and evaluates that tree against one
 * record of a RecordSource. The Parser is a recursive-descent parser with one method per
 * precedence level, from .OR. down to primaries. It turns field names into indices against the
 * source at compile time, so a compiled Expression is tied to that field layout. The Evaluator
 * walks the tree, keeps only the first error, and returns a Nil Value once an error is set.
 * Expression wraps both: until compile succeeds, evaluation gives only its empty results.
 */
#include "xbase/expression.h"

#include "core/cp1252.h"
#include "xbase/field_codec.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tessarin::xbase {
namespace expr {

enum class Op {
    Or,
    And,
    Not,
    Eq,
    ExactEq,
    Ne,
    Lt,
    Le,
    Gt,
    Ge,
    Contains,
    Add,
    Sub,
    Mul,
    Div,
    Mod,
    Neg,
};

enum class Fn { Upper, Lower, Str, Dtos, Left, Right, Substr, Rtrim, Ltrim, Alltrim, Val, Deleted, Recno };

// Which members matter depends on kind: literal for Literal, field (an index into the source's
// fields) for Field, fn and args for Call, and op with one arg for Unary or two args for Binary.
struct Node {
    enum class Kind { Literal, Field, Call, Unary, Binary } kind = Kind::Literal;
    Value literal;
    int field = -1;
    Fn fn = Fn::Upper;
    Op op = Op::Add;
    std::vector<std::unique_ptr<Node>> args;
};

namespace {

struct FnInfo {
    const char* name;
    Fn fn;
    int minArgs;
    int maxArgs;
};

// callNode looks names up here by exact match on the upper-cased name, then checks the argument
// count against these bounds; TRIM and RTRIM map to the same function.
constexpr FnInfo functions[] = {
    {"UPPER", Fn::Upper, 1, 1},     {"LOWER", Fn::Lower, 1, 1},     {"STR", Fn::Str, 1, 3},
    {"DTOS", Fn::Dtos, 1, 1},       {"LEFT", Fn::Left, 2, 2},       {"RIGHT", Fn::Right, 2, 2},
    {"SUBSTR", Fn::Substr, 2, 3},   {"TRIM", Fn::Rtrim, 1, 1},      {"RTRIM", Fn::Rtrim, 1, 1},
    {"LTRIM", Fn::Ltrim, 1, 1},     {"ALLTRIM", Fn::Alltrim, 1, 1}, {"VAL", Fn::Val, 1, 1},
    {"DELETED", Fn::Deleted, 0, 0}, {"RECNO", Fn::Recno, 0, 0},
};

class Parser {
public:
    Parser(std::string_view text, const RecordSource& source) : text_(text), source_(source) {}

    std::unique_ptr<Node> parse() {
        auto node = parseOr();
        skipSpace();
        // Text left over after a complete expression is an error: "a b" fails at 'b'. A tree is
        // returned only when no error was recorded anywhere during the parse.
        if (node && pos_ < text_.size())
            fail("unerwartetes Zeichen '" + std::string(1, text_[pos_]) + "'");
        return error_.empty() ? std::move(node) : nullptr;
    }
    const std::string& error() const { return error_; }

private:
    // Keeps only the first error, so failures reported later, while the recursion unwinds, cannot
    // replace the message that names the real cause.
    std::unique_ptr<Node> fail(const std::string& message) {
        if (error_.empty())
            error_ = message;
        return nullptr;
    }

    void skipSpace() {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
    }

    // Matches word case-insensitively at the next non-blank position without consuming it, and
    // word must be upper-case. It matches a prefix only, so peekWord("!") also matches "!=".
    bool peekWord(const char* word) {
        skipSpace();
        const std::size_t n = std::strlen(word);
        if (pos_ + n > text_.size())
            return false;
        for (std::size_t i = 0; i < n; ++i)
            if (std::toupper(static_cast<unsigned char>(text_[pos_ + i])) != word[i])
                return false;
        return true;
    }

    bool accept(const char* token) {
        if (!peekWord(token))
            return false;
        pos_ += std::strlen(token);
        return true;
    }

    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    static std::unique_ptr<Node> unary(Op op, std::unique_ptr<Node> a) {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->args.push_back(std::move(a));
        return n;
    }

    // Each parenthesis level and each prefix operator passes through a depth_ increment. Nesting
    // deeper than 200 therefore fails with a message instead of deepening the recursion further.
    bool tooDeep() { return depth_ > 200; }

    // .OR. binds loosest, then .AND., .NOT., one comparison, + and -, then * / %, then prefix
    // signs. The binary loops build left-associative trees, so a .OR. b .OR. c becomes (a .OR. b)
    // .OR. c.
    std::unique_ptr<Node> parseOr() {
        auto left = parseAnd();
        while (left && accept(".OR.")) {
            auto right = parseAnd();
            if (!right)
                return nullptr;
            left = binary(Op::Or, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseAnd() {
        auto left = parseNot();
        while (left && accept(".AND.")) {
            auto right = parseNot();
            if (!right)
                return nullptr;
            left = binary(Op::And, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseNot() {
        // A lone ! is negation, while != is left for parseComparison. So !a != b becomes the
        // negation of the comparison a != b.
        if (accept(".NOT.") || (peekWord("!") && !peekWord("!=") && accept("!"))) {
            ++depth_;
            if (tooDeep())
                return fail("Ausdruck zu tief geschachtelt");
            auto operand = parseNot();
            --depth_;
            return operand ? unary(Op::Not, std::move(operand)) : nullptr;
        }
        return parseComparison();
    }

    std::unique_ptr<Node> parseComparison() {
        auto left = parseAdditive();
        if (!left)
            return nullptr;
        // Two-character tokens come before their one-character prefixes, so "<=" is not read as
        // "<" followed by "=". Only one comparison is taken: in a = b = c, the "= c" is left over
        // and parse reports it.
        static const std::pair<const char*, Op> ops[] = {
            {"==", Op::ExactEq}, {"!=", Op::Ne}, {"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
            {"=", Op::Eq},       {"#", Op::Ne},  {"<", Op::Lt},  {">", Op::Gt},  {"$", Op::Contains},
        };
        for (const auto& [token, op] : ops) {
            if (accept(token)) {
                auto right = parseAdditive();
                if (!right)
                    return nullptr;
                return binary(op, std::move(left), std::move(right));
            }
        }
        return left;
    }

    std::unique_ptr<Node> parseAdditive() {
        auto left = parseMultiplicative();
        while (left) {
            Op op;
            if (accept("+"))
                op = Op::Add;
            else if (peekWord("-") && !peekWord("->") && accept("-"))
                op = Op::Sub;
            else
                break;
            auto right = parseMultiplicative();
            if (!right)
                return nullptr;
            left = binary(op, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseMultiplicative() {
        auto left = parseUnary();
        while (left) {
            Op op;
            if (accept("*"))
                op = Op::Mul;
            else if (accept("/"))
                op = Op::Div;
            else if (accept("%"))
                op = Op::Mod;
            else
                break;
            auto right = parseUnary();
            if (!right)
                return nullptr;
            left = binary(op, std::move(left), std::move(right));
        }
        return left;
    }

    std::unique_ptr<Node> parseUnary() {
        ++depth_;
        if (tooDeep())
            return fail("Ausdruck zu tief geschachtelt");
        std::unique_ptr<Node> result;
        // Unary minus wraps whatever parseUnary returns, so --5 nests two Neg nodes; unary plus
        // adds no node at all.
        if (accept("-")) {
            auto operand = parseUnary();
            result = operand ? unary(Op::Neg, std::move(operand)) : nullptr;
        } else if (accept("+")) {
            result = parseUnary();
        } else {
            result = parsePrimary();
        }
        --depth_;
        return result;
    }

    std::unique_ptr<Node> literal(Value v) {
        auto n = std::make_unique<Node>();
        n->literal = std::move(v);
        return n;
    }

    std::unique_ptr<Node> parsePrimary() {
        skipSpace();
        if (pos_ >= text_.size())
            return fail("unerwartetes Ende");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            auto inner = parseOr();
            if (!inner)
                return nullptr;
            if (!accept(")"))
                return fail("')' fehlt");
            return inner;
        }
        // Strings run to the next matching delimiter, with no escapes. Evaluation works on CP-1252
        // bytes (evaluate converts text results back), so the literal is converted here, once.
        if (c == '"' || c == '\'' || c == '[') {
            const char close = c == '[' ? ']' : c;
            const std::size_t end = text_.find(close, pos_ + 1);
            if (end == std::string_view::npos)
                return fail("Zeichenkette ohne Ende");
            std::string bytes = toCp1252(text_.substr(pos_ + 1, end - pos_ - 1));
            pos_ = end + 1;
            return literal(Value(std::move(bytes)));
        }
        // The logical literals are matched case-insensitively before numbers; the number branch
        // would not take them anyway, since it needs a digit after a point.
        for (const auto& [word, value] : {std::pair{".T.", true}, std::pair{".F.", false},
                                          std::pair{".Y.", true}, std::pair{".N.", false}})
            if (accept(word))
                return literal(Value(value));
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && pos_ + 1 < text_.size() &&
             std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            // Scans digits and at most one point, and decimals counts the digits after the point.
            // "12.50" gives 12.5 with 2 decimals, which STR and sums use later.
            std::size_t end = pos_;
            int decimals = 0;
            bool point = false;
            auto isDigitAt = [&](std::size_t i) {
                return i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]));
            };
            // A point belongs to the number only before a digit: "1.AND." is 1 .AND.
            while (isDigitAt(end) ||
                   (end < text_.size() && text_[end] == '.' && !point && isDigitAt(end + 1))) {
                if (text_[end] == '.')
                    point = true;
                else if (point)
                    ++decimals;
                ++end;
            }
            const std::string number(text_.substr(pos_, end - pos_));
            pos_ = end;
            double value = 0;
            // The scanned text is digits with at most one point. If from_chars cannot convert it,
            // value keeps its 0.
            std::from_chars(number.data(), number.data() + number.size(), value);
            return literal(Value(value, -1, decimals));
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string name = readName();
            skipSpace();
            if (pos_ + 1 < text_.size() && text_[pos_] == '-' && text_[pos_ + 1] == '>') {
                pos_ += 2; // ALIAS->FIELD: the alias is this table
                skipSpace();
                if (pos_ >= text_.size() ||
                    !(std::isalpha(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
                    return fail("Feldname nach '->' fehlt");
                return fieldNode(readName());
            }
            // After the blanks that skipSpace removed, a name followed by ( is a call; any other
            // name is a field, resolved now.
            if (pos_ < text_.size() && text_[pos_] == '(') {
                ++pos_;
                return callNode(name);
            }
            return fieldNode(name);
        }
        return fail("unerwartetes Zeichen '" + std::string(1, c) + "'");
    }

    // Names are upper-cased byte by byte, so fields and functions are found however the text
    // spells their case.
    std::string readName() {
        std::size_t end = pos_;
        while (end < text_.size() &&
               (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_'))
            ++end;
        std::string name(text_.substr(pos_, end - pos_));
        pos_ = end;
        for (char& ch : name)
            ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
        return name;
    }

    std::unique_ptr<Node> fieldNode(const std::string& name) {
        // An unknown name fails at compile time, so evaluation never sees a negative field index.
        const int index = source_.fieldIndex(name);
        if (index < 0)
            return fail("unbekannter Name " + name);
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Field;
        n->field = index;
        return n;
    }

    std::unique_ptr<Node> callNode(const std::string& name) {
        const FnInfo* info = nullptr;
        for (const FnInfo& f : functions)
            if (name == f.name)
                info = &f;
        if (!info)
            return fail("unbekannte Funktion " + name);
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Call;
        n->fn = info->fn;
        // An immediate ) means no arguments; otherwise the arguments are full expressions
        // separated by commas. The count is checked against the table only after the whole list is
        // read, so LEFT(a) fails with the argument-count message.
        if (!accept(")")) {
            do {
                auto arg = parseOr();
                if (!arg)
                    return nullptr;
                n->args.push_back(std::move(arg));
            } while (accept(","));
            if (!accept(")"))
                return fail("')' fehlt nach den Argumenten von " + name);
        }
        const int count = static_cast<int>(n->args.size());
        if (count < info->minArgs || count > info->maxArgs)
            return fail("falsche Zahl von Argumenten für " + name);
        return n;
    }

    std::string_view text_;
    const RecordSource& source_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    std::string error_;
};

// Every step checks error after evaluating its children and returns Nil once it is set, so one
// failing subexpression makes the whole result Nil.
struct Evaluator {
    const RecordSource& source;
    std::string error;

    Value typeError(const char* what) {
        if (error.empty())
            error = std::string("Typfehler bei ") + what;
        return Value();
    }

    static std::string rtrim(std::string s) {
        while (!s.empty() && s.back() == ' ')
            s.pop_back();
        return s;
    }

    static std::string ltrim(const std::string& s) {
        std::size_t b = 0;
        while (b < s.size() && s[b] == ' ')
            ++b;
        return s.substr(b);
    }

    static int compareText(const std::string& a, const std::string& b) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }

    // Character and memo fields stay raw, untrimmed bytes. Other types go through decodeField, and
    // when decodeField gives text for them, the stored bytes are handed on instead.
    Value field(int index) {
        const FieldInfo& info = source.fieldInfo(index);
        std::string_view raw = source.rawField(index);
        switch (info.type) {
        case 'C':
            return Value(std::string(raw));
        case 'M':
            return Value(source.memoBytes(index));
        default: {
            Value v = decodeField(info, raw);
            if (v.isText()) // other types: as stored
                return Value(std::string(raw));
            return v;
        }
        }
    }

    Value call(const Node& n) {
        std::vector<Value> a;
        a.reserve(n.args.size());
        for (const auto& arg : n.args) {
            a.push_back(eval(*arg));
            if (!error.empty())
                return Value();
        }
        // Turns a numeric argument into a count. NaN and infinities give 0, and other values are
        // clamped to ±1e9 and truncated toward zero, so LEFT(s, 2.7) takes 2 characters.
        auto count = [&](std::size_t i) -> long {
            double d = a[i].number();
            if (!std::isfinite(d))
                return 0;
            return static_cast<long>(std::clamp(d, -1e9, 1e9));
        };
        switch (n.fn) {
        case Fn::Upper:
            return a[0].isText() ? Value(upperCp1252(a[0].text())) : typeError("UPPER");
        // Only ASCII A–Z are lowered, while UPPER uses the CP-1252 mapping, so accented capitals
        // pass through LOWER unchanged.
        case Fn::Lower: {
            if (!a[0].isText())
                return typeError("LOWER");
            std::string s = a[0].text();
            for (char& ch : s)
                if (ch >= 'A' && ch <= 'Z')
                    ch = static_cast<char>(ch - 'A' + 'a');
            return Value(std::move(s));
        }
        case Fn::Str: {
            if (!a[0].isNumber() || (a.size() > 1 && !a[1].isNumber()) || (a.size() > 2 && !a[2].isNumber()))
                return typeError("STR");
            int width, decimals;
            // With one argument the number keeps its own width, or else gets 10 plus room for the
            // point and decimals. The literal 3.25 (width -1, 2 decimals) gets width 13.
            if (a.size() == 1) {
                decimals = std::max(a[0].decimals(), 0);
                width = a[0].width() > 0 ? a[0].width() : 10 + (decimals > 0 ? decimals + 1 : 0);
            } else {
                width = static_cast<int>(std::clamp(count(1), 0L, 255L));
                decimals = a.size() > 2 ? static_cast<int>(std::clamp(count(2), 0L, 255L)) : 0;
                // Decimals are cut to leave room for a digit and the point, so STR(x, 4, 5) uses 2
                // decimals.
                if (decimals > 0 && decimals > width - 2)
                    decimals = std::max(width - 2, 0);
            }
            return Value(formatNumber(a[0].number(), width, decimals));
        }
        case Fn::Dtos:
            return a[0].isDate() ? Value(a[0].date().toDtos()) : typeError("DTOS");
        case Fn::Left: {
            if (!a[0].isText() || !a[1].isNumber())
                return typeError("LEFT");
            const long len = std::max(count(1), 0L);
            return Value(a[0].text().substr(0, static_cast<std::size_t>(len)));
        }
        case Fn::Right: {
            if (!a[0].isText() || !a[1].isNumber())
                return typeError("RIGHT");
            const std::string& s = a[0].text();
            // The count is clamped to the string's length, so RIGHT("abc", 10) gives "abc" and a
            // negative count gives "".
            const auto len = static_cast<std::size_t>(std::clamp(count(1), 0L, static_cast<long>(s.size())));
            return Value(s.substr(s.size() - len));
        }
        case Fn::Substr: {
            if (!a[0].isText() || !a[1].isNumber() || (a.size() > 2 && !a[2].isNumber()))
                return typeError("SUBSTR");
            const std::string& s = a[0].text();
            const long size = static_cast<long>(s.size());
            // Negative starts count from the end: in a 5-character string, -2 becomes 5 - 2 + 1 =
            // 4. A start before the beginning becomes 1, and 0 is treated as 1.
            long start = count(1);
            if (start < 0)
                start = std::max(size + start + 1, 1L);
            if (start == 0)
                start = 1;
            if (start > size)
                return Value(std::string());
            // Without a length the rest of the string is taken, and substr clips a length that
            // runs past the end; start - 1 is below size here.
            long len = a.size() > 2 ? std::max(count(2), 0L) : size;
            return Value(s.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(len)));
        }
        case Fn::Rtrim:
            return a[0].isText() ? Value(rtrim(a[0].text())) : typeError("TRIM");
        case Fn::Ltrim:
            return a[0].isText() ? Value(ltrim(a[0].text())) : typeError("LTRIM");
        case Fn::Alltrim:
            return a[0].isText() ? Value(ltrim(rtrim(a[0].text()))) : typeError("ALLTRIM");
        case Fn::Val: {
            if (!a[0].isText())
                return typeError("VAL");
            // After trimming, takes the longest prefix of digits and points, allowing a sign
            // first. " 12.5kg" gives 12.5, and decimals counts the characters after the first
            // point, here 1.
            std::string t = ltrim(rtrim(a[0].text()));
            std::size_t len = 0;
            while (len < t.size() && (std::isdigit(static_cast<unsigned char>(t[len])) || t[len] == '.' ||
                                      (len == 0 && (t[len] == '-' || t[len] == '+'))))
                ++len;
            t.resize(len);
            const std::size_t point = t.find('.');
            const int decimals = point == std::string::npos ? 0 : static_cast<int>(t.size() - point - 1);
            return Value(decodeNumber(t), -1, decimals);
        }
        case Fn::Deleted:
            return Value(source.deleted());
        case Fn::Recno:
            // Width 7 makes STR(RECNO()) a 7-character number.
            return Value(static_cast<double>(source.recNo()), 7, 0);
        }
        return Value();
    }

    Value binary(const Node& n) {
        // The right side is evaluated only when the left does not decide. With a false left, .AND.
        // returns .F. and never evaluates the right, so type errors there are never seen.
        if (n.op == Op::And || n.op == Op::Or) {
            Value a = eval(*n.args[0]);
            if (!error.empty())
                return Value();
            if (!a.isLogical())
                return typeError(n.op == Op::And ? ".AND." : ".OR.");
            if (n.op == Op::And && !a.logical())
                return Value(false);
            if (n.op == Op::Or && a.logical())
                return Value(true);
            Value b = eval(*n.args[1]);
            if (!error.empty())
                return Value();
            return b.isLogical() ? b : typeError(n.op == Op::And ? ".AND." : ".OR.");
        }
        // Both sides are evaluated before the error check. An error on the left stays set, so
        // whatever the right returns is thrown away.
        Value a = eval(*n.args[0]);
        Value b = eval(*n.args[1]);
        if (!error.empty())
            return Value();
        switch (n.op) {
        case Op::Add:
            if (a.isText() && b.isText())
                return Value(a.text() + b.text());
            if (a.isNumber() && b.isNumber())
                return Value(a.number() + b.number(), -1, std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isNumber())
                return a.date().isEmpty() ? a : Value(a.date().addDays(static_cast<long long>(b.number())));
            return typeError("+");
        case Op::Sub:
            if (a.isText() && b.isText()) { // trailing blanks of the left move to the end
                std::string left = rtrim(a.text());
                // "ab  " - "cd" gives "abcd  ": the left's trailing blanks move after the right.
                return Value(left + b.text() + std::string(a.text().size() - left.size(), ' '));
            }
            if (a.isNumber() && b.isNumber())
                return Value(a.number() - b.number(), -1, std::max(a.decimals(), b.decimals()));
            if (a.isDate() && b.isDate())
                return Value(static_cast<double>(a.date().julianDay() - b.date().julianDay()));
            if (a.isDate() && b.isNumber())
                return a.date().isEmpty() ? a : Value(a.date().addDays(-static_cast<long long>(b.number())));
            return typeError("-");
        case Op::Mul:
        case Op::Div:
        case Op::Mod: {
            if (!a.isNumber() || !b.isNumber())
                return typeError("* / %");
            if (n.op == Op::Mul)
                return Value(a.number() * b.number());
            // A zero divisor for / or % sets its own message rather than a type error, and the
            // result is Nil.
            if (b.number() == 0) {
                if (error.empty())
                    error = "Division durch 0";
                return Value();
            }
            return n.op == Op::Div ? Value(a.number() / b.number())
                                   : Value(std::fmod(a.number(), b.number()));
        }
        case Op::Contains:
            if (!a.isText() || !b.isText())
                return typeError("$");
            // a $ b asks whether a occurs in b, so an empty left is found in any text.
            return Value(b.text().find(a.text()) != std::string::npos);
        default:
            break;
        }
        // Comparisons.
        int c;
        // == ignores trailing blanks on both sides, so "ab " == "ab" holds. Otherwise the
        // comparison is by prefix: "abc" = "ab" is true and "ab" = "abc" is not. <, <=, > and >=
        // use the same rule, so "abc" <= "ab" is true.
        if (a.isText() && b.isText()) {
            const std::string& l = a.text();
            const std::string& r = b.text();
            if (n.op == Op::ExactEq)
                return Value(rtrim(l) == rtrim(r));
            // Non-exact: the left matches when it begins with the right.
            if (l.size() >= r.size() && l.compare(0, r.size(), r) == 0)
                c = 0;
            else
                c = compareText(l, r);
        } else if (a.isNumber() && b.isNumber()) {
            c = a.number() < b.number() ? -1 : (a.number() > b.number() ? 1 : 0);
        } else if (a.isDate() && b.isDate()) {
            c = a.date() < b.date() ? -1 : (a.date() > b.date() ? 1 : 0);
        } else if (a.isLogical() && b.isLogical()) {
            // .F. sorts before .T.
            c = int(a.logical()) - int(b.logical());
        } else {
            return typeError("Vergleich");
        }
        switch (n.op) {
        case Op::Eq:
        case Op::ExactEq:
            return Value(c == 0);
        case Op::Ne:
            return Value(c != 0);
        case Op::Lt:
            return Value(c < 0);
        case Op::Le:
            return Value(c <= 0);
        case Op::Gt:
            return Value(c > 0);
        case Op::Ge:
            return Value(c >= 0);
        default:
            return Value();
        }
    }

    Value eval(const Node& n) {
        switch (n.kind) {
        case Node::Kind::Literal:
            return n.literal;
        case Node::Kind::Field:
            return field(n.field);
        case Node::Kind::Call:
            return call(n);
        case Node::Kind::Unary: {
            Value a = eval(*n.args[0]);
            if (!error.empty())
                return Value();
            if (n.op == Op::Not)
                return a.isLogical() ? Value(!a.logical()) : typeError(".NOT.");
            // Negation keeps the operand's width and decimals.
            return a.isNumber() ? Value(-a.number(), a.width(), a.decimals()) : typeError("-");
        }
        case Node::Kind::Binary:
            return binary(n);
        }
        return Value();
    }
};

} // namespace
} // namespace expr

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// The old tree is dropped first, so a failed compile leaves the Expression empty and every later
// evaluation reports an empty expression; text_ is kept for the messages.
Status Expression::compile(std::string_view text, const RecordSource& source) {
    root_.reset();
    text_ = std::string(text);
    expr::Parser parser(text, source);
    auto root = parser.parse();
    if (!root)
        return Status::failure("Fehler im Ausdruck \"" + text_ +
                               "\": " + (parser.error().empty() ? std::string("leer") : parser.error()));
    root_ = std::move(root);
    return Status::success();
}

// status may be null. The returned Value is Nil whenever an error was recorded, whatever the
// evaluation produced.
Value Expression::evaluateRaw(const RecordSource& source, Status* status) const {
    if (!root_) {
        if (status)
            *status = Status::failure("Der Ausdruck ist leer");
        return Value();
    }
    expr::Evaluator evaluator{source, {}};
    Value v = evaluator.eval(*root_);
    if (status)
        *status = evaluator.error.empty()
                      ? Status::success()
                      : Status::failure("Fehler im Ausdruck \"" + text_ + "\": " + evaluator.error);
    return evaluator.error.empty() ? v : Value();
}

// Text results are converted from the internal CP-1252 bytes; evaluateRaw, used for keys and
// conditions, skips this step.
Value Expression::evaluate(const RecordSource& source, Status* status) const {
    Value v = evaluateRaw(source, status);
    if (v.isText())
        return Value(fromCp1252(v.text()));
    return v;
}

// Errors are not reported here: a Nil from an error or from an empty expression becomes an empty
// text key.
KeyValue Expression::evaluateKey(const RecordSource& source) const {
    Value v = evaluateRaw(source);
    switch (v.type()) {
    case ValueType::Number:
        return KeyValue(v.number());
    case ValueType::Date:
        return KeyValue(v.date());
    case ValueType::Logical:
        return KeyValue(v.logical());
    case ValueType::Text:
        return KeyValue(v.text());
    case ValueType::Nil:
        break;
    }
    return KeyValue(std::string());
}

// Only a logical .T. counts as true; errors, Nil and results of other types are all false.
bool Expression::isTrue(const RecordSource& source) const {
    Value v = evaluateRaw(source);
    return v.isLogical() && v.logical();
}

} // namespace tessarin::xbase

namespace tessarin::xbase {
namespace {

// Accepts only character fields joined by +, each optionally inside UPPER, and upper stays set for
// every field below an UPPER, so UPPER(A + B) marks both. Anything else, such as a numeric field
// or LEFT(...), makes the whole expression fail.
bool collectSlices(const expr::Node& n, const RecordSource& source,
                   std::vector<Expression::FieldSlice>& slices, bool upper) {
    using Kind = expr::Node::Kind;
    if (n.kind == Kind::Field) {
        if (source.fieldInfo(n.field).type != 'C')
            return false;
        slices.push_back({n.field, upper});
        return true;
    }
    if (n.kind == Kind::Call && n.fn == expr::Fn::Upper && n.args.size() == 1)
        return collectSlices(*n.args[0], source, slices, true);
    if (n.kind == Kind::Binary && n.op == expr::Op::Add && n.args.size() == 2)
        return collectSlices(*n.args[0], source, slices, upper) &&
               collectSlices(*n.args[1], source, slices, upper);
    return false;
}

} // namespace

// On failure slices is emptied, so a caller never sees a partial list.
bool Expression::characterFieldSlices(const RecordSource& source, std::vector<FieldSlice>& slices) const {
    slices.clear();
    if (!root_ || !collectSlices(*root_, source, slices, false)) {
        slices.clear();
        return false;
    }
    return true;
}

} // namespace tessarin::xbase
