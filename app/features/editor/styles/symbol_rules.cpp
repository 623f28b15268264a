/*
 * Derives the symbol page's answers. pickedOnScreen reads an angle text, and symbolEnabling opens
 * controls from a topology and two flags. symbolPreview composes a block drawing's path from the
 * support folders and checks the disk for it. A local helper strips only trailing blanks, so
 * leading blanks of names and angle texts are kept.
 */
#include "editor/styles/symbol_rules.h"

#include "core/case_insensitive_path.h"
#include "editor/styles/block_name.h"
#include "tables/text_rules.h"

#include <QDir>

#include <filesystem>

namespace tessarin::editor {

namespace {

QString withoutTrailingBlanks(const QString& text) {
    qsizetype end = text.size();
    // Only the space character counts; tabs and leading blanks stay, unlike QString::trimmed.
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    return text.left(end);
}

} // namespace

bool pickedOnScreen(const QString& angle) {
    // The text is upper-cased through tables::upperName before the search, and the search is for a
    // substring anywhere, so "45 pause" matches too.
    return tables::upperName(withoutTrailingBlanks(angle)).contains(QLatin1String("PAU"));
}

SymbolEnabling symbolEnabling(int topology, bool withSymbol, bool angleOnScreen, bool scaledByDrawing) {
    SymbolEnabling enabling;
    const bool areaWithSymbol = topology == 1 && withSymbol;
    // Only topology 1 with a symbol, or topology 3, opens anything; e.g. topology 1 without a
    // symbol, or topology 2, gets every field false.
    if (!areaWithSymbol && topology != 3) {
        return enabling;
    }
    enabling.block = true;
    enabling.options = areaWithSymbol;
    enabling.angleFrame = true;
    // The frames stay open while their check box closes the boxes it replaces: angleOnScreen true
    // closes angle, scaledByDrawing true closes factors.
    enabling.angle = !angleOnScreen;
    enabling.scaleFrame = true;
    enabling.factors = !scaledByDrawing;
    return enabling;
}

SymbolPreview symbolPreview(const QStringList& folders, const QString& blockName) {
    const QString name = withoutTrailingBlanks(blockName);
    const QString fileName = name + QStringLiteral(".DWG");
    // An empty folder means none of the folders holds the drawing; ".DWG" is added to the name
    // without trailing blanks before the lookup.
    const QString folder = GETFILEPATH(folders, fileName, QStringLiteral("DWG"));
    SymbolPreview preview;
    // Without a folder the name stands alone rather than as a path from the
    // root of the file system.
    preview.path = folder.isEmpty() ? fileName : QDir::cleanPath(folder + QDir::separator() + fileName);
    if (!folder.isEmpty()) {
        // The composed path is looked up against the disk. Only a regular file counts, and then
        // the path as found replaces the composed one, so the tool tip names it. The error_code
        // overload reports failure through error instead of throwing, and failure leaves found
        // false.
        const auto existing = findExistingPath(preview.path.toStdString());
        std::error_code error;
        if (existing && std::filesystem::is_regular_file(*existing, error)) {
            preview.path = QString::fromStdString(existing->string());
            preview.found = true;
        }
    }
    preview.toolTip = preview.found ? QStringLiteral("Voransicht von ") + preview.path
                                    : preview.path + QStringLiteral(" hat kein Voransichtsbild");
    return preview;
}

} // namespace tessarin::editor
