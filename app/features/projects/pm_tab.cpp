/*
 * Wires a generated file-list form into a project-window page. The constructor fills and sorts the
 * mask choice, installs the context menu, starts in large-icon view with Open disabled, and
 * connects the mask choice, selection, item activation and folder watcher. Folder changes restart
 * a single-shot timer whose timeout calls CREATELISTVIEWITEMS. The same rebuild runs on every
 * show, after SHOW() has restored view and mask from FileListSettings keyed by name_. Every path
 * is built from folder(), which normalises pfad_, plus either typ_ or the highlighted file's name.
 */
#include "projects/pm_tab.h"

#include "core/case_insensitive_path.h"
#include "gui/message_service.h"
#include "projects/desktop_application.h"
#include "projects/shared/file_list_settings.h"
#include "projects/shared/pm_menu.h"
#include "projects/shared/project_files.h"
#include "win/file_operations.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

using tessarin::gui::MessageService;

namespace tessarin::projects {

namespace {

// Debounce interval for folder-change bursts; each new change restarts it, so one rebuild follows
// 200 ms after the last change.
constexpr int kRebuildDelayMs = 200;

} // namespace

PM_TAB::PM_TAB(QWidget* owner, int controlId)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("TAB_PROJEKTE_DATEIEN"), controlId) {
    setupUi(this);
    setObjectName(QStringLiteral("PM_TAB"));
    Ui::TAB_PROJEKTE_DATEIEN::CB_TYP->addItems(fileListMasks());
    Ui::TAB_PROJEKTE_DATEIEN::CB_TYP->model()->sort(0);
    // No mask is chosen at first, so cbTyp() stays empty until setTYP() or the user picks one.
    Ui::TAB_PROJEKTE_DATEIEN::CB_TYP->setCurrentIndex(-1);
    LV_DATEIEN->SetContextMenu(createPmMenu(this));
    LV_DATEIEN->DetailsView()->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_DATEIEN->DetailsView()->setSortingEnabled(false);
    // Starts on view button 1, the large icons.
    VIEWICONS();
    // Only selectionChanged() enables it again, once a file is highlighted.
    OpenButton()->setEnabled(false);

    connect(Ui::TAB_PROJEKTE_DATEIEN::CB_TYP, &QComboBox::activated, this, &PM_TAB::fileTypeChosen);
    connect(LV_DATEIEN->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &PM_TAB::selectionChanged);
    // Activating an item, e.g. by double-click, opens it like the Open button.
    connect(LV_DATEIEN, &tessarin::fennick::MyListView::itemActivated, this, &PM_TAB::PB_BEARBEITEN);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &PM_TAB::folderChanged);
    rebuildSoon_.setSingleShot(true);
    rebuildSoon_.setInterval(kRebuildDelayMs);
    connect(&rebuildSoon_, &QTimer::timeout, this, &PM_TAB::CREATELISTVIEWITEMS);
}

void PM_TAB::setPFAD(const QString& folderPath) {
    pfad_ = folderPath;
    // The watcher moves to the new folder; the list itself is not rebuilt here.
    watchFolder();
}

void PM_TAB::setTYP(const QString& mask) {
    typ_ = mask;
    QComboBox* choice = Ui::TAB_PROJEKTE_DATEIEN::CB_TYP;
    // findText gives -1 for a mask that is not offered, which leaves no item chosen.
    choice->setCurrentIndex(choice->findText(mask));
}

void PM_TAB::setIMAGELIST(const QList<QIcon>& images) {
    LV_DATEIEN->SetLargeImageList(images);
    LV_DATEIEN->SetSmallImageList(images);
}

QString PM_TAB::folder() const {
    QString path = pfad_.trimmed();
    // Trimmed, with "/" appended unless the path is empty or already ends in "/"; for example "
    // C:/P/CAD " becomes "C:/P/CAD/".
    if (!path.isEmpty() && !path.endsWith(u'/')) {
        path += u'/';
    }
    return path;
}

void PM_TAB::watchFolder() {
    watchFolderOnly(watcher_, folder());
}

void PM_TAB::folderChanged() {
    // Changes to a hidden page are dropped, since showEvent rebuilds the list anyway.
    if (isVisible()) {
        rebuildSoon_.start();
    }
}

