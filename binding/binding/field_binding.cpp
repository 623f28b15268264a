#include "binding/field_binding.h"

#include "binding/composed_length_limit.h"
#include "binding/field_format.h"
#include "binding/focus_to_box.h"
#include "binding/shown_label.h"
#include "gui/message_service.h"
#include "gui/window_nesting.h"
#include "harrowin/db_general_db_server.h"
#include "harrowin/table_text.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>
#include <functional>

using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::FieldDescriptor;
using tessarin::harrowin::FieldList;
using tessarin::harrowin::NOTIFYCLOSE;
using tessarin::harrowin::NOTIFYFIELDCHANGE;

namespace tessarin::binding {

namespace {

QString editTemplateOf(const QWidget* control) {
    return control->property("EditTemplate").toString();
}

// Runs `then` once the mouse button that is down now has been let go and
// what its click does has been done.
class AfterTheClick : public QObject {
public:
    AfterTheClick(QObject* context, std::function<void()> then) : QObject(context), then_(std::move(then)) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, parent(), std::move(then_));
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> then_;
};

} // namespace

FieldBinding::FieldBinding(QWidget* root, dbGeneralDBServer* server, bool listen, QObject* parent)
    : QObject(parent), server_(server) {
    if (server == nullptr || root == nullptr) {
        return;
    }
    bindChildren(root);
    if (listen) {
        server->RegisterClient(this);
        listening_ = true;
    }
    refresh();
}

FieldBinding::~FieldBinding() {
    unlink();
}

bool FieldBinding::isBindable(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) != nullptr ||
           qobject_cast<const QCheckBox*>(widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(widget) != nullptr ||
           qobject_cast<const QTextEdit*>(widget) != nullptr ||
           qobject_cast<const QComboBox*>(widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

void FieldBinding::bindChildren(QWidget* root) {
    QList<QWidget*> candidates{root};
    candidates += root->findChildren<QWidget*>();
    const FieldList structure = server_->DBStruct();
    for (QWidget* widget : std::as_const(candidates)) {
        if (!isBindable(widget) || widget->objectName().isEmpty()) {
            continue;
        }
        // The line edit inside a combo or spin box belongs to its owner.
        if (qobject_cast<QLineEdit*>(widget) != nullptr &&
            (qobject_cast<QComboBox*>(widget->parentWidget()) != nullptr ||
             qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) != nullptr)) {
            continue;
        }
        if (gui::insideOtherDataWindow(widget, root)) {
            continue;
        }
        const int pos = server_->FieldPos(widget->objectName());
        if (pos <= 0 || pos > structure.size()) {
            continue;
        }
        const FieldDescriptor& field = structure.at(pos - 1);
        const int width = harrowin::textWidth(structure, field.name);
        Bound bound;
        bound.control = widget;
        bound.field = field.name;
        bound.type = field.type.toUpper();
        bound.decimals = field.decimals;
        bound.width = width;
        bound.pos = pos;
        bound_.append(bound);
        limitLength(bound_.size() - 1);
        connectControl(bound_.size() - 1);
    }
}

void FieldBinding::limitLength(int index) {
    const Bound& bound = bound_.at(index);
    auto* edit = qobject_cast<QLineEdit*>(bound.control.data());
    if (edit == nullptr || bound.width <= 0) {
        return;
    }
    if (edit->validator() != nullptr) {
        // An edit template allows few enough characters, of its own kinds.
        if (bound.width < edit->maxLength()) {
            edit->setMaxLength(bound.width);
        }
        return;
    }
    connect(&ComposedLengthLimit::of(*edit, bound.width), &ComposedLengthLimit::refused, this,
            [this, index](const QString& composed) {
                if (index >= bound_.size()) {
                    return;
                }
                Bound& refused = bound_[index];
                tellRefusal(refused, harrowin::overlongTextRefusal(
                                         {QStringLiteral("Der Wert für das Feld ") + shownName(refused),
                                          composed, refused.width}));
            });
}

void FieldBinding::connectControl(int index) {
    QWidget* control = bound_.at(index).control;
    auto changed = [this, index] {
        if (!showing_ && index < bound_.size()) {
            bound_[index].dirty = true;
            emit edited(bound_.at(index).field);
        }
    };
    auto left = [this, index] {
        if (!leftForABox_ && index < bound_.size() && bound_.at(index).dirty &&
            !refusedAsShown(bound_.at(index))) {
            leave(bound_[index]);
        }
    };
    // Controls other than line edits take effect with every change.
    auto now = [this, index, changed] {
        changed();
        if (index < bound_.size() && bound_.at(index).dirty) {
            write(bound_[index]);
        }
    };
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        connect(edit, &QLineEdit::textEdited, this, changed);
        connect(edit, &QLineEdit::editingFinished, this, left);
        // How it is left; see eventFilter().
        edit->installEventFilter(this);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        connect(box, &QCheckBox::toggled, this, now);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        // Several lines are typed, and a refused letter is told, once, when
        // the control is left; see eventFilter().
        connect(plain, &QPlainTextEdit::textChanged, this, changed);
        plain->installEventFilter(this);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        connect(rich, &QTextEdit::textChanged, this, changed);
        rich->installEventFilter(this);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        connect(combo, &QComboBox::currentTextChanged, this, now);
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control)) {
        connect(spin, &QAbstractSpinBox::editingFinished, this, now);
    }
}

