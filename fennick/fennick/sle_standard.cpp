/*
 * A QLineEdit whose edit template becomes a QRegularExpressionValidator plus a maximum length.
 * patternFor builds either a signed number with limited digits, or one optional element per
 * template character, so half-typed entries stay acceptable. Templates containing "!" also get a
 * handler that upper-cases those positions after each edit. Fits checks a whole text against the
 * same validator and length.
 */
#include "fennick/sle_standard.h"

#include "win/upper_name.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace tessarin::fennick {

namespace {

bool isNumericTemplate(const QString& editTemplate) {
    // An optional minus, then 9s and commas ending in a 9, then an optional point followed by 9s:
    // "-9,999.99" matches, while ".99" and "99." do not.
    static const QRegularExpression numeric(QStringLiteral("^-?[9,]*9(\\.9+)?$"));
    return numeric.match(editTemplate).hasMatch();
}

// A regular expression that accepts the entries the template allows and
// every beginning of them.
QString patternFor(const QString& editTemplate) {
    if (isNumericTemplate(editTemplate)) {
        QString digits = editTemplate;
        digits.remove(QLatin1Char(',')).remove(QLatin1Char('-'));
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        const qsizetype before = point < 0 ? digits.size() : point;
        const qsizetype after = point < 0 ? 0 : digits.size() - point - 1;
        // For "999.99", before is 3 and after is 2, giving -?\d{0,3}([.,]\d{0,2})?; the zero
        // minimums let an empty or partial entry pass.
        QString pattern = QStringLiteral("-?\\d{0,%1}").arg(before);
        if (after > 0) {
            pattern += QStringLiteral("([.,]\\d{0,%1})?").arg(after);
        }
        return pattern;
    }
    QString pattern;
    for (const QChar c : editTemplate) {
        switch (c.unicode()) {
        case '9':
            pattern += QStringLiteral("[0-9+-]?");
            break;
        case 'A':
        case 'a':
            pattern += QStringLiteral("\\p{L}?");
            break;
        case 'X':
        case 'x':
        case '!':
            pattern += QStringLiteral(".?");
            break;
        default:
            // Any other character, letters included, is matched literally after escaping, and is
            // optional like every position.
            pattern += QRegularExpression::escape(QString(c)) + QLatin1Char('?');
            break;
        }
    }
    return pattern;
}

} // namespace

sleStandard::sleStandard(QWidget* owner) : QLineEdit(owner) {}

sleStandard::sleStandard(QWidget* owner, const QString& editTemplate) : QLineEdit(owner) {
    SetEditTemplate(editTemplate);
}

void sleStandard::CurrentText(const QString& text) {
    setText(text);
}

void sleStandard::SetEditTemplate(const QString& editTemplate) {
    template_ = editTemplate;
    // The old validator, parented to this widget, is deleted before it is replaced.
    delete validator();
    if (editTemplate.isEmpty()) {
        setValidator(nullptr);
        setMaxLength(32767);
        return;
    }
    setValidator(new QRegularExpressionValidator(QRegularExpression(patternFor(editTemplate)), this));
    // One extra character allows the sign on a numeric template: "999.99" allows 7 characters.
    setMaxLength(isNumericTemplate(editTemplate) ? editTemplate.size() + 1 : editTemplate.size());
    if (editTemplate.contains(QLatin1Char('!'))) {
        connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
            const int cursor = cursorPosition();
            QString upper = text;
            for (qsizetype i = 0; i < upper.size() && i < template_.size(); ++i) {
                // As the tables upper-case: "µ" stays, where Qt's capital
                // would have no place in the table and be stored as "?".
                if (template_.at(i) == QLatin1Char('!') && !upper.at(i).isSurrogate()) {
                    upper[i] = win::upperName(QString(upper.at(i))).at(0);
                }
            }
            if (upper != text) {
                setText(upper);
                // setText moves the cursor to the end, so the typing position is restored.
                setCursorPosition(cursor);
            }
        });
    }
}

bool sleStandard::Fits(const QString& text) const {
    if (validator() == nullptr) {
        return true;
    }
    QString copy = text;
    int pos = 0;
    // validate needs modifiable copies; an Intermediate text, one still being typed, does not fit.
    return text.size() <= maxLength() && validator()->validate(copy, pos) == QValidator::Acceptable;
}

} // namespace tessarin::fennick
