/*
 * Scans a window and every descendant object for visible texts that hold a word from a fixed
 * English list. Actions give their text, tool tip, status tip and What's This. Widgets give their
 * title and tips, plus the caption of a label, button or group box. Each hit is reported with its
 * class name, object name and text, and noEnglishText turns the list into a GoogleTest assertion.
 */
#include "testing/english_texts.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>

namespace tessarin::testing {

namespace {

// Words that a German text of this program never holds on its own.
const QRegularExpression& englishWord() {
    static const QRegularExpression word(QStringLiteral(
        "\\b(File|Edit|View|Window|Windows|Help|Open|Save|Close|Copy|Paste|Cut|Delete|Cancel|Arrange|Cascade|"
        "Tile|tiled|Print|Error|Warning|Settings|Exit|New|Undo|Redo|Find|Search|Select|Next|Previous|Back|"
        "Restore|Move|Size|Minimize|Maximize|Yes|No|Apply|Browse|Insert|Remove|Table|child)\\b"));
    return word;
}

QString objectLabel(const QObject& object) {
    // For example "QPushButton okButton"; an empty object name leaves a trailing space.
    return QString::fromLatin1(object.metaObject()->className()) + QLatin1Char(' ') + object.objectName();
}

void collectEnglish(const QObject& object, const QStringList& texts, const QStringList& given,
                    QStringList& found) {
    for (QString text : texts) {
        // Mnemonic ampersands are dropped before matching and comparing. "&Copy" is checked as
        // "Copy", and it is exempt when given holds "&Copy", which is stripped the same way.
        text.remove(QLatin1Char('&'));
        if (text.isEmpty() || given.contains(text) || !englishWord().match(text).hasMatch())
            continue;
        found << objectLabel(object) + QStringLiteral(": \"") + text + QLatin1Char('"');
    }
}

} // namespace

QStringList englishTexts(const QWidget& window, const QStringList& given) {
    QStringList plainGiven;
    for (const QString& text : given)
        plainGiven << QString(text).remove(QLatin1Char('&'));
    QStringList found;
    QList<const QObject*> objects{&window};
    for (const QObject* child : window.findChildren<QObject*>())
        objects << child;
    for (const QObject* object : objects) {
        if (const auto* action = qobject_cast<const QAction*>(object)) {
            collectEnglish(*action,
                           {action->text(), action->toolTip(), action->statusTip(), action->whatsThis()},
                           plainGiven, found);
        } else if (const auto* widget = qobject_cast<const QWidget*>(object)) {
            QStringList texts{widget->windowTitle(), widget->toolTip(), widget->statusTip()};
            if (const auto* label = qobject_cast<const QLabel*>(widget))
                texts << label->text();
            if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                texts << button->text();
            if (const auto* group = qobject_cast<const QGroupBox*>(widget))
                texts << group->title();
            collectEnglish(*widget, texts, plainGiven, found);
        }
    }
    // A text found twice for the same object, for example as both tool tip and status tip, is
    // listed once.
    found.removeDuplicates();
    return found;
}

::testing::AssertionResult noEnglishText(const QWidget& window, const QStringList& given) {
    const QStringList found = englishTexts(window, given);
    if (found.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "English texts:\n" << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace tessarin::testing
