/*
 * Checks built windows for what a user would see wrong and turns each finding into a GoogleTest
 * assertion. squeezedControls, cutColumns and sharedLetters walk the window's children and collect
 * one text per finding, naming each control through nameOf. The matching assertions pass that list
 * through noneFound. The size checks grab the window first, so pending layouts are applied before
 * any width is read. saveScreenshot writes an image plus notes of the squeezed controls and the
 * tab order, only when TESSARIN_SCREENSHOTS is set.
 */
#include "testing/widget_assertions.h"

#include "gui/command_dispatch.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMultiMap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTextStream>
#include <QToolButton>
#include <QTreeView>

namespace tessarin::testing {

::testing::AssertionResult everyButtonWired(const QWidget& window) {
    const QStringList unwired = gui::unwiredButtons(&window);
    if (unwired.isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    // The class name from the meta-object says which window failed, ahead of the joined button
    // names.
    return ::testing::AssertionFailure()
           << window.metaObject()->className()
           << ": these buttons reach no method: " << unwired.join(QStringLiteral(", ")).toStdString();
}

namespace {

// A name Qt gave itself (qt_ prefix) or none at all tells a reader nothing, so the class name
// stands in: an unnamed line edit reports as "QLineEdit".
QString nameOf(const QWidget* control) {
    QString name = control->objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_"))) {
        name = QString::fromLatin1(control->metaObject()->className());
    }
    return name;
}

// A button's text as shown: "&" marks the mnemonic, "&&" is one "&".
QString shownText(const QString& text) {
    // Each "&" with a character after it is dropped and that character kept: "&Save" gives "Save",
    // "A&&B" gives "A&B", and a trailing "&" stays.
    QString shown;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&' && i + 1 < text.size()) {
            ++i;
        }
        shown += text.at(i);
    }
    return shown;
}

// The widest word of a plain text that wraps at spaces (and at the
// zero-width spaces that let an overlong word break).
int widestWord(const QFontMetrics& metrics, const QString& text) {
    // Runs of whitespace or zero-width spaces split the text, and SkipEmptyParts drops the empty
    // words that leading breaks would give; being static, the pattern is compiled once.
    static const QRegularExpression breaks(QStringLiteral("[\\s\\x{200B}]+"));
    int widest = 0;
    for (const QString& word : text.split(breaks, Qt::SkipEmptyParts)) {
        widest = qMax(widest, metrics.horizontalAdvance(word));
    }
    return widest;
}

// A label that wraps its text still cuts a word wider than the label.
int missingWrappedWidth(const QLabel* label) {
    // Rich text is not measured word by word, so it counts as fitting unless the label forces
    // plain text.
    if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
        return 0;
    }
    // Room is the contents width less the margin on both sides and a positive indent; a negative
    // indent counts as 0. Example: 200 px contents, margin 4 and indent -1 give 192 px, so a 210
    // px word returns 18.
    const int room = label->contentsRect().width() - 2 * label->margin() - qMax(label->indent(), 0);
    return widestWord(label->fontMetrics(), label->text()) - room;
}

// Success when nothing was found; else the failure lists what was, after
// what it concerns.
::testing::AssertionResult noneFound(const QStringList& found, const QString& concerning = QString()) {
    if (found.isEmpty()) {
        return ::testing::AssertionSuccess();
    }
    // concerning comes first, then the entries joined by "; ", as one std::string for the failure
    // message.
    return ::testing::AssertionFailure() << (concerning + found.join(QStringLiteral("; "))).toStdString();
}

