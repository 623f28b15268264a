#pragma once
// Enter presses the button that has the keys, as Space does, on the desktop
// the program was made for: whether the button is the window's default or
// not. A dialog whose "Abbrechen" has the keys is thus cancelled by Enter,
// not ended with its default "OK".
class QKeyEvent;
class QWidget;

namespace tessarin::fennick {

// Presses the enabled push button inside `window` that has the keys when
// `event` is Enter or the keypad's Enter without Ctrl, Alt or Shift; true
// (and the event accepted) when it did.
bool pressButtonWithTheKeys(const QWidget& window, QKeyEvent& event);

} // namespace tessarin::fennick