QList<QWidget*> FieldBinding::controls() const {
    QList<QWidget*> list;
    for (const Bound& bound : bound_) {
        if (!bound.control.isNull()) {
            list << bound.control;
        }
    }
    return list;
}

QString FieldBinding::fieldOf(const QWidget* control) const {
    for (const Bound& bound : bound_) {
        if (bound.control == control) {
            return bound.field;
        }
    }
    return QString();
}

bool FieldBinding::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        leftByClick_ = false;
        leftForABox_ = false;
    } else if (event->type() == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        leftByClick_ = reason == Qt::MouseFocusReason;
        leftForABox_ = focusGoesToABoxOver(static_cast<QWidget*>(watched), *static_cast<QFocusEvent*>(event));
        if (leftForABox_) {
            return QObject::eventFilter(watched, event);
        }
        // A line edit says it was left itself, once it has handled the event.
        for (Bound& bound : bound_) {
            if (bound.control == watched && bound.dirty && !refusedAsShown(bound) &&
                qobject_cast<QLineEdit*>(watched) == nullptr) {
                leave(bound);
                break;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void FieldBinding::leave(Bound& bound) {
    // Left by a click, the refusal waits until the click is done: a box now
    // would take the click (the release, and the button's action), and
    // whatever the click starts, a save or a closing with its question, may
    // tell it first.
    if (!leftByClick_) {
        write(bound);
        return;
    }
    const bool before = untold_;
    untold_ = true;
    const bool written = write(bound);
    untold_ = before;
    if (written) {
        return;
    }
    const QPointer<QWidget> control = bound.control;
    const int refusals = refusals_;
    const QString reason = lastRefusal_;
    new AfterTheClick(this, [this, control, refusals, reason] {
        if (refusals != refusals_) {
            return; // written again meanwhile, and told or asked about there
        }
        for (Bound& each : bound_) {
            if (each.control == control && each.refused && !each.toldAsShown &&
                each.refused == controlText(control)) {
                tellRefusal(each, reason);
            }
        }
    });
}

long FieldBinding::currentRecord() const {
    return server_->Used() && !server_->Eof() ? server_->RecNo() : 0;
}

void FieldBinding::show(Bound& bound, bool dropRefused) {
    QWidget* control = bound.control;
    if (control == nullptr || server_.isNull()) {
        return;
    }
    // What the user typed is not thrown away because the record is shown
    // again (a refresh, another field's change): only leaving the record
    // or dropping the edit takes it.
    if (bound.refused && !dropRefused && bound.refusedRecord == currentRecord()) {
        return;
    }
    bound.refused.reset();
    bound.told = false;
    bound.toldAsShown = false;
    const QVariant value = server_->Used() && !server_->Eof() ? server_->FieldGet(bound.pos) : QVariant();
    const bool before = showing_;
    showing_ = true;
    const QString text = displayText(value, bound.type, bound.decimals, editTemplateOf(control));
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(text);
        edit->setCursorPosition(0);
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(bound.type == QLatin1String("L") ? value.toBool() : text == QLatin1String("T"));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        plain->setPlainText(text);
    } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
        rich->setPlainText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int index = combo->findText(text);
        if (index >= 0) {
            combo->setCurrentIndex(index);
        } else if (combo->isEditable()) {
            combo->setEditText(text);
        } else {
            combo->setCurrentIndex(-1);
        }
    } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
        spin->setValue(value.toInt());
    } else if (auto* dspin = qobject_cast<QDoubleSpinBox*>(control)) {
        dspin->setValue(value.toDouble());
    }
    bound.dirty = false;
    showing_ = before;
}