// Only these kinds are judged for size and overlap; containers and other widgets are passed over.
bool isControl(const QWidget* widget) {
    return qobject_cast<const QAbstractButton*>(widget) != nullptr ||
           qobject_cast<const QLabel*>(widget) != nullptr ||
           qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// How much narrower than it needs the control is; 0 when it fits.
int missingWidth(const QWidget* control) {
    const QFontMetrics metrics = control->fontMetrics();
    const int width = control->width();
    if (const auto* label = qobject_cast<const QLabel*>(control)) {
        // An empty label or one showing a pixmap has no text to cut.
        if (label->text().isEmpty() || !label->pixmap().isNull()) {
            return 0;
        }
        if (label->wordWrap()) {
            return missingWrappedWidth(label);
        }
        // Without wrapping, the label needs its whole size hint in width.
        return label->sizeHint().width() - width;
    }
    if (qobject_cast<const QCheckBox*>(control) != nullptr ||
        qobject_cast<const QRadioButton*>(control) != nullptr) {
        const auto* button = static_cast<const QAbstractButton*>(control);
        // Check and radio buttons also draw an indicator, so their size hint gives the need rather
        // than a text measure.
        return button->text().isEmpty() ? 0 : button->sizeHint().width() - width;
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const QString text = shownText(button->text());
        // Buttons without text and icon-only tool buttons show nothing that could be cut.
        if (text.isEmpty() ||
            (qobject_cast<const QToolButton*>(control) != nullptr &&
             static_cast<const QToolButton*>(control)->toolButtonStyle() == Qt::ToolButtonIconOnly)) {
            return 0;
        }
        // The need is the text plus the style's button margin, and an icon adds its width plus 4
        // px. Example: 60 px of text, a 6 px margin and a 16 px icon need 86 px, so an 80 px
        // button is 6 px short.
        int needed = metrics.horizontalAdvance(text) + control->style()->pixelMetric(QStyle::PM_ButtonMargin);
        if (!button->icon().isNull()) {
            needed += button->iconSize().width() + 4;
        }
        return needed - width;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(control)) {
        // The option is filled as for the combo's own painting, so the style reports the real edit
        // field without frame and arrow.
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        int needed = metrics.horizontalAdvance(combo->currentText());
        if (!combo->itemIcon(combo->currentIndex()).isNull()) {
            needed += combo->iconSize().width() + 4;
        }
        const QRect field =
            combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Compared with the edit field, not with the whole width, because the frame and drop-down
        // arrow take the rest.
        return needed - field.width();
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
        int missing = edit->minimumSizeHint().width() - width;
        // A short value, such as a number, should be seen whole.
        if (edit->text().size() <= 8 && edit->echoMode() == QLineEdit::Normal) {
            const QMargins margins = edit->textMargins() + edit->contentsMargins();
            // The need is the text, the text and contents margins on both sides, and 8 px: "12345"
            // at 35 px with margins of 2 and 2 needs 47 px.
            const int needed = metrics.horizontalAdvance(edit->text()) + margins.left() + margins.right() + 8;
            missing = qMax(missing, needed - width);
        }
        return missing;
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(control)) {
        return spin->minimumSizeHint().width() - width;
    }
    return 0;
}

void checkHeader(const QHeaderView* header, QStringList& found) {
    const QFontMetrics metrics = header->fontMetrics();
    // The style's header margin is counted on both sides of the text.
    const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin);
    const QAbstractItemModel* model = header->model();
    // Without a model there is no heading text to measure.
    if (model == nullptr) {
        return;
    }
    for (int section = 0; section < header->count(); ++section) {
        // Columns the user has to scroll to are not judged.
        const int start = header->sectionViewportPosition(section);
        // Hidden sections and sections of zero width are not shown at all.
        if (header->isSectionHidden(section) || header->sectionSize(section) == 0 || start < 0 ||
            start >= header->viewport()->width()) {
            continue;
        }
        const QString text = model->headerData(section, header->orientation(), Qt::DisplayRole).toString();
        int needed = metrics.horizontalAdvance(text) + margin;
        // The sort arrow takes room only in the section it marks.
        if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section) {
            needed += header->style()->pixelMetric(QStyle::PM_HeaderMarkSize);
        }
        if (!text.isEmpty() && header->sectionSize(section) < needed) {
            found << QStringLiteral("%1 column \"%2\": %3 of %4 px")
                         .arg(nameOf(header->parentWidget()), text)
                         .arg(header->sectionSize(section))
                         .arg(needed);
        }
    }
}

} // namespace

