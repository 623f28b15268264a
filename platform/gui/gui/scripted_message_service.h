#pragma once
// A message service for tests: it records every box, chooser and sound, and
// answers what the test queued, without showing anything.
#include "gui/message_service.h"
#include "gui/tessarin_gui_export.h"

#include <QList>
#include <QPair>
#include <QQueue>

namespace tessarin::gui {

class TESSARIN_GUI_EXPORT ScriptedMessageService : public MessageService {
public:
    // The next box answers `button`. Without a queued answer a box answers
    // its default button, or else the first of its buttons (Ok before Yes
    // before No before Cancel, in Qt's order).
    void queueAnswer(Button button) { answers_.enqueue(button); }
    // The next chooser answers `paths` (one path for the single choosers).
    // Without a queued answer a chooser counts as cancelled.
    void queueChoice(const QStringList& paths) { choices_.enqueue(paths); }
    void queueChoice(const QString& path) { choices_.enqueue(QStringList{path}); }
    // The next font chooser answers `font`, or counts as cancelled with
    // nothing (also when no answer is queued).
    void queueFont(const std::optional<QFont>& font) { fonts_.enqueue(font); }
    // While the next box with `caption` is up, `action` runs, as another
    // program would act meanwhile (an automation client asking the program
    // to quit).
    void whileShown(const QString& caption, std::function<void()> action) {
        whileShown_.append({caption, std::move(action)});
    }

    const QList<MessageBoxRequest>& boxes() const { return boxes_; }
    const QList<ChooserRequest>& choosers() const { return choosers_; }
    const QList<FontRequest>& fontChoosers() const { return fontChoosers_; }
    const QList<win::BeepSound>& beeps() const { return beeps_; }
    // The answers queued but not taken.
    qsizetype pendingAnswers() const { return answers_.size() + choices_.size() + fonts_.size(); }
    void clear();

    // As the real service: once the program is asked to quit, nothing is
    // shown (or recorded) and a box answers NoButton, also the box during
    // which the request came.
    Button showBox(const MessageBoxRequest& request) override;
    QStringList showChooser(const ChooserRequest& request) override;
    std::optional<QFont> showFontChooser(const FontRequest& request) override;
    void beep(win::BeepSound sound) override { beeps_ << sound; }

private:
    QList<QPair<QString, std::function<void()>>> whileShown_;
    QQueue<Button> answers_;
    QQueue<QStringList> choices_;
    QQueue<std::optional<QFont>> fonts_;
    QList<MessageBoxRequest> boxes_;
    QList<ChooserRequest> choosers_;
    QList<FontRequest> fontChoosers_;
    QList<win::BeepSound> beeps_;
};

// Installs a scripted service for its lifetime and puts the real one back
// afterwards. A scope opened while another is open uses that one's service.
class TESSARIN_GUI_EXPORT ScopedScriptedMessages {
public:
    ScopedScriptedMessages();
    ~ScopedScriptedMessages();
    ScopedScriptedMessages(const ScopedScriptedMessages&) = delete;
    ScopedScriptedMessages& operator=(const ScopedScriptedMessages&) = delete;

    ScriptedMessageService& operator*() const { return *service_; }
    ScriptedMessageService* operator->() const { return service_; }

private:
    ScriptedMessageService* service_;
};

} // namespace tessarin::gui