QString FieldBinding::controlText(const QWidget* control) const {
    if (auto* edit = qobject_cast<const QLineEdit*>(control)) {
        return edit->text();
    }
    if (auto* box = qobject_cast<const QCheckBox*>(control)) {
        return box->isChecked() ? QStringLiteral("T") : QStringLiteral("F");
    }
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(control)) {
        return plain->toPlainText();
    }
    if (auto* rich = qobject_cast<const QTextEdit*>(control)) {
        return rich->toPlainText();
    }
    if (auto* combo = qobject_cast<const QComboBox*>(control)) {
        return combo->currentText();
    }
    if (auto* spin = qobject_cast<const QSpinBox*>(control)) {
        return QString::number(spin->value());
    }
    if (auto* dspin = qobject_cast<const QDoubleSpinBox*>(control)) {
        return QString::number(dspin->value(), 'f', dspin->decimals());
    }
    return QString();
}

bool FieldBinding::write(Bound& bound) {
    if (server_.isNull() || bound.control.isNull() || !server_->Used() || server_->Eof()) {
        bound.dirty = false;
        return true;
    }
    const QString text = controlText(bound.control);
    const std::optional<QVariant> value = parseText(text, bound.type);
    // Nothing is cut to fit the field, and nothing the table cannot store
    // reaches it.
    const QString unstorable = value ? unstorableRefusal(bound, *value) : QString();
    bool written = false;
    const int index = static_cast<int>(&bound - bound_.data());
    if (value && unstorable.isEmpty()) {
        // Only a real change goes into the buffer, so that leaving a control
        // does not mark an untouched record as changed.
        const QVariant current = server_->FieldGet(bound.pos);
        const QString shownNow =
            displayText(current, bound.type, bound.decimals, editTemplateOf(bound.control));
        const QString shownNew =
            displayText(*value, bound.type, bound.decimals, editTemplateOf(bound.control));
        if (shownNow == shownNew) {
            bound.dirty = false;
            bound.refused.reset();
            return true;
        }
        const int before = writing_;
        writing_ = index;
        written = server_->FieldPut(bound.pos, *value);
        writing_ = before;
    }
    if (written) {
        bound.dirty = false;
        bound.refused.reset();
        emit fieldWritten(bound.field);
        return true;
    }
    if (server_->ReadOnly()) {
        // Nothing typed here can ever be taken: the control shows the record.
        bound.dirty = false;
        tellRefusal(bound, refusalReason(bound, value.has_value(), unstorable));
        show(bound, true);
        return false;
    }
    // The typed text stays, still pending, to be corrected; the box comes
    // once for it, not again for every save the same action tries.
    const bool toldAlready = bound.told && bound.refused == text && bound.refusedRecord == currentRecord();
    if (bound.refused != text || bound.refusedRecord != currentRecord()) {
        bound.toldAsShown = false;
    }
    bound.refused = text;
    bound.refusedRecord = currentRecord();
    ++refusals_;
    lastRefusal_ = refusalReason(bound, value.has_value(), unstorable);
    if (!toldAlready && !untold_) {
        tellRefusal(bound, lastRefusal_);
    }
    return false;
}

QString FieldBinding::refusalReason(const Bound& bound, bool parsed, const QString& unstorable) const {
    if (!unstorable.isEmpty()) {
        return unstorable;
    }
    // The server's own reason names what it refused (a character the table
    // cannot store, a lock held elsewhere); a text that is no value of the
    // field's type never reached it.
    return server_->ReadOnly()
               ? QStringLiteral("Die Tabelle ist nur zum Lesen geöffnet; das Feld %1 bleibt unverändert.")
                     .arg(shownName(bound))
           : parsed && !server_->lastError().isEmpty()
               ? server_->lastError()
               : QStringLiteral("Der Wert „%1“ passt nicht in das Feld %2.")
                     .arg(controlText(bound.control), shownName(bound));
}

