#pragma once
// A keyed collection of objects as automation clients see it: add under a
// key, fetch by key, remove, count, and the items in the order they came.
// Objects are held weakly; keys compare as given.
#include "shell/tessarin_app_shell_export.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

namespace tessarin::shell {

class TESSARIN_APP_SHELL_EXPORT AutomationCollection : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    explicit AutomationCollection(QObject* parent = nullptr) : QObject(parent) {}

    // Replaces an item already kept under the key.
    Q_INVOKABLE void Add(const QString& key, QObject* item);
    // nullptr when there is no such key or its object is gone.
    Q_INVOKABLE QObject* Item(const QString& key) const;
    Q_INVOKABLE void Remove(const QString& key);
    int Count() const;
    Q_INVOKABLE QList<QObject*> Items() const;

private:
    void dropGone() const;
    mutable QList<QPair<QString, QPointer<QObject>>> items_;
};

} // namespace tessarin::shell
