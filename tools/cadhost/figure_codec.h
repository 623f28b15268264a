#pragma once
// The stand-in's own record of a drawing's figures inside its DWG files:
// compact JSON, read back exactly as written.
#include "drawing.h"

#include <QByteArray>
#include <optional>

namespace tessarin::cadhost {

class FigureCodec {
public:
    static QByteArray encode(const Drawing& drawing);
    // Nothing when the bytes are no such record or a hatch names a figure
    // the drawing does not have.
    static std::optional<Drawing> decode(const QByteArray& bytes);
};

} // namespace tessarin::cadhost
