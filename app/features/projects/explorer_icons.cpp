/*
 * Draws the project explorer's icons with QPainter on 32×32 transparent pixmaps and builds them
 * all once, on first use, into a hash keyed by upper-case icon class name. Each folder kind has an
 * Emblem, a colour and a glyph function, which folderImage and fileImage paint onto a folder or a
 * sheet. projectImage draws the binder. explorerImage builds the window icon from scaled-down
 * project and folder images. namesOf gives each folder kind its three class names. The public
 * functions look icons up by name, and closedAndOpen merges a closed and an open entry into one
 * QIcon that changes when selected.
 */
#include "projects/explorer_icons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace tessarin::projects {

namespace {

// Every canvas is this size, and closedAndOpen asks for pixmaps of the same size.
constexpr int kSide = 32;

// What marks a folder's kind: a colour and a small glyph drawn on it.
struct Emblem {
    QColor colour;
    // Called with the emblem's box after drawEmblem has set a white pen and no brush, so a glyph
    // draws white outlines unless it fills a shape itself.
    std::function<void(QPainter&, const QRectF&)> glyph;
};

void drawLines(QPainter& painter, const QRectF& box, int count) {
    for (int i = 0; i < count; ++i) {
        // The lines are spaced evenly and never touch the box's edges: with count 3 in the file
        // emblem's box (top 13, height 14), they fall at 16.5, 20 and 23.5.
        const qreal y = box.top() + box.height() * (i + 1) / (count + 1);
        painter.drawLine(QPointF(box.left() + 1.5, y), QPointF(box.right() - 1.5, y));
    }
}

Emblem emblemOf(ProjectFolder folder) {
    switch (folder) {
    case ProjectFolder::Zeichnungen:
        // A diagonal from bottom-left to top-right through a circle whose radius is a fifth of the
        // box width.
        return {QColor(0x1f, 0x5f, 0xbf), [](QPainter& p, const QRectF& b) {
                    p.drawLine(b.bottomLeft() + QPointF(2, -2), b.topRight() + QPointF(-2, 2));
                    p.drawEllipse(b.center(), b.width() / 5, b.width() / 5);
                }};
    case ProjectFolder::Raster:
        return {QColor(0x2e, 0x8b, 0x3a), [](QPainter& p, const QRectF& b) {
                    // Two horizontal and two vertical lines at the thirds make a three-by-three
                    // grid.
                    drawLines(p, b, 2);
                    for (int i = 1; i <= 2; ++i) {
                        const qreal x = b.left() + b.width() * i / 3;
                        p.drawLine(QPointF(x, b.top() + 1.5), QPointF(x, b.bottom() - 1.5));
                    }
                }};
    case ProjectFolder::Texte:
        return {QColor(0x6a, 0x4c, 0x9c), [](QPainter& p, const QRectF& b) {
                    drawLines(p, b, 3);
                }};
    case ProjectFolder::Tabellen:
        return {QColor(0x0f, 0x80, 0x80), [](QPainter& p, const QRectF& b) {
                    // Two rows and a centre column make a small table.
                    drawLines(p, b, 2);
                    p.drawLine(QPointF(b.center().x(), b.top() + 1.5),
                               QPointF(b.center().x(), b.bottom() - 1.5));
                }};
    case ProjectFolder::Sachdaten:
        return {QColor(0xb0, 0x30, 0x30), [](QPainter& p, const QRectF& b) {
                    // An ellipse over the top third with two sides running down from its middle
                    // height draws a cylinder outline.
                    const QRectF top(b.left() + 2, b.top() + 2, b.width() - 4, b.height() / 3);
                    p.drawEllipse(top);
                    p.drawLine(top.bottomLeft() - QPointF(0, top.height() / 2),
                               QPointF(top.left(), b.bottom() - 2));
                    p.drawLine(top.bottomRight() - QPointF(0, top.height() / 2),
                               QPointF(top.right(), b.bottom() - 2));
                }};
    case ProjectFolder::Multimedia:
        return {QColor(0xc0, 0x6a, 0x10), [](QPainter& p, const QRectF& b) {
                    QPainterPath play;
                    play.moveTo(b.left() + b.width() * 0.3, b.top() + 2);
                    play.lineTo(b.right() - 2, b.center().y());
                    play.lineTo(b.left() + b.width() * 0.3, b.bottom() - 2);
                    play.closeSubpath();
                    // fillPath uses only the white brush given here, so the pen does not outline
                    // the right-pointing triangle.
                    p.fillPath(play, Qt::white);
                }};
    }
    // For a value no case names, the emblem has no colour or glyph, and folderImage then draws the
    // bare folder.
    return {};
}

void drawEmblem(QPainter& painter, const Emblem& emblem, const QRectF& box) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(emblem.colour);
    // The background is filled with no outline; the pen and brush are then switched for the glyph.
    painter.drawRoundedRect(box, 2, 2);
    painter.setPen(QPen(Qt::white, 1.4));
    painter.setBrush(Qt::NoBrush);
    emblem.glyph(painter, box);
}

