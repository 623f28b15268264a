/*
 * Runs the object management window over the catalogue table. A designation tree selects records,
 * tab pages edit them, and buttons step, search, draw and save. The constructor sets things up in
 * a fixed order under a wait cursor with busy_ set: table, CAD settings, caption, tree data, then
 * pages. A one-second timer then keeps the save button current. Choosing in the tree first offers
 * to save, then seeks the record by its whole code. reselecting_ and rebuilding_ keep tree changes
 * made by the code itself out of that path.
 */
#include "editor/wdta_obj_verw.h"

#include "base/common_helpers.h"
#include "base/progress_bar_owner.h"
#include "base/shell_icons.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/link_settings.h"
#include "catalogue/db_obj_prof.h"
#include "editor/catalogue_record.h"
#include "editor/line_type_list.h"
#include "fennick/str_arr.h"
#include "fennick/wdlg_auswahl.h"
#include "gui/message_service.h"
#include "tables/exact_seek.h"
#include "tables/status_bar_text.h"
#include "win/upper_name.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QProgressBar>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>

using tessarin::cadlink::ACADGETPROPERTY;
using tessarin::cadlink::ACADVAR;
using tessarin::cadlink::CadProperty;
using tessarin::harrowin::MyServer;
using tessarin::harrowin::NOTIFYCLOSE;
using tessarin::harrowin::NOTIFYFIELDCHANGE;
using tessarin::harrowin::NOTIFYRECORDCHANGE;

namespace tessarin::editor {

namespace {

// Period in milliseconds of the timer that reruns CHKPBSAVE.
constexpr int TimerInterval = 1000;

// The steps of opening that move the progress bar: each page created, each
// tab appended, each of the first ten tool tips added.
constexpr int OpeningSteps = 3 * 11;

} // namespace

WDTAOBJVERW::WDTAOBJVERW(QWidget* owner)
    : fennick::MyDataWindow(owner, QStringLiteral("WDTAOBJVERW_PX")), owner_(owner) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // While busy_ is set, QUERYCLOSE refuses to close.
    busy_ = true;
    setupUi(this);
    setObjectName(QStringLiteral("WDTAOBJVERW"));
    server_ = new catalogue::dbObjVerw(this);
    server_->setParent(this);
    state_ = new EditorState(this);
    tree_ = new DesignationTree(this);
    // When the table cannot be opened, openingError_ holds the reason. The cursor is restored and
    // busy_ cleared before returning, so the window is not left locked.
    if (!server_->Used()) {
        // The table class has said what is missing; the window does not open.
        openingError_ = server_->tableName() + QStringLiteral(".DBF kann nicht geöffnet werden");
        QApplication::restoreOverrideCursor();
        busy_ = false;
        return;
    }
    Use(server_);
    changed_ = false;
    // The main tool bar's picture of this window.
    setWindowIcon(tessarin::base::stripImage(QStringLiteral("BMPTB"), 15));

    // The support path and line types must be known before the pages that show previews and
    // line-type choices are built.
    readCadSettings();
    rebuildTree_ = false;
    showProfileInCaption();
    tessarin::base::LOGGING(QStringLiteral("Objektverwaltung öffnen (") + windowTitle() + QLatin1Char(')'));

    TVFESTSETZ->setModel(tree_->model());
    TVFESTSETZ->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Long names scroll sideways instead of being cut off.
    TVFESTSETZ->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    TVFESTSETZ->header()->setStretchLastSection(false);
    connect(TVFESTSETZ->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &WDTAOBJVERW::treeSelectionChanged);
    // A double click draws, but never on the root, and not when CODE_NR still read from the record
    // before selectCode is a chapter.
    connect(TVFESTSETZ, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        if (DesignationTree::nameOf(index) != DesignationTree::RootName &&
            tessarin::editor::codeKind(currentCode()) != tessarin::editor::CodeKind::Chapter) {
            selectCode(DesignationTree::nameOf(index));
            PBDRAW();
        }
    });
    // INITDATA runs before buildPages, so pages_ is still null here and INITDATA skips unlinking
    // the tabs.
    INITDATA();
    tessarin::base::LOGGING(QStringLiteral("Objektverwaltung öffnen (") + windowTitle() +
                            QStringLiteral(") Daten gelesen"));
    TVFESTSETZ->expand(tree_->root());
    server_->GoTop();
    // The code field cannot be edited in this window.
    CODE_NR->setEnabled(false);

    buildPages();
    CHKPBSAVE();
    // The keyboard starts in the tree on the current record: a tree without
    // a current item would make its root current when it first gets the
    // focus, and the root has no record.
    reselectInTree(tree_->indexOf(currentCode()));
    TVFESTSETZ->setFocus();
    QApplication::restoreOverrideCursor();
    busy_ = false;
    // The timer starts last, so CHKPBSAVE never runs on a half-built window.
    timer_.start(TimerInterval, this);
}

