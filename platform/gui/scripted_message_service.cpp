/*
 * A message service for tests that records each request and answers from queues the test fills in
 * beforehand; clear() empties both. ScopedScriptedMessages installs one for a scope and empties
 * the slot when it ends, so later callers get a Qt service again.
 */
#include "gui/scripted_message_service.h"

namespace tessarin::gui {

void ScriptedMessageService::clear() {
    answers_.clear();
    choices_.clear();
    boxes_.clear();
    choosers_.clear();
    fonts_.clear();
    fontChoosers_.clear();
    beeps_.clear();
}

// Answer order: the next queued answer, else the request's default, else the button with the
// lowest flag bit, else NoButton; Yes|No without a default thus gives Yes, whose bit lies below
// No's.
MessageService::Button ScriptedMessageService::showBox(const MessageBoxRequest& request) {
    boxes_ << request;
    if (!answers_.isEmpty())
        return answers_.dequeue();
    if (request.defaultButton != QMessageBox::NoButton)
        return request.defaultButton;
    for (unsigned bit = QMessageBox::FirstButton; bit <= QMessageBox::LastButton; bit <<= 1)
        if (request.buttons.testFlag(Button(bit)))
            return Button(bit);
    return QMessageBox::NoButton;
}

QStringList ScriptedMessageService::showChooser(const ChooserRequest& request) {
    choosers_ << request;
    return choices_.isEmpty() ? QStringList() : choices_.dequeue();
}

std::optional<QFont> ScriptedMessageService::showFontChooser(const FontRequest& request) {
    fontChoosers_ << request;
    return fonts_.isEmpty() ? std::nullopt : fonts_.dequeue();
}

ScopedScriptedMessages::ScopedScriptedMessages() {
    auto service = std::make_unique<ScriptedMessageService>();
    // The raw pointer is taken before the move; ownership stays with the installed service slot.
    service_ = service.get();
    MessageService::install(std::move(service));
}

ScopedScriptedMessages::~ScopedScriptedMessages() {
    MessageService::install(nullptr);
}

} // namespace tessarin::gui
