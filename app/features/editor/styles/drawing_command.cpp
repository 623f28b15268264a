/*
 * Maps a record's topology to its drawing command word and builds the command line, refusing any
 * code that is not one plain word.
 */
#include "editor/styles/drawing_command.h"

#include <QRegularExpression>

namespace tessarin::editor {

bool isDrawable(int topology) {
    return topology >= 1 && topology <= 3;
}

std::optional<QString> drawingCommand(int topology, const QString& code) {
    static const QString words[] = {QStringLiteral("vk-fläche "), QStringLiteral("vk-markierung "),
                                    QStringLiteral("vk-punkt ")};
    static const QRegularExpression plainWord(QStringLiteral("^[0-9A-Za-z._-]+$"));
    if (!isDrawable(topology) || !plainWord.match(code).hasMatch())
        return std::nullopt;
    // Example: topology 2 and code "01101" give "vk-markierung 01101 ". isDrawable keeps the index
    // between 0 and 2, and an empty code fails the pattern.
    return words[topology - 1] + code + u' ';
}

} // namespace tessarin::editor