QStringList squeezedControls(const QWidget& window) {
    // Drawn as the user would see it: this lays out what still waits for
    // its layout, also in a window whose owner is not shown.
    const_cast<QWidget&>(window).grab();
    QStringList found;
    // findChildren returns all descendants, not only direct children, so nested controls are
    // checked too.
    const QList<QWidget*> widgets = window.findChildren<QWidget*>();
    for (const QWidget* widget : widgets) {
        // isVisibleTo skips controls hidden themselves or under a hidden ancestor, even while
        // window itself is not shown.
        if (!widget->isVisibleTo(&window)) {
            continue;
        }
        // An item view is never judged as a control: only a horizontal header's sections are
        // checked here, and cells are left to cutColumns.
        if (const auto* view = qobject_cast<const QAbstractItemView*>(widget)) {
            if (const auto* tree = qobject_cast<const QHeaderView*>(view)) {
                if (tree->orientation() == Qt::Horizontal) {
                    checkHeader(tree, found);
                }
            }
            continue;
        }
        if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            // A group box title needs 8 px beyond its shown text.
            const int needed = group->fontMetrics().horizontalAdvance(shownText(group->title())) + 8;
            if (!group->title().isEmpty() && group->width() < needed) {
                found << QStringLiteral("%1 title: %2 of %3 px")
                             .arg(nameOf(group))
                             .arg(group->width())
                             .arg(needed);
            }
            continue;
        }
        if (!isControl(widget)) {
            continue;
        }
        // A control under 12x8 px is reported by its size alone, and its width check is skipped.
        if (widget->width() < 12 || widget->height() < 8) {
            found << QStringLiteral("%1: %2x%3 px")
                         .arg(nameOf(widget))
                         .arg(widget->width())
                         .arg(widget->height());
            continue;
        }
        if (const int missing = missingWidth(widget); missing > 0) {
            found << QStringLiteral("%1: %2 px, %3 px too narrow")
                         .arg(nameOf(widget))
                         .arg(widget->width())
                         .arg(missing);
        }
    }
    // Controls of one parent laid over each other.
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        const QWidget* first = widgets.at(i);
        if (!isControl(first) || !first->isVisibleTo(&window)) {
            continue;
        }
        // Each pair is checked once, j after i, and only between siblings, because geometry() is
        // given in the parent's coordinates.
        for (qsizetype j = i + 1; j < widgets.size(); ++j) {
            const QWidget* second = widgets.at(j);
            if (second->parentWidget() != first->parentWidget() || !isControl(second) ||
                !second->isVisibleTo(&window)) {
                continue;
            }
            const QRect common = first->geometry().intersected(second->geometry());
            // Overlap must exceed 1 px in both directions, so controls sharing a one-pixel edge
            // are not reported.
            if (common.width() > 1 && common.height() > 1) {
                found << QStringLiteral("%1 overlaps %2").arg(nameOf(first), nameOf(second));
            }
        }
    }
    return found;
}

::testing::AssertionResult nothingSqueezed(const QWidget& window) {
    // The prefix names the window class and its size, since the findings depend on the size the
    // test gave it.
    return noneFound(squeezedControls(window), QStringLiteral("%1 at %2x%3: ")
                                                   .arg(QString::fromLatin1(window.metaObject()->className()))
                                                   .arg(window.width())
                                                   .arg(window.height()));
}

QStringList cutColumns(const QAbstractItemView& view) {
    const QHeaderView* header = nullptr;
    if (const auto* table = qobject_cast<const QTableView*>(&view)) {
        header = table->horizontalHeader();
    } else if (const auto* tree = qobject_cast<const QTreeView*>(&view)) {
        header = tree->header();
    }
    // Only table and tree views give a horizontal header here; any other view, or one without a
    // model, yields no findings.
    if (header == nullptr || view.model() == nullptr) {
        return {};
    }
    // Laid out as the user would see it.
    view.window()->grab();
    QStringList found;
    // Positions are judged against the viewport, the part inside the frame and scroll bars.
    const int visible = view.viewport()->width();
    for (int section = 0; section < header->count(); ++section) {
        const int size = header->sectionSize(section);
        if (header->isSectionHidden(section) || size == 0) {
            continue;
        }
        const QString text = view.model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        if (text.isEmpty()) {
            continue; // a filler column without heading or values
        }
        const QString column = QStringLiteral("%1 column \"%2\"").arg(nameOf(&view), text);
        const int start = header->sectionViewportPosition(section);
        // A column scrolled off to the left or ending past the viewport is not seen whole: start
        // 300, size 150 and a viewport of 400 report "300 to 450 px, the view shows 0 to 400 px".
        if (start < 0 || start + size > visible) {
            found << QStringLiteral("%1: %2 to %3 px, the view shows 0 to %4 px")
                         .arg(column)
                         .arg(start)
                         .arg(start + size)
                         .arg(visible);
        }
        // The need is the larger of the heading's size hint and the widest cell the view measures.
        const int needed = qMax(header->sectionSizeHint(section), view.sizeHintForColumn(section));
        if (size < needed) {
            found << QStringLiteral("%1: %2 of %3 px").arg(column).arg(size).arg(needed);
        }
    }
    return found;
}

::testing::AssertionResult everyColumnWhole(const QAbstractItemView& view) {
    return noneFound(cutColumns(view));
}

namespace {

// The menu bars whose letters `window` shares: its own and those around it
// up to its top-level window (the main window's, for a child window in its
// area). A window of its own keeps its letters before its owner's menus.
QList<const QMenuBar*> menuBarsAbove(const QWidget& window) {
    QList<const QMenuBar*> bars;
    for (const QWidget* up = &window; up != nullptr; up = up->parentWidget()) {
        for (const QMenuBar* bar : up->findChildren<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly)) {
            bars << bar;
        }
        // The bars of this widget are added before the break, so a window keeps its own menus but
        // not those of its owner.
        if (up->isWindow()) {
            break;
        }
    }
    return bars;
}

