#pragma once
// What the table classes need of the status bar published as OSTATUSBAR: an
// object that takes a text through its invokable showMessage (the main
// window's QStatusBar does). StatusSink is a plain one that keeps the texts,
// for tests and for running without a main window.
#include "catalogue/quarnel_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace tessarin::catalogue {

class QUARNEL_EXPORT StatusSink : public QObject {
    Q_OBJECT

public:
    explicit StatusSink(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE void showMessage(const QString& text, int timeout = 0);
    QStringList messages() const { return messages_; }
    QString currentMessage() const { return messages_.isEmpty() ? QString() : messages_.last(); }

private:
    QStringList messages_;
};

} // namespace tessarin::catalogue
