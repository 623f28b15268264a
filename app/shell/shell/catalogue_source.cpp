/*
 * Reads the pipe-separated catalogue source line by line into CatalogueLine values, checking each
 * line before it is kept, and maps one line to the field-value pairs of a catalogue record.
 * Parsing stops at the first faulty line and reports it by its 1-based position in the text,
 * counting blank and comment rows. catalogueRecord relies on lines that passed these checks, above
 * all on the topology character.
 */
#include "shell/catalogue_source.h"

#include <QRegularExpression>

namespace tessarin::shell {

namespace {

constexpr int columnCount = 8;

// The topology as the catalogue stores it in FLAECHE.
int topologyNumber(QChar topology) {
    // A heading ('-') or any other character maps to 0.
    switch (topology.unicode()) {
    case 'F':
        return 1;
    case 'L':
        return 2;
    case 'P':
        return 3;
    default:
        return 0;
    }
}

QString colourText(int colour) {
    // Right-aligned in three places: 7 gives "  7", 42 gives " 42", 255 gives "255".
    return QStringLiteral("%1").arg(colour, 3);
}

bool isCode(const QString& code) {
    static const QRegularExpression fiveDigits(QStringLiteral("^[0-9]{5}$"));
    return fiveDigits.match(code).hasMatch();
}

QString checkLine(const CatalogueLine& line) {
    if (!isCode(line.code)) {
        return QStringLiteral("Schlüssel ist nicht fünfstellig");
    }
    // The parser sets a null QChar when the column is not exactly one character; it is not in this
    // set, so such a line fails here.
    if (!QStringLiteral("FLP-").contains(line.topology)) {
        return QStringLiteral("unbekannte Topologie");
    }
    const bool heading = line.code.endsWith(QLatin1String("00"));
    // A code ending in 00 is a heading: "12300" must have '-', and "12345" must not.
    if (heading != (line.topology == QLatin1Char('-'))) {
        return QStringLiteral("Überschriften und nur sie haben die Topologie \"-\"");
    }
    if (line.colour < 1 || line.colour > 255) {
        return QStringLiteral("Farbe außerhalb 1 bis 255");
    }
    if (line.designation.isEmpty() || line.designation.size() > 80 || line.legalBasis.size() > 80) {
        return QStringLiteral("Bezeichnung oder Rechtsgrundlage leer oder länger als 80 Zeichen");
    }
    return {};
}

} // namespace

bool parseCatalogueSource(const QString& text, QList<CatalogueLine>& lines, QString& error) {
    const QStringList rows = text.split(QLatin1Char('\n'));
    for (int i = 0; i < rows.size(); ++i) {
        const QString row = rows.at(i).trimmed();
        // trimmed() also drops the '\r' of CRLF text, so such files parse the same.
        if (row.isEmpty() || row.startsWith(QLatin1Char('#'))) {
            continue;
        }
        QStringList columns = row.split(QLatin1Char('|'));
        // Columns are counted before they are trimmed, so a row with a stray '|' fails even when
        // the extra column is empty.
        if (columns.size() != columnCount) {
            error = QStringLiteral("Zeile %1: %2 Spalten statt %3")
                        .arg(i + 1)
                        .arg(columns.size())
                        .arg(columnCount);
            return false;
        }
        for (QString& column : columns) {
            column = column.trimmed();
        }
        CatalogueLine line;
        line.code = columns.at(0);
        line.topology = columns.at(1).size() == 1 ? columns.at(1).at(0) : QChar();
        line.mode = columns.at(2);
        bool colourRead = true;
        // An empty colour column means 7; text such as "rot" makes toInt fail, and that is
        // reported as not a number before checkLine runs.
        line.colour = columns.at(3).isEmpty() ? 7 : columns.at(3).toInt(&colourRead);
        line.style = columns.at(4);
        line.designation = columns.at(5);
        line.legalBasis = columns.at(6);
        line.annexNumber = columns.at(7);
        const QString fault = colourRead ? checkLine(line) : QStringLiteral("Farbe ist keine Zahl");
        if (!fault.isEmpty()) {
            error = QStringLiteral("Zeile %1: %2").arg(i + 1).arg(fault);
            // Lines already appended stay in `lines` when a later row fails.
            return false;
        }
        lines.append(line);
    }
    return true;
}

CatalogueRecord catalogueRecord(const CatalogueLine& line) {
    CatalogueRecord record{
        {QStringLiteral("CODE_NR"), line.code},
        {QStringLiteral("TYPUS"), line.designation},
        {QStringLiteral("FLAECHE"), topologyNumber(line.topology)},
        {QStringLiteral("RECHT"), line.legalBasis},
    };
    if (!line.annexNumber.isEmpty()) {
        record.append(
            {QStringLiteral("RECHT2"), QStringLiteral("PlanZV 1990, Anlage Nr. ") + line.annexNumber});
    }
    // A heading record ends here with the code, designation, FLAECHE 0, legal basis and the
    // optional annex reference.
    if (line.topology == QLatin1Char('-')) {
        return record;
    }
    // What every new record gets, then the line's own representation: the
    // colour goes to the boundary and colour layers, black and white stays 7.
    const QString layerSuffix = line.code;
    record += CatalogueRecord{
        {QStringLiteral("MODE"), line.mode},
        {QStringLiteral("L_N_NAM"), QStringLiteral("bn-") + layerSuffix},
        {QStringLiteral("L_S_NAM"), QStringLiteral("bs-") + layerSuffix},
        {QStringLiteral("L_F_NAM"), QStringLiteral("bf-") + layerSuffix},
        {QStringLiteral("L_G_NAM"), QStringLiteral("bg-") + layerSuffix},
        {QStringLiteral("L_N_FAR"), colourText(7)},
        {QStringLiteral("L_S_FAR"), colourText(7)},
        {QStringLiteral("L_F_FAR"), colourText(line.colour)},
        {QStringLiteral("L_G_FAR"), colourText(line.colour)},
        {QStringLiteral("S_X_FACT"), QStringLiteral("1")},
        {QStringLiteral("S_Y_FACT"), QStringLiteral("1")},
        {QStringLiteral("S_WIN"), QStringLiteral("0")},
        {QStringLiteral("RS_EINH"), QStringLiteral("2")},
        {QStringLiteral("RS_EINH_F"), QStringLiteral("2")},
        {QStringLiteral("RS_MIN"), QStringLiteral("1")},
        {QStringLiteral("RS_MIN_F"), QStringLiteral("1")},
        {QStringLiteral("RS_VSZ"), QStringLiteral("1")},
        {QStringLiteral("RS_VSZ_F"), QStringLiteral("1")},
        {QStringLiteral("HPANG"), QStringLiteral("0")},
        {QStringLiteral("HPANG_F"), QStringLiteral("0")},
        {QStringLiteral("HPSCALE"), QStringLiteral("1.0")},
        {QStringLiteral("HPSCALE_F"), QStringLiteral("1.0")},
        {QStringLiteral("LTSCALE"), QStringLiteral("1")},
        {QStringLiteral("LTSCALE_S"), QStringLiteral("1")},
        {QStringLiteral("LTSCALE_F"), QStringLiteral("1")},
        {QStringLiteral("LTSCALE_N"), QStringLiteral("1")},
    };
    // Hatching applies only to areas whose mode starts with HA. A hatched area, a point or an
    // empty style draws every layer continuous; otherwise the style is the line type. Example:
    // topology F, mode "HA1" and style "X" give continuous lines, HPNAME "X,_I" and HPNAME_F
    // "SOLID,_I".
    const bool hatched = line.topology == QLatin1Char('F') && line.mode.startsWith(QLatin1String("HA"));
    const QString lineType = line.style.isEmpty() || hatched || line.topology == QLatin1Char('P')
                                 ? QStringLiteral("continuous")
                                 : line.style;
    for (const char* field : {"L_N_LTP", "L_S_LTP", "L_F_LTP", "L_G_LTP"}) {
        record.append({QString::fromLatin1(field), lineType});
    }
    if (hatched) {
        record.append({QStringLiteral("HPNAME"), line.style + QStringLiteral(",_I")});
        record.append({QStringLiteral("HPNAME_F"), QStringLiteral("SOLID,_I")});
    }
    // For a point the style goes to SYMB at scale 1, with MITDLG and MITTBOX set to 0.
    if (line.topology == QLatin1Char('P')) {
        record.append({QStringLiteral("SYMB"), line.style});
        record.append({QStringLiteral("M_SCAL"), QStringLiteral("1")});
        record.append({QStringLiteral("MITDLG"), QStringLiteral("0")});
        record.append({QStringLiteral("MITTBOX"), QStringLiteral("0")});
    }
    return record;
}

} // namespace tessarin::shell
