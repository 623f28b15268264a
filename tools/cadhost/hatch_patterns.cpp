/*
 * Loads hatch patterns from .PAT text found in support-path folders and expands a pattern into
 * line segments over a rectangle. HatchPatterns::find caches each name's result, a failed lookup
 * included, so load and its file reads run once per name per object. load tries the file named
 * after the pattern in every folder before acad.pat in every folder. A pattern is a list of
 * families, each a set of parallel lines at a fixed spacing with an optional dash sequence; lines
 * walks each family across the area and gives up past a fixed line count.
 */
#include "hatch_patterns.h"

#include "core/case_insensitive_path.h"

#include <QFile>
#include <QtMath>
#include <cmath>

namespace tessarin::cadhost {

namespace {

// Upper bound on the segments lines returns; past it the caller gets nothing instead of a huge
// list.
constexpr int mostLines = 4000;

// Counterclockwise rotation about the origin by degrees.
QPointF turned(const QPointF& point, double degrees) {
    const double a = qDegreesToRadians(degrees);
    return {point.x() * std::cos(a) - point.y() * std::sin(a),
            point.x() * std::sin(a) + point.y() * std::cos(a)};
}

double dot(const QPointF& a, const QPointF& b) {
    return a.x() * b.x() + a.y() * b.y();
}

std::optional<QString> readFile(const QString& folder, const QString& fileName) {
    // The path is resolved through findExistingPath before opening; no match means no pattern from
    // this folder.
    const auto found = findExistingPath(std::filesystem::path(folder.toStdString()) / fileName.toStdString());
    if (!found)
        return std::nullopt;
    QFile file(QString::fromStdString(found->string()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Pattern files are plain ANSI text.
    return QString::fromLatin1(file.readAll());
}

} // namespace

HatchPattern HatchPattern::solid() {
    return {};
}

std::optional<HatchPattern> HatchPattern::fromText(const QString& text, const QString& name) {
    HatchPattern pattern;
    bool inPattern = false;
    bool found = false;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        // Text after ';' is a remark and is dropped before the line is judged, so remark-only
        // lines count as empty.
        const QString line = raw.section(QLatin1Char(';'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('*'))) {
            // The next header after the wanted pattern ends it, so a later pattern of the same
            // name is ignored.
            if (found)
                break;
            // The name is the text before the first comma, compared without case: "*ANSI31, text"
            // matches "ansi31".
            inPattern =
                line.mid(1).section(QLatin1Char(','), 0, 0).trimmed().compare(name, Qt::CaseInsensitive) == 0;
            found = inPattern;
            continue;
        }
        if (!inPattern)
            continue;
        const QStringList fields = line.split(QLatin1Char(','));
        // A definition line needs angle, both origin values and both offsets; fields past the
        // fifth are dashes. Any unparsable field fails the whole pattern instead of skipping the
        // line.
        if (fields.size() < 5)
            return std::nullopt;
        QList<double> numbers;
        for (const QString& field : fields) {
            bool ok = false;
            numbers << field.trimmed().toDouble(&ok);
            if (!ok)
                return std::nullopt;
        }
        pattern.families_ << Family{
            numbers.at(0), {numbers.at(1), numbers.at(2)}, {numbers.at(3), numbers.at(4)}, numbers.mid(5)};
    }
    // A header without definition lines is no pattern, so an empty family list stays reserved for
    // SOLID.
    if (!found || pattern.families_.isEmpty())
        return std::nullopt;
    return pattern;
}

std::optional<QList<QLineF>> HatchPattern::lines(const QRectF& area, double scale, double angle) const {
    QList<QLineF> result;
    const QList<QPointF> corners = {area.topLeft(), area.topRight(), area.bottomLeft(), area.bottomRight()};
    for (const Family& family : families_) {
        const double familyAngle = family.angle + angle;
        const QPointF along = turned({1, 0}, familyAngle);
        const QPointF across = turned({0, 1}, familyAngle);
        // The origin turns only by the caller's angle, while the line directions also take the
        // family angle.
        const QPointF origin = turned(family.origin * scale, angle);
        const double step = family.offset.y() * scale;
        // A zero spacing would give endless lines over the area, so such a family is skipped.
        if (std::abs(step) < 1e-12)
            continue;
        // Projecting the four corners bounds the area: low and high across the lines relative to
        // the origin, first and last along them.
        double low = INFINITY, high = -INFINITY, first = INFINITY, last = -INFINITY;
        for (const QPointF& corner : corners) {
            low = std::min(low, dot(corner - origin, across));
            high = std::max(high, dot(corner - origin, across));
            first = std::min(first, dot(corner, along));
            last = std::max(last, dot(corner, along));
        }
        // Line numbers k cover the across range; a negative step swaps the quotients, hence min
        // and max. For low -2.5, high 7 and step 2, k runs from -1 to 3.
        const double from = std::ceil(std::min(low / step, high / step));
        const double to = std::floor(std::max(low / step, high / step));
        double period = 0;
        for (const double dash : family.dashes)
            period += std::abs(dash) * scale;
        for (double k = from; k <= to; ++k) {
            // Each further line shifts by delta-x along and delta-y across, so dashes stagger from
            // line to line.
            const QPointF base = origin + k * (family.offset.x() * scale * along + step * across);
            const double baseAlong = dot(base, along);
            // foot drops the along part of base, so foot + t * along gives a point by its along
            // coordinate, comparable with first and last.
            const QPointF foot = base - baseAlong * along;
            if (period <= 0) {
                result << QLineF(foot + first * along, foot + last * along);
            } else {
                // Dashes start at the period boundary at or before first while keeping the phase
                // set by base: base along 0.3, first 5 and period 2 give t = 0.3 + 2 * 2 = 4.3.
                double t = baseAlong + std::floor((first - baseAlong) / period) * period;
                while (t < last) {
                    for (const double dash : family.dashes) {
                        const double length = std::abs(dash) * scale;
                        // Negative dashes are gaps; a zero dash is a dot, drawn with a tiny length
                        // so it still shows.
                        if (dash >= 0)
                            result << QLineF(foot + t * along,
                                             foot + (t + std::max(length, 1e-3 * scale)) * along);
                        t += length;
                    }
                    // Checked inside the dash walk too, so a dense family stops early instead of
                    // finishing its line.
                    if (result.size() > mostLines)
                        return std::nullopt;
                }
            }
            if (result.size() > mostLines)
                return std::nullopt;
        }
    }
    return result;
}

HatchPatterns HatchPatterns::onSupportPath(const QString& supportPath) {
    QStringList folders;
    // Blank entries are dropped and the rest trimmed: "a; ;b" gives the folders a and b.
    for (const QString& folder : supportPath.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!folder.trimmed().isEmpty())
            folders << folder.trimmed();
    return HatchPatterns(folders);
}

std::optional<HatchPattern> HatchPatterns::find(const QString& name) const {
    // The key is trimmed and upper-cased so "ansi31" and " ANSI31" share one entry, while load
    // still gets the name as given.
    const QString key = name.trimmed().toUpper();
    const auto known = found_.constFind(key);
    if (known != found_.constEnd())
        return *known;
    std::optional<HatchPattern> pattern = load(name);
    found_.insert(key, pattern);
    return pattern;
}

std::optional<HatchPattern> HatchPatterns::load(const QString& name) const {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    if (wanted.compare(QLatin1String("SOLID"), Qt::CaseInsensitive) == 0)
        return HatchPattern::solid();
    // Each file name is tried in every folder before the next file name, and the first folder
    // whose text holds the pattern wins.
    for (const QString& fileName : {wanted + QStringLiteral(".pat"), QStringLiteral("acad.pat")})
        for (const QString& folder : folders_)
            if (const std::optional<QString> text = readFile(folder, fileName))
                if (std::optional<HatchPattern> pattern = HatchPattern::fromText(*text, wanted))
                    return pattern;
    return std::nullopt;
}

} // namespace tessarin::cadhost