QRadioButton* PM_TAB::ViewButton(const QString& name) const {
    // The buttons' object names are upper case, so the stored name is upper-cased before the
    // lookup.
    return findChild<QRadioButton*>(name.toUpper());
}

QString PM_TAB::RBG_ANSICHT() const {
    const QStringList& buttons = FileListSettings::viewButtons();
    // The value is the 1-based position of the first checked button, or "" when none is checked.
    for (int i = 0; i < buttons.size(); ++i) {
        if (ViewButton(buttons.at(i))->isChecked()) {
            return QString::number(i + 1);
        }
    }
    return {};
}

void PM_TAB::setRBG_ANSICHT(const QString& value) {
    const int choice = value.toInt();
    // A non-number (toInt gives 0) or an out-of-range value changes nothing.
    if (choice >= 1 && choice <= FileListSettings::viewButtons().size()) {
        ViewButton(FileListSettings::viewButtons().at(choice - 1))->setChecked(true);
    }
}

void PM_TAB::CREATELISTVIEWCOLUMNS() {
    // The "NAME" key is what SELECTEDITEM and PB_NEU read back per row.
    LV_DATEIEN->AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 25, Qt::AlignLeft);
    LV_DATEIEN->AddColumn(QStringLiteral("GROESSE"), QStringLiteral("Größe"), 10, Qt::AlignRight);
    LV_DATEIEN->AddColumn(QStringLiteral("DATUM"), QStringLiteral("Geändert am"), 10, Qt::AlignRight);
    LV_DATEIEN->AddColumn(QStringLiteral("UHRZEIT"), QStringLiteral("Geändert um"), 10, Qt::AlignRight);
    LV_DATEIEN->AddColumn(QStringLiteral("DUMMY"), QString(), 1, Qt::AlignLeft);
    LV_DATEIEN->SaveCaption();
}

void PM_TAB::CREATELISTVIEWITEMS() {
    // Stops a pending timer, so a direct rebuild is not followed by another one.
    rebuildSoon_.stop();
    // The highlighted file stays highlighted when it is still there.
    fillFileList(*LV_DATEIEN, folder() + typ_.trimmed(), iconIndex_, SELECTEDITEM());
    // Updates the Open button for whatever is selected after the rebuild.
    selectionChanged();
}

QString PM_TAB::SELECTEDITEM() const {
    const QModelIndexList selected = LV_DATEIEN->DetailsView()->selectionModel()->selectedIndexes();
    // Takes the row of the first selected index and reads its trimmed NAME cell.
    return selected.isEmpty()
               ? QString()
               : LV_DATEIEN->ItemText(selected.first().row(), QStringLiteral("NAME")).trimmed();
}

void PM_TAB::selectionChanged() {
    OpenButton()->setEnabled(!SELECTEDITEM().isEmpty());
}

void PM_TAB::showFailure(const QString& caption, const QString& text) {
    MessageService::instance().warning(caption, text, QMessageBox::Ok, QMessageBox::NoButton, this);
}

void PM_TAB::PB_BEARBEITEN() {
    QString fileName;
    // A start file set from outside is used once and then cleared, so later calls open the
    // selection.
    if (!startFile_.isEmpty()) {
        fileName = startFile_.trimmed();
        startFile_.clear();
    } else {
        fileName = SELECTEDITEM();
    }
    if (fileName.isEmpty()) {
        return;
    }
    const QString path = existingEntry(folder(), fileName);
    // An empty result from existingEntry and a refused openUrl both lead to the same failure box.
    if (path.isEmpty() || !QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        showFailure(
            QStringLiteral("Datei öffnen"),
            QStringLiteral("Die Datei\r\n%1\r\nkann nicht geöffnet werden.").arg(folder() + fileName));
    }
}

