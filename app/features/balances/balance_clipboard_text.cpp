/*
 * Builds the clipboard text of a balance from the kind's title and headings, one tab-separated
 * detail line per row and one summed line per run. Every line ends in CR LF. The derived column
 * appears in both parts only when the kind's texts give a positive divisor.
 */
#include "balances/balance_clipboard_text.h"

namespace tessarin::balances {

namespace {

const QChar tab = QLatin1Char('\t');
const QString lineEnd = QStringLiteral("\r\n");

} // namespace

QString balanceClipboardText(BalanceKind kind, const BalanceRows& balance) {
    const BalanceTexts& texts = balanceTexts(kind);
    const bool withDerived = texts.derivedDivisor > 0;
    QString text = texts.clipboardTitle + texts.clipboardDetailSection + texts.clipboardDetailHeading;
    // About 80 characters per detail line, so appending seldom reallocates; the guess does not
    // limit the length.
    text.reserve(text.size() + balance.rows.size() * 80);
    for (const BalanceRow& row : balance.rows) {
        const BalanceValueTexts values = valueTexts(row, texts, balance.decimals);
        text += row.code + tab + row.name + tab + values.size + tab;
        if (withDerived)
            text += values.derived + tab;
        // Each weighting is followed by a tab, so a detail line ends in a tab before its CR LF,
        // while summed lines do not.
        for (const QString& weight : values.weights)
            text += weight + tab;
        text += lineEnd;
    }
    text += texts.clipboardSummedSection + texts.clipboardSummedHeading;
    for (const BalanceRun& run : balance.runs()) {
        text += run.code + tab + run.name + tab + sizeText(run.sum, balance.decimals);
        if (withDerived)
            text += tab + derivedText(run.sum, texts, balance.decimals);
        text += lineEnd;
    }
    return text;
}

} // namespace tessarin::balances
