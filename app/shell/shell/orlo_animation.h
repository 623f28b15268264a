#pragma once
// The animation of the welcome and about windows, played in a label in
// place of the pane it covers, repeating until the window closes.

class QLabel;

namespace tessarin::shell {

void playOrloAnimation(QLabel* pane);

} // namespace tessarin::shell
