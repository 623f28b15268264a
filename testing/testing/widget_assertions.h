#pragma once
// Assertions that widget tests share, and the screenshots they leave for a
// person to look at.
#include <QAbstractItemView>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin::testing {

// Every "PB..." push button of the window reaches a method of its name;
// the failure names those that do not.
::testing::AssertionResult everyButtonWired(const QWidget& window);

// The visible controls of `window` that cannot show what they hold at their
// present size: a label, button, check box, radio button or group box title
// cut off (a label that wraps its text: a word wider than the label), a combo box narrower than its current
// text, a line edit or spin box narrower than its smallest useful width, a column header cut off, a control
// squeezed to a few pixels, and controls of one parent that overlap. Each entry names the control and the
// widths.
QStringList squeezedControls(const QWidget& window);
// squeezedControls is empty; the failure lists them.
::testing::AssertionResult nothingSqueezed(const QWidget& window);

// The columns of a list or table that the user does not see whole at the
// view's present size: a column reaching past the view's visible part, or
// narrower than its heading or than a value it shows. A filler column
// without a heading is not judged. Each entry names the
// column and the widths.
QStringList cutColumns(const QAbstractItemView& view);
// cutColumns is empty; the failure lists them.
::testing::AssertionResult everyColumnWhole(const QAbstractItemView& view);

// The Alt letters that more than one control of `window` carries: buttons,
// labels with a buddy, group boxes and tabs that the user sees, and the
// menus of the menu bars of its top-level window (the main window's, whose
// letters come first in its child windows). Each entry names the letter
// and what carries it.
QStringList sharedLetters(const QWidget& window);
// sharedLetters is empty; the failure lists them.
::testing::AssertionResult lettersOfTheirOwn(const QWidget& window);

// With TESSARIN_SCREENSHOTS naming a folder, saves `window` as it stands
// there as `name`.png, and beside it `name`.txt with what squeezedControls
// finds (empty when nothing). Does nothing without the variable.
void saveScreenshot(QWidget& window, const QString& name);

} // namespace tessarin::testing
