#pragma once
// Records the messages that Qt's logging gives to one category while the
// object lives, instead of printing them, so that a test can check that a
// warning was logged where it belongs. Not for use from several threads.
#include <QByteArray>
#include <QMessageLogContext>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace tessarin::testing {

class CapturedMessages {
public:
    explicit CapturedMessages(const char* category) : category_(category) {
        current() = this;
        previous_ = qInstallMessageHandler(&CapturedMessages::handle);
    }
    ~CapturedMessages() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    const QStringList& messages() const { return messages_; }

private:
    static CapturedMessages*& current() {
        static CapturedMessages* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        CapturedMessages* self = current();
        if (self && context.category && self->category_ == context.category) {
            self->messages_ << message;
        } else if (self && self->previous_) {
            self->previous_(type, context, message);
        }
    }

    QByteArray category_;
    QStringList messages_;
    QtMessageHandler previous_ = nullptr;
};

} // namespace tessarin::testing
