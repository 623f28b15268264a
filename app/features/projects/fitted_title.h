#pragma once
// A name shown large in a column of fixed width, as the new-project wizard
// shows the project's name beside its pages: a long name is set smaller, down
// to a floor, until each of its words fits, and a word too long even then may
// break anywhere. A name that needs more than `maximumLines` lines even so
// ends in an ellipsis on the last of them, and its whole text is the label's
// tooltip; the accessible name is always the whole text.
#include <QString>

class QLabel;

namespace tessarin::projects {

void showFittedTitle(QLabel& label, const QString& text, int largestPointSize, int smallestPointSize,
                     int maximumLines);

} // namespace tessarin::projects
