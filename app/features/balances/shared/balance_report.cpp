/*
 * Turns balance rows into a two-section report and paints it on a printer. balanceReport builds a
 * detail section with one line per record and a summed section with one line per run of equal
 * codes. printReport hands the report to ReportPainter, which fits each section's columns to the
 * page and breaks pages as they fill. Each page repeats the title, the date and the page number,
 * and each page break inside a section repeats the headings.
 */
#include "balances/shared/balance_report.h"

#include "win/date_format.h"

#include <QDate>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace tessarin::balances {

namespace {

// The column order must match the cells that balanceReport builds, because paintLine takes cells
// by index. For areas this gives 8 detail columns and 4 summed columns; for counts it gives 6 and
// 3.
QList<ReportColumn> reportColumns(const BalanceTexts& texts, bool detail) {
    QList<ReportColumn> columns{{QStringLiteral("Schlüssel"), false},
                                {QStringLiteral("Bezeichnung"), false},
                                {texts.sizeHeading, true}};
    if (texts.derivedDivisor > 0)
        columns.append({texts.derivedHeading, true});
    if (detail) {
        columns.append({QStringLiteral("Objekt-ID"), true});
        for (int i = 1; i <= 3; ++i)
            columns.append({QStringLiteral("Wert %1").arg(i), true});
    }
    return columns;
}

// Draws sections line by line and starts a new page, with the title and the
// section's headings again, when a page is full.
class ReportPainter {
public:
    ReportPainter(const BalanceReport& report, QPrinter& printer) : report_(report), printer_(printer) {}

