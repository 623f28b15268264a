#include "balances/shared/balance_workbook.h"

#include "balances/shared/whole_workbook_check.h"
#include "core/c_numeric_scope.h"
#include "gui/german_number.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace tessarin::balances {

namespace {

// The workbook's number formats, one per number of decimals and unit: the
// thousands grouped, the decimals fixed, as the spreadsheet then shows them
// in its own language.
class NumberFormats {
public:
    explicit NumberFormats(lxw_workbook* workbook) : workbook_(workbook) {}

    lxw_format* format(int decimals, const QString& unit) {
        QString pattern = QStringLiteral("#,##0");
        if (decimals > 0)
            pattern += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        if (!unit.isEmpty())
            pattern += QStringLiteral("\" ") + unit + QLatin1Char('"');
        lxw_format*& format = formats_[pattern];
        if (format == nullptr) {
            format = workbook_add_format(workbook_);
            format_set_num_format(format, pattern.toUtf8().constData());
        }
        return format;
    }

private:
    lxw_workbook* workbook_;
    std::map<QString, lxw_format*> formats_;
};

// The characters a column of a new worksheet shows.
constexpr int usualColumnWidth = 8;

// Writes cells and keeps the widest text of every column for the fitting.
class SheetWriter {
public:
    SheetWriter(lxw_worksheet* sheet, NumberFormats& formats) : sheet_(sheet), formats_(formats) {}

    void text(int row, int column, const QString& value) {
        worksheet_write_string(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), value.toUtf8().constData(),
                               nullptr);
        widen(column, int(value.size()));
    }
    // The value as shown with `decimals` (and the unit after it): rounded to
    // them, so that the cell holds the number it shows.
    void number(int row, int column, double value, int decimals, const QString& unit = QString()) {
        double shown = QString::number(value, 'f', decimals).toDouble();
        if (shown == 0)
            shown = 0; // never "-0"
        worksheet_write_number(sheet_, lxw_row_t(row - 1), lxw_col_t(column - 1), shown,
                               formats_.format(decimals, unit));
        widen(column,
              int(gui::germanNumber(shown, decimals).size() + (unit.isEmpty() ? 0 : unit.size() + 1)));
    }
    void texts(int row, const QStringList& values) {
        for (int i = 0; i < values.size(); ++i)
            text(row, i + 1, values.at(i));
    }
    // Columns from `first` to `last` (to the last written one when 0) as
    // wide as their widest cell.
    void fitColumns(int first, int last = 0) {
        const int end = last > 0 ? std::min(last, int(widths_.size())) : int(widths_.size());
        for (int column = first; column <= end; ++column)
            worksheet_set_column(sheet_, lxw_col_t(column - 1), lxw_col_t(column - 1),
                                 std::max(widths_[column - 1] + 2, usualColumnWidth), nullptr);
    }

    // Makes column as wide as `chars` at least, when it is fitted.
    void widen(int column, int chars) {
        if (int(widths_.size()) < column)
            widths_.resize(column, 0);
        widths_[column - 1] = std::max(widths_[column - 1], chars);
    }

private:
    lxw_worksheet* sheet_;
    NumberFormats& formats_;
    std::vector<int> widths_;
};

// What went wrong, as the user is told it; `systemError` is the errno of
// the failed call.
QString failureText(int systemError) {
    switch (systemError) {
    case ENOSPC:
        return QStringLiteral("Der Datenträger ist voll.");
    case EDQUOT:
        return QStringLiteral("Der zugeteilte Speicherplatz auf dem Datenträger ist erschöpft.");
    case EFBIG:
        return QStringLiteral("Die Datei würde größer, als erlaubt ist.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Keine Berechtigung, in diesem Ordner zu schreiben.");
    case EROFS:
        return QStringLiteral("Der Datenträger ist schreibgeschützt.");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("Der Ordner ist nicht vorhanden.");
    case EEXIST:
        return QStringLiteral("Eine Datei dieses Namens ist inzwischen angelegt worden.");
    case ENAMETOOLONG:
        return QStringLiteral("Der Dateiname ist zu lang.");
    case EIO:
        return QStringLiteral("Beim Schreiben auf den Datenträger ist ein Ein-/Ausgabefehler aufgetreten.");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("Es sind zu viele Dateien geöffnet.");
    case ENOMEM:
        return QStringLiteral("Es ist nicht genug Arbeitsspeicher frei.");
    case 0:
        return QStringLiteral("Die Arbeitsmappe konnte nicht zusammengestellt werden.");
    default:
        return QStringLiteral("Systemfehler Nr. %1.").arg(systemError);
    }
}

