#pragma once
// Finds English texts in the program's windows, which speak German.
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin::testing {

// The texts of `window` and of its children (titles, captions, labels,
// tool tips and status tips of widgets and actions, menu items) that hold
// a tell-tale English word ("File", "Copy", "Arrange", "Cancel", ...),
// except those in `given` (texts the system was given as they stand).
// Each entry names the object and the text.
QStringList englishTexts(const QWidget& window, const QStringList& given = {});
// englishTexts is empty; the failure lists them.
::testing::AssertionResult noEnglishText(const QWidget& window, const QStringList& given = {});

} // namespace tessarin::testing
