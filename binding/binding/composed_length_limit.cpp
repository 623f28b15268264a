#include "binding/composed_length_limit.h"

#include "harrowin/table_text.h"

#include <utility>

namespace tessarin::binding {

namespace {

// The line's own limit, high enough never to cut.
constexpr int kUnlimitedLine = 32767;

} // namespace

ComposedLengthLimit::ComposedLengthLimit(QLineEdit& edit, int width) : QValidator(&edit), width_(width) {
    connect(&edit, &QLineEdit::inputRejected, this, [this, &edit] { tellRefusal(edit); });
}

ComposedLengthLimit& ComposedLengthLimit::of(QLineEdit& edit, int width) {
    auto* limit = qobject_cast<ComposedLengthLimit*>(const_cast<QValidator*>(edit.validator()));
    if (limit == nullptr) {
        limit = new ComposedLengthLimit(edit, width);
        edit.setValidator(limit);
    }
    limit->setWidth(width);
    edit.setMaxLength(kUnlimitedLine);
    return *limit;
}

QValidator::State ComposedLengthLimit::validate(QString& input, int& pos) const {
    const QString composed = harrowin::composedText(input);
    if (composed != input) {
        // The cursor stays behind the letters before it.
        pos = int(qMin(harrowin::composedText(input.left(pos)).size(), composed.size()));
        input = composed;
    }
    if (width_ > 0 && harrowin::storedLength(input) > width_) {
        // Kept for the rejection that follows: the line may ask again about
        // the text it goes back to before it says that the change was refused.
        lastRefused_ = input;
        return Invalid;
    }
    return Acceptable;
}

void ComposedLengthLimit::tellRefusal(const QLineEdit& edit) {
    // The line says that it refused a change before it goes back to what it
    // held, and says so too of a text the program set, which stays as set
    // and is the program's to check: whether the user's change was taken
    // back is known only afterwards.
    const QString composed = std::exchange(lastRefused_, QString());
    QMetaObject::invokeMethod(
        this,
        [this, &edit, composed] {
            if (edit.text() != composed &&
                harrowin::storedLength(composed) - harrowin::storedLength(edit.text()) > 1) {
                emit refused(composed);
            }
        },
        Qt::QueuedConnection);
}

} // namespace tessarin::binding