// Creates a new empty file of its own beside `target` with the permissions
// a new file of the folder gets (the umask decides, as for the tables) and
// answers its name, or an empty name with errno set.
QString reserveFileBeside(const QFileInfo& target) {
    const QString stem = target.absolutePath() + QStringLiteral("/.") + target.completeBaseName();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = QStringLiteral("%1-%2.xlsx")
                                 .arg(stem)
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        const int fd =
            ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// A write past the file-size limit fails with EFBIG and is reported like a
// full disk, instead of ending the program with a half-written file.
void failWritesPastTheFileSizeLimit() {
    std::signal(SIGXFSZ, SIG_IGN);
}

// Why the read-back found the workbook damaged: a failed write that the
// library did not report, as its errno tells where later calls left it, or
// else the file-size limit the process runs under.
int damageReason(int errorAfterClose) {
    switch (errorAfterClose) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
    case EIO:
        return errorAfterClose;
    default:
        break;
    }
    rlimit fileSize{};
    return ::getrlimit(RLIMIT_FSIZE, &fileSize) == 0 && fileSize.rlim_cur != RLIM_INFINITY ? EFBIG : 0;
}

} // namespace

// The library writes its numbers with the printf family: every call into
// it runs under a CNumericScope, so the file holds decimal points in any
// locale.
struct BalanceWorkbook::Impl {
    QString temporaryPath;
    // The library keeps its parts in temporary files until it packs them:
    // in the workbook's own folder, so that the temporary folder's disk
    // cannot cut them short.
    QByteArray partsFolder;
    lxw_workbook* workbook = nullptr;
    int creationError = 0;
    std::unique_ptr<NumberFormats> formats;
};

BalanceWorkbook::BalanceWorkbook(QString finalPath)
    : impl_(std::make_unique<Impl>()), finalPath_(std::move(finalPath)) {
    // A name of its own beside the final one; the library writes it on save.
    impl_->temporaryPath = reserveFileBeside(QFileInfo(finalPath_));
    if (impl_->temporaryPath.isEmpty()) {
        impl_->creationError = errno;
        return;
    }
    impl_->partsFolder = QFile::encodeName(QFileInfo(impl_->temporaryPath).absolutePath());
    lxw_workbook_options options{};
    options.tmpdir = impl_->partsFolder.data();
    const CNumericScope decimalPoint;
    impl_->workbook = workbook_new_opt(QFile::encodeName(impl_->temporaryPath).constData(), &options);
    if (impl_->workbook == nullptr)
        impl_->creationError = ENOMEM;
    else
        impl_->formats = std::make_unique<NumberFormats>(impl_->workbook);
}

BalanceWorkbook::~BalanceWorkbook() {
    if (impl_->workbook != nullptr) {
        // Closing is the only way to free a workbook; what it wrote goes.
        const CNumericScope decimalPoint;
        workbook_close(impl_->workbook);
    }
    if (!impl_->temporaryPath.isEmpty())
        QFile::remove(impl_->temporaryPath);
}

