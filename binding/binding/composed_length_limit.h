#pragma once
// The width of a line edit counted as the tables count it: in letters of the
// composed form. Text typed, pasted or dropped is brought to that form first
// ("e" and a combining accent are the one letter "é"), so a text that fits
// its field composed is taken whole; a change that would make the line
// longer than the field is not taken at all, never cut to fit. QLineEdit's
// own maxLength counts UTF-16 units before anything is composed and keeps
// the first part of a paste, so it is lifted while the limit holds. Text the
// program sets stays whole as set, for the program's own check.
#include "binding/tessarin_binding_export.h"

#include <QLineEdit>
#include <QString>
#include <QValidator>

namespace tessarin::binding {

class TESSARIN_BINDING_EXPORT ComposedLengthLimit : public QValidator {
    Q_OBJECT
public:
    // The limit of `edit`, an edit with no validator of its own, made and
    // owned by it on the first call; `width` 0 limits nothing, but what is
    // typed is still composed.
    static ComposedLengthLimit& of(QLineEdit& edit, int width);

    void setWidth(int width) { width_ = width; }
    int width() const { return width_; }

    State validate(QString& input, int& pos) const override;

signals:
    // More than one letter at once (a paste, a drop) did not fit and was
    // not taken: `composed` is the whole text the line would have held.
    // Told once the line has taken the change back, from the event loop. A
    // key typed into a full line does nothing, as in any full field.
    void refused(const QString& composed);

private:
    ComposedLengthLimit(QLineEdit& edit, int width);
    void tellRefusal(const QLineEdit& edit);

    int width_;
    mutable QString lastRefused_;
};

} // namespace tessarin::binding
