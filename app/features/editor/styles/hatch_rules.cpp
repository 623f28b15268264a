/*
 * Reads and writes the style suffix of hatch pattern names, lists the patterns found in ".PAT"
 * files of a list of folders, and decides which hatch versions a designation has. hatchStyleOf and
 * withHatchStyle both rely on styleSuffix. readPatternFile turns header lines into entries through
 * patternHeader.
 */
#include "editor/styles/hatch_rules.h"

#include "base/common_helpers.h"
#include "core/cp1252.h"
#include "utility/my_dir.h"

#include <QFile>

namespace tessarin::editor {

HatchStyle hatchStyleOf(const QString& name, bool blackWhite) {
    if (blackWhite) {
        // For black-and-white names, the lower-case short forms are checked first and
        // case-sensitively. Example: "ANSI31,a" is Outer only when blackWhite is set, and None
        // otherwise.
        if (name.contains(QLatin1String(",i"))) {
            return HatchStyle::Ignore;
        }
        if (name.contains(QLatin1String(",a"))) {
            return HatchStyle::Outer;
        }
        if (name.contains(QLatin1String(",n"))) {
            return HatchStyle::Normal;
        }
    }
    for (const HatchStyle style : {HatchStyle::Ignore, HatchStyle::Outer, HatchStyle::Normal}) {
        // Example: "ANSI31,_o" matches ",_O" case-insensitively and gives Outer.
        if (name.contains(styleSuffix(style), Qt::CaseInsensitive)) {
            return style;
        }
    }
    return HatchStyle::None;
}

QString styleSuffix(HatchStyle style) {
    switch (style) {
    case HatchStyle::Ignore:
        return QStringLiteral(",_I");
    case HatchStyle::Outer:
        return QStringLiteral(",_O");
    case HatchStyle::Normal:
        return QStringLiteral(",_N");
    case HatchStyle::None:
        break;
    }
    return QString();
}

QString withHatchStyle(const QString& name, HatchStyle style) {
    // Everything from the first comma on is dropped, and then trailing blanks are removed.
    // Example: "ANSI31 ,_I" with Outer gives "ANSI31,_O", and with None gives just "ANSI31".
    QString pattern = name.section(QLatin1Char(','), 0, 0);
    while (pattern.endsWith(QLatin1Char(' '))) {
        pattern.chop(1);
    }
    if (pattern.trimmed().isEmpty()) {
        return QString();
    }
    return pattern + styleSuffix(style);
}

std::optional<PatternEntry> patternHeader(const QString& line) {
    if (!line.startsWith(QLatin1Char('*'))) {
        return std::nullopt;
    }
    const qsizetype comma = line.indexOf(QLatin1Char(','));
    if (comma < 0) {
        const QString name = line.mid(1).trimmed();
        return PatternEntry{name, name};
    }
    // The name is not trimmed. Example: "*ANSI31, Iron" gives the name "ANSI31" and the shown text
    // "ANSI31 (Iron)".
    const QString name = line.mid(1, comma - 1);
    const QString description = line.mid(comma + 1).trimmed();
    return PatternEntry{description.isEmpty() ? name : name + QStringLiteral(" (") + description + u')',
                        name};
}

QList<PatternEntry> readPatternFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<PatternEntry> entries;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        // Line endings are cut from the raw bytes, and only lines starting with "*" are decoded,
        // as CP1252 through fromCp1252.
        while (line.endsWith('\n') || line.endsWith('\r')) {
            line.chop(1);
        }
        if (!line.startsWith('*')) {
            continue;
        }
        const QString text =
            QString::fromStdString(fromCp1252(std::string_view(line.constData(), line.size())));
        if (std::optional<PatternEntry> entry = patternHeader(text)) {
            entries << *entry;
        }
    }
    return entries;
}

QList<PatternFile> patternFiles(const QStringList& folders) {
    QList<PatternFile> files;
    for (const QString& folder : folders) {
        if (folder.trimmed().isEmpty()) {
            continue;
        }
        const QString fullFolder = base::MAKEFULLPATHNAME(folder.trimmed());
        for (const utility::MyDirEntry& entry : utility::MyDir(fullFolder + QStringLiteral("*.PAT"))) {
            // Unlike DwgEntry, the stored folder is trimmed and completed; the files come in
            // folder order and are not sorted.
            files << PatternFile{entry.name, fullFolder};
        }
    }
    return files;
}

HatchVersions hatchVersionsFor(const EditorState& state) {
    // Only area designations (NTOPO 1) with at least one hatch flag get versions; any other state
    // gets a default-constructed value.
    if (state.NTOPO != 1 || !(state.LSWSCHRAFF || state.LFARBSCHRAFF)) {
        return {};
    }
    return {true, state.LSWSCHRAFF, state.LFARBSCHRAFF};
}

} // namespace tessarin::editor