// The controls' texts that carry a letter: what each is, by letter.
QMultiMap<QString, QString> lettersOf(const QWidget& window) {
    QMultiMap<QString, QString> letters;
    // QKeySequence::mnemonic gives the Alt sequence that a "&" marks. Text without one gives an
    // empty sequence and adds nothing. Its text form is the key, so every carrier of one letter
    // gathers under it.
    const auto add = [&letters](const QString& text, const QString& what) {
        const QKeySequence letter = QKeySequence::mnemonic(text);
        if (!letter.isEmpty()) {
            letters.insert(letter.toString(), QStringLiteral("\"%1\" (%2)").arg(shownText(text), what));
        }
    };
    for (const QMenuBar* bar : menuBarsAbove(window)) {
        for (const QAction* menu : bar->actions()) {
            // A hidden menu takes no letter.
            if (menu->isVisible()) {
                add(menu->text(), QStringLiteral("menu"));
            }
        }
    }
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Menu bars were counted through their menus above, so the bar widget itself is skipped
        // here.
        if (!widget->isVisibleTo(&window) || qobject_cast<const QMenuBar*>(widget) != nullptr) {
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            add(button->text(), nameOf(widget));
        } else if (const auto* label = qobject_cast<const QLabel*>(widget);
                   label != nullptr && label->buddy()) {
            add(label->text(), nameOf(widget));
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            add(group->title(), nameOf(widget));
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(widget)) {
            // Each visible tab adds its own letter.
            for (int tab = 0; tab < tabs->count(); ++tab) {
                if (tabs->isTabVisible(tab)) {
                    add(tabs->tabText(tab), nameOf(widget));
                }
            }
        }
    }
    return letters;
}

} // namespace

QStringList sharedLetters(const QWidget& window) {
    const QMultiMap<QString, QString> letters = lettersOf(window);
    QStringList shared;
    // uniqueKeys comes sorted, so the entries follow letter order, and sorting the carriers keeps
    // each entry independent of the widgets' order.
    for (const QString& letter : letters.uniqueKeys()) {
        QStringList carriers = letters.values(letter);
        carriers.sort();
        // One carrier is fine; two or more give an entry such as Alt+D: "Datei" (menu), "Drucken"
        // (PBDrucken).
        if (carriers.size() > 1) {
            shared << letter + QStringLiteral(": ") + carriers.join(QStringLiteral(", "));
        }
    }
    return shared;
}

::testing::AssertionResult lettersOfTheirOwn(const QWidget& window) {
    return noneFound(sharedLetters(window),
                     QString::fromLatin1(window.metaObject()->className()) + QStringLiteral(": "));
}

void saveScreenshot(QWidget& window, const QString& name) {
    const QString folder = qEnvironmentVariable("TESSARIN_SCREENSHOTS");
    // Without the variable this returns before anything is drawn or written, so ordinary runs
    // leave no files.
    if (folder.isEmpty()) {
        return;
    }
    // Pending events are handled first, so the grab shows the window after queued layout and paint
    // work.
    QCoreApplication::processEvents();
    // mkpath also makes any parent folders the path lacks.
    QDir().mkpath(folder);
    window.grab().save(folder + u'/' + name + QStringLiteral(".png"));
    QFile notes(folder + u'/' + name + QStringLiteral(".txt"));
    // If the notes cannot be opened, only the image is left.
    if (notes.open(QIODevice::WriteOnly | QIODevice::Text)) {
        QTextStream out(&notes);
        for (const QString& line : squeezedControls(window)) {
            out << line << '\n';
        }
        // The order in which the tab key visits the controls, for a person
        // to check against the window.
        QStringList chain;
        const QWidget* widget = &window;
        // The 500-step cap ends the walk even if the focus chain never leads back to window.
        for (int step = 0; step < 500; ++step) {
            widget = widget->nextInFocusChain();
            // Coming back to window means the whole chain has been walked.
            if (widget == &window || widget == nullptr) {
                break;
            }
            // Only widgets the tab key would stop at are listed: visible under window, enabled,
            // and taking tab focus.
            if (widget->isVisibleTo(&window) && widget->isEnabled() &&
                (widget->focusPolicy() & Qt::TabFocus)) {
                chain << nameOf(widget);
            }
        }
        out << "Tab: " << chain.join(QStringLiteral(", ")) << '\n';
    }
}

} // namespace tessarin::testing