QString FieldBinding::unstorableRefusal(const Bound& bound, const QVariant& value) {
    if (value.typeId() != QMetaType::QString ||
        harrowin::unstorableTextRefusal({{QString(), value.toString(), bound.width}}).isEmpty()) {
        return QString();
    }
    // The box names the field as the window shows it; looking for its label
    // waits until there is something to tell.
    return harrowin::unstorableTextRefusal(
        {{QStringLiteral("Der Wert für das Feld ") + shownName(bound), value.toString(), bound.width}});
}

QString FieldBinding::shownName(const Bound& bound) {
    const QString label = shownLabel(bound.control);
    return label.isEmpty() ? bound.field : QStringLiteral("„%1“").arg(label);
}

bool FieldBinding::refusedAsShown(const Bound& bound) const {
    return bound.toldAsShown && bound.refused == controlText(bound.control) &&
           bound.refusedRecord == currentRecord();
}

void FieldBinding::tellRefusal(Bound& bound, const QString& reason) {
    if (telling_) {
        return;
    }
    bound.told = true;
    bound.toldAsShown = bound.refused.has_value();
    const QPointer<QWidget> control = bound.control;
    telling_ = true;
    // The box belongs to the control's own window (a child window of the
    // main window too), so that closing it goes back there.
    gui::MessageService::instance().warning(QStringLiteral("Eingabe"), reason, QMessageBox::Ok,
                                            QMessageBox::NoButton, control);
    telling_ = false;
    // The next action of the user hears of it again.
    QTimer::singleShot(0, this, [this, control] {
        for (Bound& each : bound_) {
            if (each.control == control) {
                each.told = false;
            }
        }
    });
}

void FieldBinding::refresh() {
    for (Bound& bound : bound_) {
        show(bound);
    }
}

void FieldBinding::refreshField(const QString& fieldName) {
    for (int i = 0; i < bound_.size(); ++i) {
        Bound& bound = bound_[i];
        // A value put by the program replaces what the user typed.
        if (i != writing_ && bound.field.compare(fieldName, Qt::CaseInsensitive) == 0) {
            show(bound, true);
        }
    }
}

bool FieldBinding::hasPendingEdits() const {
    return std::any_of(bound_.begin(), bound_.end(),
                       [](const Bound& bound) { return bound.dirty && !bound.control.isNull(); });
}

bool FieldBinding::hasPendingEdit(const QString& fieldName) const {
    return std::any_of(bound_.begin(), bound_.end(), [&fieldName](const Bound& bound) {
        return bound.dirty && !bound.control.isNull() &&
               bound.field.compare(fieldName, Qt::CaseInsensitive) == 0;
    });
}

bool FieldBinding::showsToldRefusal() const {
    return std::any_of(bound_.begin(), bound_.end(), [this](const Bound& bound) {
        return bound.dirty && !bound.control.isNull() && refusedAsShown(bound);
    });
}

void FieldBinding::dropPendingEdits(const QStringList& fieldNames) {
    for (Bound& bound : bound_) {
        if (fieldNames.isEmpty() || fieldNames.contains(bound.field, Qt::CaseInsensitive)) {
            show(bound, true);
        }
    }
}

bool FieldBinding::flush(Refusal refusal) {
    const bool before = untold_;
    untold_ = refusal == Refusal::Untold;
    bool ok = true;
    for (Bound& bound : bound_) {
        if (bound.dirty) {
            ok = write(bound) && ok;
        }
    }
    untold_ = before;
    return ok;
}

void FieldBinding::unlink() {
    if (listening_ && !server_.isNull()) {
        server_->UnRegisterClient(this);
    }
    listening_ = false;
    bound_.clear();
    server_.clear();
}

void FieldBinding::notify(int kind, const QVariant& description) {
    switch (kind) {
    case NOTIFYFIELDCHANGE:
        refreshField(description.toString());
        break;
    case NOTIFYCLOSE:
        break;
    default:
        refresh();
        break;
    }
}

bool FieldBinding::serverNotify(dbGeneralDBServer&, int kind, const QVariant& description) {
    notify(kind, description);
    return true;
}

} // namespace tessarin::binding