QPixmap canvas() {
    QPixmap pixmap(kSide, kSide);
    // A new QPixmap's content is undefined, so it is cleared to transparent and only what is
    // painted shows.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A folder, its flap lifted when open, with the kind's emblem on it.
QPixmap folderImage(const Emblem& emblem, bool open) {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor back(0xd9, 0xa4, 0x32);
    const QColor front(0xf2, 0xc7, 0x5c);
    painter.setPen(QPen(back.darker(140), 1));
    painter.setBrush(back);
    QPainterPath rear;
    // The rear panel's outline steps down from y 7 to y 9 at x 12–14, which leaves a tab on the
    // left.
    rear.moveTo(2, 7);
    rear.lineTo(12, 7);
    rear.lineTo(14, 9);
    rear.lineTo(29, 9);
    rear.lineTo(29, 27);
    rear.lineTo(2, 27);
    rear.closeSubpath();
    painter.drawPath(rear);
    painter.setBrush(front);
    QPainterPath flap;
    // Open, the flap is a parallelogram whose top edge is shifted right and lower (y 14), as if
    // lifted. Closed, it is a rectangle from y 12 that covers the rear below the tab.
    if (open) {
        flap.moveTo(6, 14);
        flap.lineTo(31, 14);
        flap.lineTo(27, 27);
        flap.lineTo(2, 27);
    } else {
        flap.moveTo(2, 12);
        flap.lineTo(29, 12);
        flap.lineTo(29, 27);
        flap.lineTo(2, 27);
    }
    flap.closeSubpath();
    painter.drawPath(flap);
    if (emblem.glyph) {
        // The emblem sits on the lower right of the flap, inside both flap shapes.
        drawEmblem(painter, emblem, QRectF(14, 15, 11, 10));
    }
    return pixmap;
}

// A sheet with a folded corner and the kind's emblem.
QPixmap fileImage(const Emblem& emblem) {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
    painter.setBrush(Qt::white);
    QPainterPath sheet;
    sheet.moveTo(6, 2);
    sheet.lineTo(20, 2);
    sheet.lineTo(27, 9);
    sheet.lineTo(27, 30);
    sheet.lineTo(6, 30);
    sheet.closeSubpath();
    painter.drawPath(sheet);
    // The folded corner: the fold line from the top edge down and across to the cut edge.
    painter.drawPolyline(QPolygonF({QPointF(20, 2), QPointF(20, 9), QPointF(27, 9)}));
    drawEmblem(painter, emblem, QRectF(9, 13, 15, 14));
    return pixmap;
}

// A project: a binder, its cover opened while the project is selected.
QPixmap projectImage(bool open) {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor cover(0x2b, 0x4f, 0x8c);
    painter.setPen(QPen(cover.darker(150), 1));
    painter.setBrush(QColor(0xf4, 0xf4, 0xf0));
    painter.drawRect(QRectF(8, 4, 20, 25));
    painter.setBrush(cover);
    // Open, the cover is a narrow slanted strip on the left and the pages beside it stay visible.
    // Closed, the cover hides the pages and bears two white title lines.
    if (open) {
        QPainterPath lifted;
        lifted.moveTo(4, 4);
        lifted.lineTo(12, 7);
        lifted.lineTo(12, 31);
        lifted.lineTo(4, 28);
        lifted.closeSubpath();
        painter.drawPath(lifted);
    } else {
        painter.drawRoundedRect(QRectF(4, 4, 22, 25), 2, 2);
        painter.setPen(QPen(Qt::white, 1.5));
        painter.drawLine(QPointF(9, 11), QPointF(21, 11));
        painter.drawLine(QPointF(9, 15), QPointF(18, 15));
    }
    return pixmap;
}

// The explorer: a small tree of three nodes.
QPixmap explorerImage() {
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.5));
    painter.drawLine(QPointF(8, 10), QPointF(8, 25));
    painter.drawLine(QPointF(8, 17), QPointF(16, 17));
    painter.drawLine(QPointF(8, 25), QPointF(16, 25));
    // Each 32×32 image is scaled into its rectangle, e.g. the project into 13×13 at the top left,
    // with the two folders hanging off the tree lines.
    painter.drawPixmap(QRect(2, 1, 13, 13), projectImage(false));
    painter.drawPixmap(QRect(14, 11, 13, 12), folderImage(emblemOf(ProjectFolder::Zeichnungen), false));
    painter.drawPixmap(QRect(14, 19, 13, 12), folderImage(emblemOf(ProjectFolder::Texte), false));
    return pixmap;
}

