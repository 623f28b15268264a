#include "projects/fitted_title.h"

#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>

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

} // namespace

void showFittedTitle(QLabel& label, const QString& text, int largestPointSize, int smallestPointSize) {
    const int width = widthForText(label);
    QFont font = label.font();
    for (int size = largestPointSize; size >= smallestPointSize; --size) {
        font.setPointSize(size);
        if (widestWord(QFontMetrics(font), text) <= width) {
            break;
        }
    }
    label.setFont(font);
    label.setText(breakableWhereTooWide(text, QFontMetrics(font), width));
}

} // namespace tessarin::projects
