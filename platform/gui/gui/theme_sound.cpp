/*
 * Maps each beep kind to a sound name of the freedesktop theme and plays such names through
 * libcanberra, over one context that the first play creates and all later plays share.
 * themeSoundName gives "bell" for the default kind. playThemeSound answers false when no context
 * exists or canberra refuses the sound, and logs that refusal at debug level only.
 */
#include "gui/theme_sound.h"

#include <QLoggingCategory>

#include <canberra.h>
#include <mutex>

namespace tessarin::gui {

namespace {

Q_LOGGING_CATEGORY(lcSound, "tessarin.gui.sound", QtWarningMsg)

// One connection to the sound service for the whole process, made when the
// first sound is asked for; null when none can be made.
ca_context* soundContext() {
    // A failed create leaves this null, and call_once never retries, so every later play answers
    // false at once.
    static ca_context* context = nullptr;
    static std::once_flag made;
    std::call_once(made, [] {
        if (ca_context_create(&context) != CA_SUCCESS) {
            context = nullptr;
            return;
        }
        ca_context_change_props(context, CA_PROP_APPLICATION_NAME, "Tessarin", nullptr);
    });
    return context;
}

} // namespace

QString themeSoundName(win::BeepSound sound) {
    switch (sound) {
    case win::BeepSound::Error:
        return QStringLiteral("dialog-error");
    case win::BeepSound::Warning:
        return QStringLiteral("dialog-warning");
    case win::BeepSound::Information:
        return QStringLiteral("dialog-information");
    case win::BeepSound::Question:
        return QStringLiteral("dialog-question");
    case win::BeepSound::Default:
        break;
    }
    return QStringLiteral("bell");
}

bool playThemeSound(const QString& name) {
    ca_context* context = soundContext();
    if (context == nullptr) {
        return false;
    }
    // The name goes to canberra as the event id, encoded as UTF-8.
    const int status = ca_context_play(context, 0, CA_PROP_EVENT_ID, name.toUtf8().constData(), nullptr);
    if (status != CA_SUCCESS) {
        qCDebug(lcSound) << "sound" << name << "not played:" << ca_strerror(status);
        return false;
    }
    return true;
}

} // namespace tessarin::gui
