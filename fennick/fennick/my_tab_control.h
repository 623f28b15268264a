#pragma once
// A tab control that also remembers, for every tab appended, its page and its
// name, in the order of appending.
#include "fennick/fennick_export.h"
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTabWidget>

namespace tessarin::fennick {

class FENNICK_EXPORT MYTABCONTROL : public QTabWidget {
    Q_OBJECT
public:
    explicit MYTABCONTROL(QWidget* owner = nullptr);

    // Appends the page under the caption with the image of that index; the
    // page and the name are remembered whatever the tab control answered.
    bool APPENDTAB(const QString& nameSym, const QString& caption, QWidget* page, int imageIndex = -1);
    QList<QWidget*> ATABS() const;
    const QStringList& ANAMESYM() const { return names_; }

    void SetImageList(const QList<QIcon>& icons) { images_ = icons; }

    // By the name a tab was appended under; false when there is no such tab
    // (or no such image). Image indexes count from 0 as in APPENDTAB.
    bool SELECTTAB(const QString& nameSym);
    bool SETTABIMAGE(const QString& nameSym, int imageIndex);
    bool ADDTIPTEXT(const QString& nameSym, const QString& text);
    QWidget* CURRENTPAGE() const { return currentWidget(); }

    // Wide enough for every tab. Where there is less room the tabs scroll,
    // so the control can still be made as narrow as its pages allow.
    QSize sizeHint() const override;

private:
    // The tab's position in the control, -1 when there is none.
    int tabOf(const QString& nameSym) const;

    QList<QPointer<QWidget>> pages_;
    QStringList names_;
    QList<QIcon> images_;
};

} // namespace tessarin::fennick