void PM_TAB::PB_NEU() {
    // The program of the first listed file, else that of the chosen type.
    QString reference;
    // The loop stops at the first row whose entry is an existing file, so its program is the one
    // used.
    for (int row = 0; row < LV_DATEIEN->ItemCount() && reference.isEmpty(); ++row) {
        const QString entry =
            existingEntry(folder(), LV_DATEIEN->ItemText(row, QStringLiteral("NAME")).trimmed());
        if (QFileInfo(entry).isFile()) {
            reference = entry;
        }
    }
    if (reference.isEmpty()) {
        // Without such a file, a dummy name carries the mask's extension; "*.dwg" gives
        // "DUMMY.dwg" via characters 2 to 4.
        reference = folder() + QStringLiteral("DUMMY.") + cbTyp().mid(2, 3);
    }
    const auto application = defaultApplicationFor(reference);
    if (!application) {
        showFailure(QStringLiteral("Neue Datei"),
                    QStringLiteral("Für den Dateityp %1 ist kein Programm zugeordnet.")
                        .arg(QFileInfo(reference).suffix().toUpper()));
        return;
    }
    const auto existing = tessarin::findExistingPath(folder().toStdString());
    // The program starts in the deepest part of the folder that findExistingPath returns, else in
    // the process's current directory.
    const QString startFolder = existing ? QString::fromStdString(existing->string()) : QDir::currentPath();
    if (!startApplication(*application, startFolder)) {
        showFailure(
            QStringLiteral("Neue Datei"),
            QStringLiteral("Das Programm %1 konnte nicht gestartet werden.").arg(application->program));
    }
}

void PM_TAB::PB_LOESCHEN() {
    const QString name = SELECTEDITEM();
    if (name.isEmpty()) {
        return;
    }
    const QString fullName = folder() + name;
    const QString caption = QStringLiteral("Datei löschen");
    // No is the default button, so a plain Enter keeps the file.
    if (MessageService::instance().question(
            caption, QStringLiteral("Wollen Sie die Datei\r\n%1\r\nwirklich löschen?").arg(fullName),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
        return;
    }
    const long status = tessarin::win::deleteFile(fullName.toStdString());
    // The list is rebuilt before the result is judged, so it shows the folder's real state either
    // way.
    CREATELISTVIEWITEMS();
    if (status != tessarin::win::StatusSuccess) {
        showFailure(caption, QStringLiteral("Die Datei\r\n%1\r\nkonnte nicht gelöscht werden.\r\n%2")
                                 .arg(fullName, eraseFailureText(status)));
    }
}

void PM_TAB::showView(int choice) {
    setRBG_ANSICHT(QString::number(choice));
    MODIFYVIEW();
}

void PM_TAB::MODIFYVIEW() {
    // The array order matches the values 1 to 4 of RBG_ANSICHT.
    static const tessarin::fennick::MyListView::View views[] = {
        tessarin::fennick::MyListView::LargeIconView, tessarin::fennick::MyListView::SmallIconView,
        tessarin::fennick::MyListView::ListView, tessarin::fennick::MyListView::ReportView};
    const int choice = RBG_ANSICHT().toInt();
    if (choice >= 1 && choice <= 4) {
        LV_DATEIEN->ViewAs(views[choice - 1]);
    }
}

void PM_TAB::BUTTONCLICK(QObject* control) {
    const QStringList& buttons = FileListSettings::viewButtons();
    // Only clicks on a view button switch and store the view; every click still reaches the base
    // class.
    const qsizetype choice = buttons.indexOf(control->objectName());
    if (choice >= 0) {
        showView(static_cast<int>(choice) + 1);
        FileListSettings(name_).setView(buttons.at(choice));
    }
    tessarin::fennick::MyDataWindow::BUTTONCLICK(control);
}

void PM_TAB::SHOW() {
    const FileListSettings settings(name_);
    // A stored view name that is not a known button leaves the current view unchanged.
    const qsizetype view = FileListSettings::viewButtons().indexOf(settings.view());
    if (view >= 0) {
        showView(static_cast<int>(view) + 1);
    }
    setTYP(settings.fileType());
}

void PM_TAB::showEvent(QShowEvent* event) {
    // The base runs first, then view and mask are restored before the list is filled with that
    // mask.
    tessarin::fennick::MyDataWindow::showEvent(event);
    SHOW();
    CREATELISTVIEWITEMS();
}

void PM_TAB::fileTypeChosen() {
    typ_ = cbTyp();
    // The user's mask is remembered under this page's name before the list is rebuilt.
    FileListSettings(name_).setFileType(typ_);
    CREATELISTVIEWITEMS();
}

} // namespace tessarin::projects
