#pragma once
// A tab control that also remembers, for every tab appended, its page and its
// name, in the order of appending.
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

class MYTABCONTROL : public QTabWidget {
    Q_OBJECT
public:
    explicit MYTABCONTROL(QWidget* owner = nullptr);

    // Appends the page under the caption with the image of that index; the
    // page and the name are remembered whatever the tab control answered.
    bool APPENDTAB(const QString& nameSym, const QString& caption, QWidget* page, int imageIndex = -1);
    QList<QWidget*> ATABS() const;
    const QStringList& ANAMESYM() const { return names_; }

    void SetImageList(const QList<QIcon>& icons) { images_ = icons; }

private:
    QList<QPointer<QWidget>> pages_;
    QStringList names_;
    QList<QIcon> images_;
};
