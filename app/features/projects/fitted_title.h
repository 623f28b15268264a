#pragma once
// A name shown large in a column of fixed width, as the new-project wizard
// shows the project's name beside its pages: a long name is set smaller, down
// to a floor, until each of its words fits, and a word too long even then may
// break anywhere, so that no part of the name is cut off.
#include <QString>

class QLabel;

namespace tessarin::projects {

void showFittedTitle(QLabel& label, const QString& text, int largestPointSize, int smallestPointSize);

} // namespace tessarin::projects
