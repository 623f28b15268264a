/*
 * Implements the helpers that many windows call by name. State is shared through programState(),
 * which holds the log, computer name and start folder, and through a replaceable wait pause that
 * WAITSECONDS calls and setWaitPause swaps. ISDIR and ALLDRIVES test folders by making them
 * current and then returning to the folder current before. ADIFF compares table rows by their
 * first entry.
 */
#include "base/common_helpers.h"

#include "base/app_log.h"

#include "base/init_globals.h"
#include "core/clock.h"
#include "fennick/menu_items.h"
#include "gui/message_service.h"
#include "utility/my_dir.h"
#include "win/current_folder.h"
#include "win/upper_name.h"

#include <QDir>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QWidget>

#include <chrono>
#include <thread>

namespace tessarin::base {

namespace {

// Function-local static, built with a 10 ms sleep on first use; setWaitPause writes into this same
// object.
std::function<void()>& waitPause() {
    static std::function<void()> pause = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
    return pause;
}

// "a/b" becomes "a/b/"; a path already ending in "/" is returned unchanged.
QString asFolder(const QString& path) {
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// When either side is text, both compare as trimmed text, so the text "12 " matches the number 12.
bool sameEntry(const QVariant& wanted, const QVariant& present) {
    if (wanted.typeId() == QMetaType::QString || present.typeId() == QMetaType::QString) {
        return wanted.toString().trimmed() == present.toString().trimmed();
    }
    return wanted == present;
}

// A non-list element or an empty row gives an invalid QVariant.
QVariant firstEntry(const QVariant& element) {
    const QVariantList row = element.toList();
    return row.isEmpty() ? QVariant() : row.first();
}

bool isList(const QVariant& element) {
    return element.typeId() == QMetaType::QVariantList;
}

// Answers true whatever the sound does.
bool beep(win::BeepSound sound) {
    gui::MessageService::instance().beep(sound);
    return true;
}

} // namespace

void LOGGING(const QString& text) {
    ProgramState& state = programState();
    // While no log is open, the line is dropped.
    if (state.log) {
        state.log->WriteDateTime(state.computerName + QLatin1Char('\t') + text);
    }
}

unsigned MENUGETID(const QWidget* menu, const QString& commandName) {
    for (const fennick::MenuItem& entry : fennick::MenuItems(menu)) {
        if (fennick::NameSym(entry.item) == commandName) {
            // The first match in menu order wins; because 0 also means not found, an item with id
            // 0 cannot be told apart from none.
            return static_cast<unsigned>(entry.id);
        }
    }
    return 0;
}

QString STRNOUMLAUT(QString text) {
    static const std::pair<QChar, const char*> spelled[] = {
        {QChar(0xE4), "ae"}, {QChar(0xF6), "oe"}, {QChar(0xFC), "ue"}, {QChar(0xC4), "Ae"},
        {QChar(0xD6), "Oe"}, {QChar(0xDC), "Ue"}, {QChar(0xDF), "ss"},
    };
    for (const auto& [letter, replacement] : spelled) {
        text.replace(letter, QLatin1String(replacement));
    }
    return text;
}

// "plan/x" becomes "/plan/x/", and an empty path becomes "/".
QString MAKEFULLPATHNAME(QString path) {
    if (!path.startsWith(QLatin1Char('/'))) {
        path.prepend(QLatin1Char('/'));
    }
    return asFolder(path);
}

bool RESTOREWORKPATH() {
    return win::setCurrentFolder(programState().startFolder);
}

bool ISDIR(const QString& path) {
    const QString previous = win::currentFolder();
    const bool changed = win::setCurrentFolder(path);
    // The previous folder is restored even when the change failed, and the result of that restore
    // is not checked.
    win::setCurrentFolder(previous);
    return changed;
}

bool CHANGEPATH(const QString& path) {
    return win::setCurrentFolder(path.trimmed());
}

// Keeps the order of `first`, and each missing duplicate in `first` is kept too. A non-list
// element is compared with the rows of `second` as whole values, not with their first entries.
QVariantList ADIFF(const QVariantList& first, const QVariantList& second) {
    QVariantList missing;
    for (const QVariant& element : first) {
        const bool row = isList(element);
        const QVariant wanted = row ? firstEntry(element) : element;
        const bool present = std::any_of(second.cbegin(), second.cend(), [&](const QVariant& other) {
            return sameEntry(wanted, row && isList(other) ? firstEntry(other) : other);
        });
        if (!present) {
            missing.append(element);
        }
    }
    return missing;
}

bool ISENABLED(const QWidget* control) {
    return control && control->isEnabled();
}

void DEB(const QVariant&) {}

QStringList ALLDRIVES() {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Only volumes that are valid, ready and can be made current are listed. Sorting and then
        // removing duplicates lists a root reported twice once.
        if (volume.isValid() && volume.isReady() && ISDIR(volume.rootPath())) {
            roots.append(asFolder(volume.rootPath()));
        }
    }
    roots.sort();
    roots.removeDuplicates();
    return roots;
}

void WAITSECONDS(double seconds) {
    // The end is fixed once, so a zero or negative duration returns without any pause. Otherwise
    // the wait can overrun by up to one pause; with the default pause, 0.05 s takes about five.
    const auto end = Clock::now() + std::chrono::duration_cast<Clock::TimePoint::duration>(
                                        std::chrono::duration<double>(seconds));
    while (Clock::now() < end) {
        waitPause()();
    }
}

void setWaitPause(std::function<void()> pause) {
    // An empty function restores the 10 ms sleep, so WAITSECONDS never calls an empty pause.
    waitPause() = pause ? std::move(pause) : [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    };
}

void NOTNULL(QVariant& variable, const QVariant& value) {
    // Only an invalid QVariant is skipped; a valid value that is null is still assigned.
    if (value.isValid()) {
        variable = value;
    }
}

bool VALIDFILENAME(const QString& name) {
    static const QRegularExpression refused(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1F]"));
    static const QRegularExpression device(QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // The length counts UTF-16 units. "CON.txt" is refused while "CONSOLE" passes, because the
    // device name must end the name or stand before a point.
    return !name.isEmpty() && name.size() <= 255 && !name.contains(refused) &&
           !name.endsWith(QLatin1Char('.')) && !name.endsWith(QLatin1Char(' ')) &&
           !device.match(name).hasMatch();
}

QList<QVariantList> LB_DATEIENFILL(const QString& folder, const QString& mask) {
    const QString upperMask = win::upperName(mask);
    QString base = folder;
    while (base.endsWith(QLatin1Char(' '))) {
        base.chop(1);
    }
    QList<QVariantList> rows;
    // The folder and mask are joined directly, so `folder` must end in a separator once its
    // trailing blanks are removed.
    for (const utility::MyDirEntry& entry : utility::MyDir(base + upperMask)) {
        rows.append({entry.name, entry.size, entry.date, entry.time, entry.attributes});
    }
    if (rows.isEmpty()) {
        // The mask is tested in upper case, so "*.dwg" also gives "[NAMENLOS]".
        const QString placeholder = upperMask.contains(QLatin1String("DWG")) ? QStringLiteral("[NAMENLOS]")
                                                                             : QStringLiteral("[keine]");
        // The placeholder keeps the five columns of a real row, so callers can read it the same
        // way.
        rows.append({placeholder, QStringLiteral(" "), 0, QDate(), QStringLiteral("00:00:00")});
    }
    return rows;
}

bool INFOBEEP() {
    return beep(win::BeepSound::Information);
}

bool WARNINGBEEP() {
    return beep(win::BeepSound::Warning);
}

bool ERRORBEEP() {
    return beep(win::BeepSound::Error);
}

QString SUCHEDWG(QWidget* owner) {
    gui::ChooserRequest request;
    request.kind = gui::ChooserKind::OpenFile;
    request.start = QStringLiteral("*.DWG");
    request.filter = QStringLiteral("AutoCAD-Zeichnungen (*.DWG)");
    request.parent = owner;
    // value(0) gives an empty text when nothing is chosen.
    return gui::MessageService::instance().showChooser(request).value(0);
}

void DEBOUT(const QString& text) {
    // The debug monitor took 507 bytes after the process id.
    qCDebug(tessarin::base::debugOutputLog).noquote() << text.left(507);
}

} // namespace tessarin::base