WDTAOBJVERW::~WDTAOBJVERW() {
    DESTROY();
}

void WDTAOBJVERW::readCadSettings() {
    // Without a CAD program its registry tells the support path; asking it
    // would only wait for the retry rule to give up.
    const bool cadPresent = tessarin::cadlink::cadLink().cadProgramPresent;
    // Without CAD the answer is an empty variant, so it falls back to the registry. A CAD answer
    // that is not a string falls back the same way.
    const QVariant asked = cadPresent ? ACADGETPROPERTY(CadProperty::SUPPORTPATH) : QVariant();
    const QString supportPath = asked.metaType().id() == QMetaType::QString
                                    ? asked.toString()
                                    : tessarin::cadlink::registrySupportPath();
    // The path is split at ";" into the folder list that pages search in order.
    supportPath_ = fennick::StrArr(supportPath, QStringLiteral(";")).AStrings();
    // metric is false whenever CAD is absent; otherwise it is true only if MEASUREMENT reads 1.
    const bool metric =
        cadPresent && ACADVAR(QStringLiteral("MEASUREMENT")).toString().trimmed().toInt() == 1;
    lineTypes_ = tessarin::editor::LineTypeCache::lineTypes(supportPath_, metric);
}

void WDTAOBJVERW::showProfileInCaption() {
    QString profile;
    catalogue::dbObjProf profiles;
    // The first profile whose DATEI names this table (compared by sameName) supplies the caption.
    // If none does, the caption reads "Objektverwaltung []".
    for (profiles.GoTop(); !profiles.Eof(); profiles.Skip()) {
        if (tessarin::win::sameName(profiles.FieldGetTrim("DATEI").toString(), server_->tableName())) {
            profile = profiles.FieldGetTrim("NAME").toString().trimmed();
            break;
        }
    }
    profiles.Close();
    setWindowTitle(QStringLiteral("Objektverwaltung [") + profile + QLatin1Char(']'));
}

void WDTAOBJVERW::buildPages() {
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    showProgress(true);
    int done = 0;
    pages_ = new EditorTabPages(TABOBJVERW, server_, this);
    // Each callback step adds one to done. For example, after 11 of the 33 steps the bar shows
    // 11*100/33 = 33 percent.
    pages_->create(this, [this, &done] { setProgress(++done * 100 / OpeningSteps); });
    showProgress(false);
    // What the user types can be saved at once, before the field is left.
    const auto offerSaving = [this] {
        saveButton()->setEnabled(true);
    };
    connect(this, &fennick::MyDataWindow::controlEdited, this, offerSaving);
    for (fennick::MyDataWindow* page : pages_->ATABS()) {
        connect(page, &fennick::MyDataWindow::controlEdited, this, offerSaving);
    }
}

// The window itself and the current page are included, each only if it has a binding.
QList<const fennick::MyDataWindow*> WDTAOBJVERW::boundWindows() const {
    QList<const fennick::MyDataWindow*> windows;
    const fennick::MyDataWindow* page = pages_ != nullptr ? pages_->currentPage() : nullptr;
    for (const fennick::MyDataWindow* window : {static_cast<const fennick::MyDataWindow*>(this), page}) {
        if (window != nullptr && window->Binding() != nullptr) {
            windows << window;
        }
    }
    return windows;
}

bool WDTAOBJVERW::editsPending() const {
    const QList<const fennick::MyDataWindow*> windows = boundWindows();
    // Any bound window with unsaved edits counts.
    return std::any_of(windows.begin(), windows.end(), [](const fennick::MyDataWindow* window) {
        return window->Binding()->hasPendingEdits();
    });
}

void WDTAOBJVERW::setProgress(int percent) {
    // If the owner has no progress bar, progress is not shown.
    if (QProgressBar* bar = tessarin::base::progressBarOf(owner_)) {
        bar->setValue(percent);
    }
}

void WDTAOBJVERW::showProgress(bool visible) {
    if (QProgressBar* bar = tessarin::base::progressBarOf(owner_)) {
        bar->setRange(0, 100);
        bar->setVisible(visible);
    }
}

