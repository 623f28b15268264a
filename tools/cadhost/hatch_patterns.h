#pragma once
// Hatch patterns as ".PAT" files define them ("*NAME, text" followed by
// lines "angle, x-origin, y-origin, delta-x, delta-y [, dash, ...]"), found
// on the support path: a file named after the pattern, else "acad.pat".
// "SOLID" is the plain fill.
#include <QHash>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QStringList>
#include <optional>

namespace tessarin::cadhost {

class HatchPattern {
public:
    struct Family {
        double angle = 0;
        QPointF origin;
        QPointF offset; // delta-x along the line, delta-y across
        QList<double> dashes;
    };

    static HatchPattern solid();
    // The pattern of that name in the text of a ".PAT" file.
    static std::optional<HatchPattern> fromText(const QString& text, const QString& name);

    bool isSolid() const { return families_.isEmpty(); }
    // The pattern's lines over an area (drawing units), scaled and turned;
    // nothing when it would need more lines than a picture can show.
    std::optional<QList<QLineF>> lines(const QRectF& area, double scale, double angle) const;

private:
    QList<Family> families_;
};

class HatchPatterns {
public:
    HatchPatterns() = default;
    explicit HatchPatterns(QStringList folders) : folders_(std::move(folders)) {}
    // Folders from a support path ("a;b;c").
    static HatchPatterns onSupportPath(const QString& supportPath);

    // Each pattern file is read once per object.
    std::optional<HatchPattern> find(const QString& name) const;

private:
    std::optional<HatchPattern> load(const QString& name) const;

    QStringList folders_;
    mutable QHash<QString, std::optional<HatchPattern>> found_;
};

} // namespace tessarin::cadhost
