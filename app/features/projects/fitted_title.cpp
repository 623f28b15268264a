#include "projects/fitted_title.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QTextLayout>

namespace tessarin::projects {

namespace {

// Lets a word wider than the line break where it must, and is not drawn.
constexpr QChar kBreakAnywhere(0x200B);

int widthForText(const QLabel& label) {
    const int outer = label.maximumWidth() < QWIDGETSIZE_MAX ? label.maximumWidth() : label.width();
    const QMargins margins = label.contentsMargins();
    return outer - margins.left() - margins.right() - 2 * label.margin();
}

int widestWord(const QFontMetrics& metrics, const QString& text) {
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    int widest = 0;
    for (const QString& word : text.split(spaces, Qt::SkipEmptyParts)) {
        widest = qMax(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

QString breakableWhereTooWide(const QString& text, const QFontMetrics& metrics, int width) {
    QStringList words = text.split(u' ');
    for (QString& word : words) {
        if (metrics.horizontalAdvance(word) <= width) {
            continue;
        }
        QString breakable;
        for (const QChar c : word) {
            if (!breakable.isEmpty() && !c.isLowSurrogate()) {
                breakable += kBreakAnywhere;
            }
            breakable += c;
        }
        word = breakable;
    }
    return words.join(u' ');
}

// The text as the label wraps it, cut after `maximumLines` lines, the last of
// them ending in an ellipsis; the text itself when it needs no more lines.
QString cutAfterLines(const QString& text, const QFont& font, int width, int maximumLines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastLineStart = -1;
    for (int lines = 0;; ++lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            layout.endLayout();
            return text;
        }
        line.setLineWidth(width);
        if (lines == maximumLines - 1) {
            lastLineStart = line.textStart();
        } else if (lines == maximumLines) {
            break;
        }
    }
    layout.endLayout();
    const QString rest = text.mid(lastLineStart).remove(kBreakAnywhere);
    return text.left(lastLineStart) + QFontMetrics(font).elidedText(rest, Qt::ElideRight, width);
}

} // namespace

void showFittedTitle(QLabel& label, const QString& text, int largestPointSize, int smallestPointSize,
                     int maximumLines) {
    const int width = widthForText(label);
    QFont font = label.font();
    for (int size = largestPointSize; size >= smallestPointSize; --size) {
        font.setPointSize(size);
        if (widestWord(QFontMetrics(font), text) <= width) {
            break;
        }
    }
    label.setFont(font);
    const QString wrapped = breakableWhereTooWide(text, QFontMetrics(font), width);
    const QString shown = cutAfterLines(wrapped, font, width, maximumLines);
    label.setText(shown);
    // What the label cannot show is not lost: the pointer and a screen reader
    // get the whole name.
    label.setToolTip(shown != wrapped ? text : QString());
    label.setAccessibleName(text);
}

} // namespace tessarin::projects
