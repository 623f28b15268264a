#pragma once
// The main window's record of the project windows opened through it: one
// entry {project name, window, project record} per window, in the order
// they were opened. A window that is gone no longer counts. The name is the
// one the window shows, which follows a rename of its project.
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace tessarin::shell {

class OpenProjectList {
public:
    struct Entry {
        QString name;
        QPointer<QWidget> window;
        long recNo = 0; // the project table's record, 0 when not known
    };

    void add(const QString& name, QWidget* window, long recNo = 0);
    // Removes the first entry whose name equals `name` exactly; the number
    // of entries left.
    int remove(const QString& name);
    // The entry of `window` takes the name `name`.
    void rename(const QWidget* window, const QString& name);
    // Whether a project of that name is open, both sides upper-cased.
    bool isOpen(const QString& name) const;
    // The window of the first entry whose upper-cased name is `searchName`.
    QWidget* windowOf(const QString& searchName) const;
    // The window of the first entry whose project key is `key`.
    QWidget* windowOfKey(const QString& key) const;
    // The name of that entry; "" when there is none.
    QString nameOfKey(const QString& key) const;
    // The window of the first entry of the project table's record `recNo`.
    QWidget* windowOfRecord(long recNo) const;
    // The project table's record of the first entry whose project key is
    // `key`; 0 when there is none or its record is not known.
    long recordOfKey(const QString& key) const;
    int count() const;

private:
    void dropGone() const;
    const Entry* entryOfKey(const QString& key) const;
    mutable QList<Entry> entries_;
};

} // namespace tessarin::shell
