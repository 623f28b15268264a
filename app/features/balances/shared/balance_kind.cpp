/*
 * Maps each balance kind to its table of texts and to its file-name prefix. The three tables are
 * file-local constants, so the reference that balanceTexts returns stays valid for the whole run
 * and callers may keep it. Both functions treat FLAECHEN and any value outside the enum alike,
 * giving the area values.
 */
#include "balances/shared/balance_kind.h"

namespace tessarin::balances {

namespace {

// The three weight columns with a trailing tab and CRLF, appended to every kind's clipboard detail
// heading so each kind's detail lines carry the same WERT columns at the end.
const QString detailTail = QStringLiteral("\tWERT1\tWERT2\tWERT3\t\r\n");

// Aggregate initialisation, so the values must stay in the order of the BalanceTexts members. The
// divisor 10000 turns square metres into hectares: 25000 m² gives 2.5 ha.
const BalanceTexts areaTexts{
    QStringLiteral("Flächenbilanz"),
    QStringLiteral("Fläche (m²)"),
    QStringLiteral("Fläche (ha)"),
    10000.0,
    QStringLiteral("Kardune Tessarin-Flächenbilanz\r\n\r\n"),
    QStringLiteral("Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tGROESSE m²\tGROESSE ha") + detailTail,
    QStringLiteral("\r\n\r\n\r\nKumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tGROESSE m²\tGROESSE ha\t\r\n"),
    QStringLiteral("Das Ergebnis für die Flächenbilanz wurde\r\nin die Windows-Zwischenablage kopiert!"),
    QStringLiteral("Flächenbilanz für "),
    QStringLiteral("Einzelnachweis der Flächen (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Größe m²"),
     QStringLiteral("Größe ha"), QStringLiteral("ID"), QStringLiteral("WERT1"), QStringLiteral("WERT2"),
     QStringLiteral("WERT3")},
    true,
    QStringLiteral("Kumulierter Nachweis der Flächen (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Größe m²"),
     QStringLiteral("Größe ha")},
};

// The divisor 1000 turns metres into kilometres: 1500 m gives 1.5 km.
const BalanceTexts lineTexts{
    QStringLiteral("Längenbilanz"),
    QStringLiteral("Länge (m)"),
    QStringLiteral("Länge (km)"),
    1000.0,
    QStringLiteral("Kardune Tessarin-Längenbilanz\r\n\r\n"),
    QStringLiteral("Einzelnachweis der Längen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tLÄNGE m\tLÄNGE km") + detailTail,
    QStringLiteral("\r\n\r\n\r\nKumulierter Nachweis der Längen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tLÄNGE m\tLÄNGE km\t\r\n"),
    QStringLiteral("Das Ergebnis für die Längenbilanz wurde\r\nin die Windows-Zwischenablage kopiert!"),
    QStringLiteral("Längenbilanz für "),
    QStringLiteral("Einzelnachweis der Längen (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Länge m"),
     QStringLiteral("Länge km"), QStringLiteral("ID"), QStringLiteral("WERT1"), QStringLiteral("WERT2"),
     QStringLiteral("WERT3")},
    true,
    QStringLiteral("Kumulierter Nachweis der Längen (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Länge m"),
     QStringLiteral("Länge km")},
};

// Counts have no derived value. The empty heading and the divisor 0 make derivedText return "" and
// leave the derived column out of the printed report. With sheetDetailShowsSize false, the detail
// headings list no size column.
const BalanceTexts quantityTexts{
    QStringLiteral("Mengenbilanz"),
    QStringLiteral("Anzahl"),
    QString(),
    0.0,
    QStringLiteral("Kardune Tessarin-Mengenbilanz\r\n\r\n"),
    QStringLiteral("Einzelnachweis der Mengen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tANZAHL") + detailTail,
    QStringLiteral("\r\n\r\n\r\nKumulierter Nachweis der Mengen (aufgelistet nach Schlüsselnummer)\r\n"),
    QStringLiteral("SCHLÜSSEL\tBEZEICHNUNG\tANZAHL\t\r\n"),
    QStringLiteral("Das Ergebnis für die Mengenbilanz wurde\r\nin die Windows-Zwischenablage kopiert!"),
    QStringLiteral("Mengenbilanz für "),
    QStringLiteral("Einzelnachweis der Objekte (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("ID"),
     QStringLiteral("WERT1"), QStringLiteral("WERT2"), QStringLiteral("WERT3")},
    false,
    QStringLiteral("Kumulierter Nachweis der Objekte (aufgelistet nach Schlüsselnummer)"),
    {QStringLiteral("Schlüssel"), QStringLiteral("Bezeichnung"), QStringLiteral("Anzahl")},
};

} // namespace

// No default label, so the function returns on every path. FLAECHEN breaks out to the same return
// that catches values outside the enum.
const BalanceTexts& balanceTexts(BalanceKind kind) {
    switch (kind) {
    case BalanceKind::LINIEN:
        return lineTexts;
    case BalanceKind::MENGEN:
        return quantityTexts;
    case BalanceKind::FLAECHEN:
        break;
    }
    return areaTexts;
}

// Same fallback as balanceTexts: FLAECHEN and any unknown value give the area prefix.
QString balanceFilePrefix(BalanceKind kind) {
    switch (kind) {
    case BalanceKind::LINIEN:
        return QStringLiteral("LI_");
    case BalanceKind::MENGEN:
        return QStringLiteral("ME_");
    case BalanceKind::FLAECHEN:
        break;
    }
    return QStringLiteral("FL_");
}

} // namespace tessarin::balances