    // Returns false without drawing when the painter cannot start on the printer. The viewport, in
    // device units, serves as the page area. Each line is the body font's height on the printer
    // device plus 2 units.
    bool paint() {
        if (!painter_.begin(&printer_))
            return false;
        page_ = painter_.viewport();
        bodyFont_ = QFont(QStringLiteral("Sans Serif"), 9);
        lineHeight_ = QFontMetrics(bodyFont_, &printer_).height() + 2;
        startPage();
        for (const ReportSection& section : report_.sections)
            paintSection(section);
        painter_.end();
        return true;
    }

private:
    void startPage() {
        // pageNumber_ starts at 0 and is raised first, so the first page is number 1.
        ++pageNumber_;
        y_ = 0;
        QFont titleFont = bodyFont_;
        titleFont.setPointSize(14);
        titleFont.setBold(true);
        painter_.setFont(titleFont);
        const int titleHeight = QFontMetrics(titleFont, &printer_).height();
        painter_.drawText(QRect(0, y_, page_.width(), titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          report_.title);
        painter_.setFont(bodyFont_);
        // The date and page number share the title's band, aligned to the right.
        const QString pageText = tessarin::win::dateText(QDate::currentDate()) + QStringLiteral("   Seite ") +
                                 QString::number(pageNumber_);
        painter_.drawText(QRect(0, y_, page_.width(), titleHeight), Qt::AlignRight | Qt::AlignVCenter,
                          pageText);
        // One blank line follows the title band.
        y_ += titleHeight + lineHeight_;
    }

    void newPage() {
        printer_.newPage();
        startPage();
    }

    bool fits(int lines) const { return y_ + lines * lineHeight_ <= page_.height(); }

    void paintSection(const ReportSection& section) {
        // A section's title and headings take about 2.5 lines before its first row, so with fewer
        // than 4 lines left the section starts on a new page.
        if (!fits(4))
            newPage();
        // Widths are refitted per section because the detail and summed sections have different
        // columns.
        fitColumns(section);
        QFont bold = bodyFont_;
        bold.setBold(true);
        painter_.setFont(bold);
        painter_.drawText(QRect(0, y_, page_.width(), lineHeight_), Qt::AlignLeft | Qt::AlignVCenter,
                          section.title);
        y_ += lineHeight_ * 3 / 2;
        paintHeadings(section);
        for (int i = 0; i < section.rows.size(); ++i) {
            // A page break inside a section repeats the headings but not the section title.
            if (!fits(1)) {
                newPage();
                paintHeadings(section);
            }
            // indents.value returns 0 when the list is empty or shorter than the rows, so no
            // indent is applied.
            paintLine(section, section.rows.at(i), section.indents.value(i));
        }
        y_ += lineHeight_ * 2;
    }

    void paintHeadings(const ReportSection& section) {
        QFont bold = bodyFont_;
        bold.setBold(true);
        painter_.setFont(bold);
        QStringList headings;
        for (const ReportColumn& column : section.columns)
            headings << column.heading;
        paintLine(section, headings);
        // A rule is drawn under the headings, then the body font is restored for the rows.
        painter_.drawLine(0, y_, page_.width(), y_);
        y_ += 2;
        painter_.setFont(bodyFont_);
    }

    // Every column as wide as its widest text; the name column takes what
    // is left of the line and cuts longer names short.
    void fitColumns(const ReportSection& section) {
        QFont bold = bodyFont_;
        bold.setBold(true);
        const QFontMetrics headingMetrics(bold, &printer_);
        const QFontMetrics metrics(bodyFont_, &printer_);
        const int gap = lineHeight_;
        widths_.clear();
        for (const ReportColumn& column : section.columns)
            widths_.append(headingMetrics.horizontalAdvance(column.heading) + gap);
        // Cells beyond the section's columns are ignored. The name column is skipped here because
        // it is sized last, from the space left.
        for (const QStringList& row : section.rows)
            for (int i = 0; i < row.size() && i < widths_.size(); ++i)
                if (i != nameColumn(section))
                    widths_[i] = std::max(widths_[i], metrics.horizontalAdvance(row.at(i)) + gap);
        int others = 0;
        for (int i = 0; i < widths_.size(); ++i)
            if (i != nameColumn(section))
                others += widths_.at(i);
        const int name = nameColumn(section);
        // The name column gets the rest of the line but never less than its heading. For example,
        // with a page 4000 wide and the other columns taking 2500, it is 1500 wide.
        widths_[name] = std::max(widths_.at(name), page_.width() - others);
    }

    void paintLine(const ReportSection& section, const QStringList& cells, int indent = 0) {
        // Half a line height is left free at the right of every cell.
        const int gap = lineHeight_ / 2;
        int x = 0;
        const QFontMetrics metrics(painter_.font(), &printer_);
        for (int i = 0; i < section.columns.size(); ++i) {
            const ReportColumn& column = section.columns.at(i);
            const int width = widths_.at(i);
            // An indented name keeps at least half its column.
            const int shift = i == nameColumn(section) ? std::min(indent * lineHeight_, width / 2) : 0;
            const QRect cell(x + shift, y_, width - gap - shift, lineHeight_);
            const Qt::Alignment alignment =
                (column.rightAligned ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            // Texts are measured with the painter's current font, so bold headings elide by bold
            // widths. A missing cell prints as "".
            painter_.drawText(cell, alignment,
                              metrics.elidedText(cells.value(i), Qt::ElideRight, cell.width()));
            x += width;
        }
        y_ += lineHeight_;
    }

    const BalanceReport& report_;
    QPrinter& printer_;
    QPainter painter_;
    QRect page_;
    QFont bodyFont_;
    int lineHeight_ = 0;
    int y_ = 0;
    int pageNumber_ = 0;
    QList<int> widths_;
    // The second column, or the only one of a one-column section.
    static int nameColumn(const ReportSection& section) { return section.columns.size() > 1 ? 1 : 0; }
};

} // namespace

// The section titles are the clipboard's section texts, trimmed of their CRLFs. The cells are
// appended in the column order that reportColumns gives.
BalanceReport balanceReport(BalanceKind kind, const BalanceRows& balance, const QString& balanceName) {
    const BalanceTexts& texts = balanceTexts(kind);
    const bool withDerived = texts.derivedDivisor > 0;
    BalanceReport report{texts.balanceName + QStringLiteral(" für ") + balanceName, {}};

    ReportSection detail{texts.clipboardDetailSection.trimmed(), reportColumns(texts, true), {}, {}};
    detail.rows.reserve(balance.rows.size());
    for (const BalanceRow& row : balance.rows) {
        const BalanceValueTexts values = valueTexts(row, texts, balance.decimals);
        QStringList cells{row.code, row.name, values.size};
        if (withDerived)
            cells << values.derived;
        cells << row.shownId() << values.weights[0] << values.weights[1] << values.weights[2];
        detail.rows.append(cells);
    }
    ReportSection summed{texts.clipboardSummedSection.trimmed(), reportColumns(texts, false), {}, {}};
    // Sums use the size field's decimals, and derived sums get the extra digits that derivedText
    // adds.
    for (const BalanceRun& run : balance.runs()) {
        QStringList cells{run.code, run.name, sizeText(run.sum, balance.decimals)};
        if (withDerived)
            cells << derivedText(run.sum, texts, balance.decimals);
        summed.rows.append(cells);
    }
    report.sections = {detail, summed};
    return report;
}

// The painter lives only for this call; the report must last until the call returns.
bool printReport(const BalanceReport& report, QPrinter& printer) {
    return ReportPainter(report, printer).paint();
}

} // namespace tessarin::balances
