#include "gui/scripted_message_service.h"

#include "win/quit_request.h"

namespace tessarin::gui {

using win::QuitRequest;

void ScriptedMessageService::clear() {
    answers_.clear();
    whileShown_.clear();
    choices_.clear();
    boxes_.clear();
    choosers_.clear();
    fonts_.clear();
    fontChoosers_.clear();
    beeps_.clear();
}

MessageService::Button ScriptedMessageService::showBox(const MessageBoxRequest& request) {
    if (QuitRequest::requested())
        return QMessageBox::NoButton;
    boxes_ << request;
    for (qsizetype i = 0; i < whileShown_.size(); ++i) {
        if (whileShown_.at(i).first == request.caption) {
            const std::function<void()> action = whileShown_.takeAt(i).second;
            action();
            break;
        }
    }
    if (QuitRequest::requested())
        return QMessageBox::NoButton;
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
    if (QuitRequest::requested())
        return {};
    choosers_ << request;
    return choices_.isEmpty() ? QStringList() : choices_.dequeue();
}

std::optional<QFont> ScriptedMessageService::showFontChooser(const FontRequest& request) {
    if (QuitRequest::requested())
        return std::nullopt;
    fontChoosers_ << request;
    return fonts_.isEmpty() ? std::nullopt : fonts_.dequeue();
}

namespace {

// The service the outermost scope installed, and how many scopes use it.
ScriptedMessageService* sharedService = nullptr;
int openScopes = 0;

} // namespace

// Scopes nest (a test fixture holding one and a helper fixture holding
// another): the inner scopes share the outer one's service, so every holder
// sees the same boxes and none is left pointing at a service that was
// replaced.
ScopedScriptedMessages::ScopedScriptedMessages() {
    if (openScopes++ == 0) {
        auto service = std::make_unique<ScriptedMessageService>();
        sharedService = service.get();
        MessageService::install(std::move(service));
    }
    service_ = sharedService;
}

ScopedScriptedMessages::~ScopedScriptedMessages() {
    if (--openScopes == 0) {
        MessageService::install(nullptr);
        sharedService = nullptr;
    }
}

} // namespace tessarin::gui
