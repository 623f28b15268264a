// ACADSETPROPERTY and ACADGETPROPERTY: which object path each property takes
// in which release (release 14 is tested before release 15).
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_retry.h"

namespace tessarin::cadlink {
namespace {

using ipc::AutomationObject;

// The object that holds a path property, and the property's name there;
// nothing when the release has no such property.
struct PropertyPlace {
    // The object the property is read from or written to: the Preferences object itself in release
    // 14, or its Files or Profiles child in release 15.
    AutomationObject holder;
    QString name;
};

// Walks from GOACAD to the holder with step::object, so a missing link or a non-object answer goes
// to the error handler in force; both callers run it inside an attempt. Example: SUPPORTPATH in
// release 15 goes Application, Preferences, Files, and the name is SupportPath.
// PRINTERSTYLESHEETPATH has no place in release 14, and a release that passes neither test gets
// nothing.
std::optional<PropertyPlace> preferencesPlace(CadProperty property) {
    const AutomationObject& app = cadLink().GOACAD;
    // Fetched anew at each use, so each case walks only the path it needs.
    const auto preferences = [&app] {
        return step::object(app, QStringLiteral("Preferences"));
    };
    if (isRelease14()) {
        switch (property) {
        case CadProperty::SUPPORTPATH:
            return PropertyPlace{preferences(), QStringLiteral("SupportPath")};
        case CadProperty::ACTIVEPROFILE:
            return PropertyPlace{preferences(), QStringLiteral("ActiveProfile")};
        default:
            return std::nullopt;
        }
    }
    if (isRelease15()) {
        switch (property) {
        case CadProperty::SUPPORTPATH:
            return PropertyPlace{step::object(preferences(), QStringLiteral("Files")),
                                 QStringLiteral("SupportPath")};
        case CadProperty::PRINTERSTYLESHEETPATH:
            return PropertyPlace{step::object(preferences(), QStringLiteral("Files")),
                                 QStringLiteral("PrinterStyleSheetPath")};
        case CadProperty::ACTIVEPROFILE:
            return PropertyPlace{step::object(preferences(), QStringLiteral("Profiles")),
                                 QStringLiteral("ActiveProfile")};
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

// True when the write ran to its end under the retry rule; false when it was given up or the
// property is not writable here (CAPTION, ACTIVEDOCUMENT). A path property the release lacks still
// gives true, because that attempt ends without writing anything.
bool setProperty(CadProperty property, const QVariant& value) {
    switch (property) {
    case CadProperty::VISIBLE:
        return underRetryRule([&value] {
                   // Written as a side effect, so a refusal by the CAD program ends the call
                   // instead of being sent again.
                   step::sideEffectPut(cadLink().GOACAD, QStringLiteral("Visible"), value);
                   return QVariant();
               })
            .has_value();
    case CadProperty::SUPPORTPATH:
    case CadProperty::PRINTERSTYLESHEETPATH:
    case CadProperty::ACTIVEPROFILE:
        return underRetryRule([property, &value] {
                   if (const std::optional<PropertyPlace> place = preferencesPlace(property))
                       step::sideEffectPut(place->holder, place->name, value);
                   return QVariant();
               })
            .has_value();
    case CadProperty::CAPTION:
    case CadProperty::ACTIVEDOCUMENT:
        break;
    }
    return false;
}

// The answer of setProperty is dropped, so a write that was given up leaves no trace for the
// caller.
void ACADSETPROPERTY(CadProperty property, const QVariant& value) {
    setProperty(property, value);
}

QVariant ACADGETPROPERTY(CadProperty property) {
    // Each attempt starts again from GOACAD, so a retry walks the whole path anew.
    const std::optional<QVariant> answer = underRetryRule([property]() -> QVariant {
        const ipc::AutomationObject& app = cadLink().GOACAD;
        switch (property) {
        case CadProperty::CAPTION:
            return step::get(app, QStringLiteral("Caption"));
        case CadProperty::VISIBLE: {
            // COM's true is -1; the bus carries a logical.
            const QVariant visible = step::get(app, QStringLiteral("Visible"));
            // Either shape becomes a logical: a Bool is kept, and a number counts as true only
            // when it is -1, so 0 or 1 gives false.
            return visible.metaType().id() == QMetaType::Bool ? visible.toBool() : visible.toInt() == -1;
        }
        case CadProperty::ACTIVEDOCUMENT:
            return QVariant::fromValue(step::object(app, QStringLiteral("ActiveDocument")));
        case CadProperty::PRINTERSTYLESHEETPATH:
            // Release 14 has no printer style sheet path, so it answers an empty text rather than
            // an invalid variant; other releases fall through to the place lookup.
            if (isRelease14())
                return QString(QLatin1String(""));
            [[fallthrough]];
        case CadProperty::SUPPORTPATH:
        case CadProperty::ACTIVEPROFILE:
            if (const std::optional<PropertyPlace> place = preferencesPlace(property))
                return step::get(place->holder, place->name);
            return QVariant();
        }
        return QVariant();
    });
    // A call that was given up (no CAD program, a final break or a passed deadline) answers an
    // invalid QVariant, the same as a property that has no place.
    return answer.value_or(QVariant());
}

} // namespace tessarin::cadlink