void WDTAOBJVERW::INITDATA() {
    // rebuilding_ makes treeSelectionChanged ignore the model changes. Notifications are held back
    // while the tree walks the table, and one NOTIFYRECORDCHANGE afterwards lets listeners catch
    // up on the final record.
    rebuilding_ = true;
    server_->SuspendNotification();
    tessarin::tables::showStatusBarText(QStringLiteral("Ich lade die Objekte"));
    showProgress(true);
    if (pages_ != nullptr) {
        // The pages are unlinked so that they do not follow the table as the rebuild moves through
        // it.
        pages_->UNLINKALLTABS();
    }
    tree_->rebuild(*server_, [this](int percent) {
        // Timers and the bus go on; the user waits until the tree is built.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        setProgress(percent);
    });
    showProgress(false);
    server_->ResetNotification();
    server_->Notify(NOTIFYRECORDCHANGE);
    TVFESTSETZ->expand(tree_->root());
    rebuilding_ = false;
    tessarin::tables::showStatusBarText(QStringLiteral("Ich habe ") + QString::number(server_->RECCOUNT()) +
                                        QStringLiteral(" Objekte geladen!"));
}

QString WDTAOBJVERW::currentCode() const {
    return server_->FieldGetTrim("CODE_NR").toString().trimmed();
}

void WDTAOBJVERW::selectCode(const QString& code) {
    const QModelIndex item = tree_->indexOf(code);
    if (!item.isValid()) {
        return;
    }
    // Setting an index that is already current emits no currentChanged, so the handler is called
    // directly.
    if (TVFESTSETZ->currentIndex() == item) {
        // No selection change follows: the record is sought all the same.
        treeSelectionChanged(item, item);
    } else {
        TVFESTSETZ->setCurrentIndex(item);
    }
}

void WDTAOBJVERW::selectCurrentRecordInTree() {
    const QString code = currentCode();
    // With an empty code there is nothing to look up in the tree.
    if (!code.isEmpty()) {
        selectCode(code);
    }
}

void WDTAOBJVERW::treeSelectionChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (reselecting_ || rebuilding_) {
        return;
    }
    // If the user keeps the current record, the tree is put back on the previous item both now and
    // after the pending mouse handling.
    if (!SaveRecordQuestion()) {
        reselectInTree(previous);
        // A mouse press goes on to select the clicked item after this
        // handler; once it is done, the tree shows the record kept again.
        QTimer::singleShot(0, this, [this, kept = QPersistentModelIndex(previous)] {
            if (kept.isValid()) {
                reselectInTree(kept);
            }
        });
        return;
    }
    // Only the whole code counts; the root and a missing chapter's
    // placeholder have no record.
    const QString name = tessarin::win::upperName(DesignationTree::nameOf(current));
    const bool found = tessarin::tables::seekExactly(*server_, name, [&name](const MyServer& table) {
        return tessarin::win::upperName(table.FieldGetTrim("CODE_NR").toString().trimmed()) == name;
    });
    // Only items marked with RecordRole warn. The root and placeholders are never found, because
    // they have no record.
    if (!found && current.data(DesignationTree::RecordRole).toBool()) {
        // Once the tree is done with this selection.
        QTimer::singleShot(0, this, [this, code = DesignationTree::nameOf(current)] {
            leaveDesignationDeletedElsewhere(code);
        });
    }
}

void WDTAOBJVERW::leaveDesignationDeletedElsewhere(const QString& code) {
    tessarin::gui::MessageService::instance().warning(
        QStringLiteral("Objektverwaltung"),
        QStringLiteral("Die Festsetzung %1 wurde inzwischen an einem anderen Arbeitsplatz gelöscht.")
            .arg(code),
        QMessageBox::Ok, QMessageBox::NoButton, this);
    // Reloading from the top rebuilds the tree without the deleted code.
    reloadAtFirstDesignation();
}

void WDTAOBJVERW::reloadAtFirstDesignation() {
    server_->GoTop();
    INITDATA();
    selectCurrentRecordInTree();
    // INITDATA unlinks all tabs, so the current tab has to be linked again last.
    pages_->LINKCURRENTTAB();
}

void WDTAOBJVERW::reselectInTree(const QModelIndex& item) {
    reselecting_ = true;
    // The flag is set only around the call, so the currentChanged signal it raises returns
    // straight away.
    TVFESTSETZ->selectionModel()->setCurrentIndex(item, QItemSelectionModel::ClearAndSelect);
    reselecting_ = false;
}

