/*
 * Maps icon class names and tool bar strip positions to drawn icons. Each entry names an SVG in
 * the program's resources and, for standard actions, a theme name that is tried first, with the
 * SVG as fallback. Look-ups upper-case the name, so case does not matter. Unknown names or
 * positions give a null icon or pixmap. shellBitmap composes the BMPTB strip into one wide pixmap,
 * with each image in its position's cell.
 */
#include "base/shell_icons.h"

#include <QHash>
#include <QPainter>

// The icons live in the program library, which is static: their resource
// must be registered by hand before the first look-up.
static void registerIconResource() {
    // The lambda runs once per process, so the resource is registered a single time however many
    // icons are drawn.
    static const bool registered = [] {
        Q_INIT_RESOURCE(shell_icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tessarin::base {

namespace {

struct Drawing {
    QString file;  // our SVG under :/shell/icons/
    QString theme; // the freedesktop name of a standard action, "" when none
};

QIcon drawn(const Drawing& drawing) {
    registerIconResource();
    const QIcon own(QStringLiteral(":/shell/icons/%1.svg").arg(drawing.file));
    // With a theme name, the platform's themed icon is preferred, and the SVG is used when the
    // theme lacks that name.
    return drawing.theme.isEmpty() ? own : QIcon::fromTheme(drawing.theme, own);
}

const QHash<QString, Drawing>& iconClasses() {
    static const QHash<QString, Drawing> classes{
        {"AAAAPPICO", {"app", {}}},    {"AICOKARDUNE", {"app", {}}},  {"MYICON", {"app", {}}},
        {"ICONEU_PX", {"wizard", {}}}, {"ICOINFO", {"info", {}}},     {"ICOQUESTION", {"question", {}}},
        {"ICOLAYER", {"layer", {}}},   {"ICOLAYER1", {"layer1", {}}}, {"ICOLAYER2", {"layer2", {}}},
        {"ICODIRSEL", {"dirsel", {}}},
    };
    return classes;
}

// Only the positions that the tool bars use have images; the other cells of
// a strip stay empty.
const QHash<QString, QHash<int, Drawing>>& strips() {
    static const QHash<QString, QHash<int, Drawing>> all{
        {"BMPTB",
         {
             {2, {"balances", {}}},
             {4, {"project_explorer", {}}},
             {5, {"exit", "application-exit"}},
             {6, {"project_close", {}}},
             {15, {"objects", {}}},
             {37, {"reorg", {}}},
             {102, {"project_new", {}}},
             {106, {"settings", {}}},
             {110, {"info", "help-about"}},
             {123, {"project_delete", {}}},
             {126, {"cad", {}}},
         }},
        {"STANDARDSTRIP",
         {
             {3, {"close", "window-close"}},
             {31, {"copy", "edit-copy"}},
             {100, {"record_new", {}}},
             {121, {"record_delete", {}}},
             {126, {"cad", {}}},
             {127, {"previous", "go-previous"}},
             {128, {"next", "go-next"}},
             {129, {"first", "go-first"}},
             {130, {"last", "go-last"}},
             {131, {"table", {}}},
             {132, {"form", {}}},
         }},
    };
    return all;
}

QPixmap stripBitmap(const QString& strip) {
    // Each position gets a square cell of kStripCellSize. Position 1 lands at x 0, so position 5
    // is drawn at x 4 times the cell size. Cells without an image stay transparent.
    QPixmap bitmap(kStripCells * kStripCellSize, kStripCellSize);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    for (int position : stripPositions(strip)) {
        const QPixmap cell = stripImage(strip, position).pixmap(kStripCellSize, kStripCellSize);
        painter.drawPixmap((position - 1) * kStripCellSize, 0, cell);
    }
    return bitmap;
}

} // namespace

QIcon shellIcon(const QString& className) {
    const auto found = iconClasses().constFind(className.toUpper());
    return found == iconClasses().constEnd() ? QIcon() : drawn(*found);
}

QPixmap shellBitmap(const QString& className) {
    const QString name = className.toUpper();
    // BMPTOOLBAR_PX is a second name for the BMPTB strip. STANDARDSTRIP has no bitmap here and
    // gives a null pixmap.
    if (name == QLatin1String("BMPTB") || name == QLatin1String("BMPTOOLBAR_PX")) {
        return stripBitmap(QStringLiteral("BMPTB"));
    }
    if (name == QLatin1String("ICODRAG")) {
        return drawn({QStringLiteral("drag"), {}}).pixmap(32, 32);
    }
    return {};
}

QIcon stripImage(const QString& strip, int position) {
    const auto images = strips().constFind(strip.toUpper());
    if (images == strips().constEnd()) {
        return {};
    }
    const auto found = images->constFind(position);
    return found == images->constEnd() ? QIcon() : drawn(*found);
}

QList<int> stripPositions(const QString& strip) {
    // QHash keys come in no fixed order, hence the sort. An unknown strip gives an empty list.
    QList<int> positions = strips().value(strip.toUpper()).keys();
    std::sort(positions.begin(), positions.end());
    return positions;
}

QStringList shellIconClasses() {
    QStringList names = iconClasses().keys();
    names.sort();
    return names;
}

} // namespace tessarin::base