void BalanceWorkbook::addBalanceSheet(BalanceKind kind, const BalanceRows& balance,
                                      const QString& titleName) {
    if (impl_->workbook == nullptr)
        return;
    const CNumericScope decimalPoint;
    const BalanceTexts& texts = balanceTexts(kind);
    lxw_worksheet* worksheet =
        workbook_add_worksheet(impl_->workbook, texts.balanceName.toUtf8().constData());
    if (worksheet == nullptr)
        return;
    ++sheets_;
    const bool withDerived = texts.derivedDivisor > 0;
    const int derived = derivedDecimals(texts, balance.decimals);
    SheetWriter sheet(worksheet, *impl_->formats);
    sheet.text(1, 1, texts.sheetTitle + titleName);
    sheet.text(4, 1, texts.sheetDetailSection);
    sheet.texts(6, texts.sheetDetailHeadings);
    int row = 6;
    for (const BalanceRow& record : balance.rows) {
        ++row;
        int column = 1;
        sheet.text(row, column++, record.code);
        sheet.text(row, column++, record.name);
        if (texts.sheetDetailShowsSize)
            sheet.number(row, column++, record.size, balance.decimals);
        if (withDerived)
            sheet.number(row, column++, derivedValue(record.size, texts), derived);
        sheet.text(row, column++, record.shownId());
        for (double weight : record.weights)
            sheet.number(row, column++, weight, 0);
    }
    row += 4;
    sheet.text(row, 1, texts.sheetSummedSection);
    row += 2;
    sheet.texts(row, texts.sheetSummedHeadings);
    for (const BalanceRun& run : balance.runs()) {
        ++row;
        sheet.text(row, 1, run.code);
        sheet.text(row, 2, run.name);
        sheet.number(row, 3, run.sum, balance.decimals);
        if (withDerived)
            sheet.number(row, 4, derivedValue(run.sum, texts), derived);
    }
    // The title and section lines run over the first column.
    sheet.fitColumns(2);
}

void BalanceWorkbook::addSchemaSheet(const QList<SchemaSheetLine>& lines, int decimals,
                                     const QString& titleName) {
    if (impl_->workbook == nullptr)
        return;
    const CNumericScope decimalPoint;
    lxw_worksheet* worksheet = workbook_add_worksheet(impl_->workbook, "Flächenbilanzschema");
    if (worksheet == nullptr)
        return;
    ++sheets_;
    SheetWriter sheet(worksheet, *impl_->formats);
    sheet.text(1, 1, QStringLiteral("Flächenbilanzschema für ") + titleName);
    // The sheet has no column beyond its last one; a deeper line stays in
    // the last column but one rather than being lost.
    const auto columnOf = [](int level) {
        return std::clamp(level, 1, int(LXW_COL_MAX) - 1);
    };
    int deepest = 1;
    for (const SchemaSheetLine& line : lines)
        deepest = std::max(deepest, columnOf(line.level));
    int row = 4;
    for (const SchemaSheetLine& line : lines) {
        const int column = columnOf(line.level);
        sheet.text(++row, column, line.name);
        sheet.number(row, deepest + 1, line.value, decimals, QStringLiteral("m²"));
        // A name runs on over the empty columns to its right and ends where
        // the numbers begin: the deepest column takes what the columns
        // between, at their usual width, do not.
        sheet.widen(deepest, int(line.name.size()) - usualColumnWidth * (deepest - column));
    }
    sheet.fitColumns(deepest, deepest + 1);
}

bool BalanceWorkbook::save(QString* error) {
    if (impl_->workbook == nullptr) {
        *error = failureText(impl_->creationError);
        return false;
    }
    failWritesPastTheFileSizeLimit();
    lxw_error closed = LXW_NO_ERROR;
    int closeError = 0;
    {
        const CNumericScope decimalPoint;
        errno = 0;
        closed = workbook_close(impl_->workbook);
        closeError = closed == LXW_ERROR_MEMORY_MALLOC_FAILED ? ENOMEM : errno;
    }
    impl_->workbook = nullptr;
    if (closed != LXW_NO_ERROR) {
        *error = failureText(closeError);
        return false;
    }
    // The library does not see every failed write of its parts.
    if (!isWholeWorkbook(impl_->temporaryPath)) {
        *error = failureText(damageReason(closeError));
        return false;
    }
    // link() refuses an existing name: an earlier export is never replaced.
    if (::link(QFile::encodeName(impl_->temporaryPath).constData(),
               QFile::encodeName(finalPath_).constData()) != 0) {
        *error = failureText(errno);
        return false;
    }
    return true;
}

QString freeWorkbookPath(const QString& folder, const QString& name) {
    const QDir dir(folder);
    QString candidate = dir.filePath(name + QStringLiteral(".xlsx"));
    for (int number = 2; QFileInfo::exists(candidate); ++number)
        candidate = dir.filePath(QStringLiteral("%1 (%2).xlsx").arg(name).arg(number));
    return candidate;
}

} // namespace tessarin::balances