void WDTAOBJVERW::skipAndSelect(long step) {
    if (!SaveRecordQuestion()) {
        return;
    }
    // Stepping wraps around. Skip(1) from the last record reaches Eof and goes to the first;
    // Skip(-1) from the first reaches Bof and goes to the last.
    server_->Skip(step);
    if (server_->Eof()) {
        server_->GoTop();
    } else if (server_->Bof()) {
        server_->GoBottom();
    }
    selectCurrentRecordInTree();
}

void WDTAOBJVERW::PBVOR() {
    skipAndSelect(1);
}

void WDTAOBJVERW::PBZURUECK() {
    skipAndSelect(-1);
}

void WDTAOBJVERW::searchBy(const QStringList& columns) {
    // The position is taken before anything moves, so that a dialog returning NRECNO 0, meaning
    // nothing was chosen, leads back to it.
    const long remembered = server_->RecNo();
    if (!SaveRecordQuestion()) {
        return;
    }
    // Notifications are held back while the search dialog moves the table.
    server_->SuspendNotification();
    fennick::wdlgAuswahl dialog(this, QStringLiteral("Suche Kardune Tessarin Objekt"), server_, columns);
    dialog.Show();
    server_->ResetNotification();
    server_->GoTo(dialog.NRECNO() == 0 ? remembered : dialog.NRECNO());
    selectCurrentRecordInTree();
}

void WDTAOBJVERW::PBSUCHEN() {
    searchBy({QStringLiteral("CODE_NR"), QStringLiteral("TYPUS")});
}

void WDTAOBJVERW::PBSUCHENAME() {
    searchBy({QStringLiteral("TYPUS"), QStringLiteral("CODE_NR")});
}

void WDTAOBJVERW::PBABBRUCH() {
    EndWindow();
}

void WDTAOBJVERW::CHKPBSAVE() {
    // changed_ is never cleared here. Once the table reports a change, the save button stays
    // enabled.
    changed_ = changed_ || server_->Changed();
    saveButton()->setEnabled(changed_ || editsPending());
    if (pages_ != nullptr) {
        // Each check also refreshes the pages' images.
        pages_->CHKIMAGES();
    }
}

bool WDTAOBJVERW::NOTIFY(int kind, const QVariant& description) {
    const bool answer = fennick::MyDataWindow::NOTIFY(kind, description);
    // A field change rechecks saving. Any other kind except close derives the editor state from
    // the current record again.
    if (kind == NOTIFYFIELDCHANGE) {
        CHKPBSAVE();
    } else if (kind != NOTIFYCLOSE) {
        state_->derive(*server_);
    }
    // Only a designation with a topology can be drawn.
    const int topology = server_->FieldGet("FLAECHE").toInt();
    // A FLAECHE value from 1 to 3 enables drawing; 0, other values and end of file disable it.
    drawButton()->setEnabled(!server_->Eof() && topology >= 1 && topology <= 3);
    return answer;
}

void WDTAOBJVERW::EDITCHANGE(QObject* control) {
    fennick::MyDataWindow::EDITCHANGE(control);
    if (control == TYPUS) {
        // A change to TYPUS marks the tree for a rebuild, since tree labels may depend on it.
        rebuildTree_ = true;
    }
}

void WDTAOBJVERW::timerEvent(QTimerEvent* event) {
    // Only this window's timer is handled here; any other timer goes to the base class.
    if (event->timerId() == timer_.timerId()) {
        CHKPBSAVE();
        return;
    }
    fennick::MyDataWindow::timerEvent(event);
}

bool WDTAOBJVERW::QUERYCLOSE() {
    // Closing is refused while the tree is being rebuilt or the window is still opening.
    if (rebuilding_ || busy_) {
        return false;
    }
    const bool mayClose = SaveRecordQuestion();
    if (mayClose) {
        // The table is closed only after the user has agreed to close.
        server_->Close();
    }
    return mayClose;
}

void WDTAOBJVERW::DESTROY() {
    // DESTROY can be reached more than once, for example again from the destructor. The flag makes
    // every later call do nothing.
    if (destroyed_) {
        return;
    }
    destroyed_ = true;
    timer_.stop();
    copyBuffer_.clear();
    supportPath_.clear();
    lineTypes_.clear();
    if (pages_ != nullptr) {
        pages_->UNLINKALLTABS();
    }
    tessarin::base::LOGGING(QStringLiteral("Objektverwaltung schliessen (") + windowTitle() +
                            QLatin1Char(')'));
    // The table is unlinked last, after the pages have let go of it.
    Unlink();
}

} // namespace tessarin::editor
