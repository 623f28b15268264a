/*
 * Maps picture class names, upper-cased, to SVG files in the editor_pictures resource, and draws
 * them as icons or as pixmaps on white. find() is the one gate, so an unknown name gives a null
 * icon, an empty pixmap or an invalid size. Several names share a file, such as the three that
 * show topology_area.
 */
#include "editor/editor_pictures.h"

#include <QHash>
#include <QPainter>

// The pictures live in the program library, which is static: their resource
// must be registered by hand before the first look-up, from outside any
// namespace, where the resource's own function lies.
static void registerPictureResource() {
    // The lambda runs Q_INIT_RESOURCE on the first call only; later calls just read the flag.
    static const bool registered = [] {
        Q_INIT_RESOURCE(editor_pictures);
        return true;
    }();
    // The flag is only there to run the lambda once; Q_UNUSED keeps the compiler from warning
    // about it.
    Q_UNUSED(registered);
}

namespace tessarin::editor {

namespace {

struct Picture {
    QString file; // our SVG under :/editor/icons/
    int size;     // edge length in pixels
};

const QHash<QString, Picture>& pictures() {
    static const QHash<QString, Picture> all{
        {"BMPOVFLAECHE1", {"topology_area", 64}},
        {"BMPOBJVERWLINIE", {"topology_line", 64}},
        {"ICOOBJVERWPUNKT", {"topology_point", 64}},
        {"BMPOBJVERWPUNKT", {"topology_point", 64}},
        {"BMPOBJVERWFLAECHE", {"topology_area", 64}},
        {"ICOOBJVERWLINIE", {"topology_line", 64}},
        {"ICOOBJVERWFLAECHE", {"topology_area", 64}},
        {"BMPOVDARSTFLFUELL", {"area_fill", 64}},
        {"BMPOVDARSTFLSCHRAFF", {"area_hatch", 64}},
        {"BMPOVDARSTFLBLOCK", {"area_blocks", 64}},
        {"BMPOVDARSTFLVPOLY", {"area_offset_polylines", 64}},
        {"BMPOVDARSTFLBRSCHM", {"area_wide_narrow", 64}},
        {"BMPOVDARSTFLBRUMSIG", {"area_boundary_signature", 64}},
        {"BMPOVDARSTFLBRUMGRENZ", {"area_boundary", 64}},
        {"BMPOVDARSTFLBRRSPOLY", {"area_blocks_polyline", 64}},
        {"BMPOVDARSTLINIE", {"line_plain", 32}},
        {"BMPOVDARSTDOPPPOLY", {"line_double_right", 64}},
        {"BMPOVDARSTDOPPPOLYLI", {"line_double_left", 64}},
        {"BMPOVDARSTPOLYBLOCK", {"line_blocks", 64}},
        {"BMPOVSYMGESCHL", {"corner_closed", 48}},
        {"BMPOVSYMOFFECK", {"corner_with_element", 64}},
        {"BMPOVSYMOFFOHNEECK", {"corner_without_element", 64}},
        {"BMPARROWDOWN", {"arrow_down", 16}},
        {"ICOOVRED", {"tab_unused", 16}},
        {"ICOOVGREEN", {"tab_in_use", 16}},
    };
    return all;
}

const Picture* find(const QString& className) {
    // All keys are upper case, so upper-casing the name makes the look-up ignore case:
    // "bmparrowdown" finds the arrow.
    const auto it = pictures().constFind(className.toUpper());
    // The pointer points into a static hash that never changes, so it stays valid.
    return it == pictures().constEnd() ? nullptr : &*it;
}

} // namespace

QIcon editorIcon(const QString& className) {
    const Picture* picture = find(className);
    if (!picture) {
        return {};
    }
    // The resource is registered only after a hit and before the path is built, so it is there
    // before QIcon reads the file.
    registerPictureResource();
    return QIcon(QStringLiteral(":/editor/icons/%1.svg").arg(picture->file));
}

QPixmap editorBitmap(const QString& className, qreal devicePixelRatio) {
    return editorBitmap(className, editorPictureSize(className), devicePixelRatio);
}

QPixmap editorBitmap(const QString& className, const QSize& size, qreal devicePixelRatio) {
    // An unknown name, or an empty size such as the invalid size that editorPictureSize gives for
    // one, yields a null pixmap.
    if (!find(className) || size.isEmpty()) {
        return {};
    }
    // At ratio 2 a 64 by 64 picture gets 128 by 128 device pixels; setting the ratio makes it
    // paint as 64 logical pixels, so the paint rect below stays in logical units.
    QPixmap bitmap(size * devicePixelRatio);
    bitmap.setDevicePixelRatio(devicePixelRatio);
    // The white fill shows through wherever the SVG is transparent.
    bitmap.fill(Qt::white);
    QPainter painter(&bitmap);
    editorIcon(className).paint(&painter, QRect(QPoint(0, 0), size));
    return bitmap;
}

QSize editorPictureSize(const QString& className) {
    const Picture* picture = find(className);
    return picture ? QSize(picture->size, picture->size) : QSize();
}

QStringList editorPictureClasses() {
    // The keys come in QHash order, which is unspecified.
    return pictures().keys();
}

} // namespace tessarin::editor
