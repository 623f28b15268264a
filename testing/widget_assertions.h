#pragma once
// Assertions that widget tests share.
#include <QWidget>
#include <gtest/gtest.h>

namespace tessarin::testing {

// Every "PB..." push button of the window reaches a method of its name;
// the failure names those that do not.
::testing::AssertionResult everyButtonWired(const QWidget& window);

} // namespace tessarin::testing