// The icon classes' names of the folders and files, by folder.
struct FolderNames {
    const char* open;
    const char* closed;
    const char* file;
};

const FolderNames& namesOf(ProjectFolder folder) {
    // The rows are indexed by the folder's enum value, so their order must match ProjectFolder;
    // at() throws std::out_of_range for an index of six or more.
    static const std::array<FolderNames, 6> names = {{
        {"ICOZEICHNUNGENOFFEN", "ICOZEICHNUNGENGESCHLOSSEN", "ICOZEICHNUNG"},
        {"ICORASTEROFFEN", "ICORASTERGESCHLOSSEN", "ICORASTER"},
        {"ICOTEXTEOFFEN", "ICOTEXTEGESCHLOSSEN", "ICOTEXTE"},
        {"ICOTABELLENOFFEN", "ICOTABELLENGESCHLOSSEN", "ICOTABELLEN"},
        {"ICOSACHDATOFFEN", "ICOSACHDATGESCHLOSSEN", "ICOSACHDAT"},
        {"ICOMMOFFEN", "ICOMMGESCHLOSSEN", "ICOMM"},
    }};
    // Each name is upper case, so the toUpper lookup in explorerIcon finds it.
    return names.at(static_cast<std::size_t>(folder));
}

const QHash<QString, QIcon>& icons() {
    // A function-local static is initialised once, even with concurrent first calls, so every
    // image is drawn a single time.
    static const QHash<QString, QIcon> all = [] {
        QHash<QString, QIcon> made;
        made.insert(QStringLiteral("ICOPROJEKTOPEN"), QIcon(projectImage(true)));
        made.insert(QStringLiteral("ICOPROJEKTCLOSED"), QIcon(projectImage(false)));
        made.insert(QStringLiteral("ICOPM_EXPLORER"), QIcon(explorerImage()));
        // Each folder kind adds three entries (open folder, closed folder, file) to the three
        // project and explorer entries.
        for (ProjectFolder folder : kProjectFolders) {
            const Emblem emblem = emblemOf(folder);
            const FolderNames& names = namesOf(folder);
            made.insert(QString::fromLatin1(names.open), QIcon(folderImage(emblem, true)));
            made.insert(QString::fromLatin1(names.closed), QIcon(folderImage(emblem, false)));
            made.insert(QString::fromLatin1(names.file), QIcon(fileImage(emblem)));
        }
        return made;
    }();
    return all;
}

QIcon closedAndOpen(const QString& closed, const QString& open) {
    QIcon icon;
    // The closed image serves the Normal and Active modes, and the open image only Selected, so a
    // node opens when it is selected.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Active}) {
        icon.addPixmap(explorerIcon(closed).pixmap(kSide), mode);
    }
    icon.addPixmap(explorerIcon(open).pixmap(kSide), QIcon::Selected);
    return icon;
}

} // namespace

QIcon explorerIcon(const QString& className) {
    // The lookup ignores case: "icoraster" finds "ICORASTER". An unknown name gives a
    // default-constructed, null QIcon.
    return icons().value(className.toUpper());
}

QStringList explorerIconClasses() {
    // QHash keys come in no defined order, so they are sorted to give a stable list.
    QStringList names = icons().keys();
    names.sort();
    return names;
}

QIcon projectNodeIcon() {
    return closedAndOpen(QStringLiteral("ICOPROJEKTCLOSED"), QStringLiteral("ICOPROJEKTOPEN"));
}

QIcon folderNodeIcon(ProjectFolder folder) {
    // The closed name comes first, matching closedAndOpen's parameter order.
    return closedAndOpen(QString::fromLatin1(namesOf(folder).closed),
                         QString::fromLatin1(namesOf(folder).open));
}

QIcon folderFileIcon(ProjectFolder folder) {
    return explorerIcon(QString::fromLatin1(namesOf(folder).file));
}

} // namespace tessarin::projects
