/*
 * Implements the project's drawings page. The file list shows the drawings in the page's folder,
 * with a preview of the chosen drawing and that drawing's change list. The change list is read
 * from the dbZeichn table, whose record the note field edits. Showing the page, window activation
 * and the folder watcher lead into REFRESH, which refills the files, saves a positioned record,
 * brings the table's records up to date and refills the dates. Choosing a drawing (click, keys or
 * activation) filters the table to that drawing's records; note mode 1 positions on a date's
 * record and mode 2 on the overview record. Moving away from an unsaved note goes through
 * mayLeaveNote, which saves, drops or keeps it. selectedItem_, overviewRecord_, noteMode_ and the
 * table's filter and position are shared by all of these.
 */
#include "projects/drawings/tab_zeichn.h"

#include "base/shell_icons.h"
#include "binding/focus_to_box.h"
#include "core/case_insensitive_path.h"
#include "dde/project_dde_owner.h"
#include "fennick/save_question.h"
#include "gui/window_placement.h"
#include "projects/drawings/drawing_records.h"
#include "projects/drawings/drawing_tab_settings.h"
#include "projects/shared/file_list_settings.h"
#include "projects/shared/pm_menu.h"
#include "projects/shared/project_files.h"
#include "win/upper_name.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

using tessarin::controls::DWGCTRL;
using tessarin::harrowin::dbGeneralDBServer;
using tessarin::harrowin::MyServer;
using tessarin::harrowin::NOTIFYRECORDCHANGE;

namespace tessarin::drawings {

namespace {

// Whether the child window that holds `page` is the main window's active
// one; a page outside an MDI area is always.
bool inActiveChildWindow(const QWidget* page) {
    const QMdiSubWindow* frame = gui::childWindowHolding(page);
    // A null frame means the page is not in an MDI window; a frame not yet in an area also counts
    // as active.
    return frame == nullptr || frame->mdiArea() == nullptr || frame->mdiArea()->activeSubWindow() == frame;
}

// Each directory change restarts the single-shot timer, so a burst of changes yields one refresh
// 200 ms after the last.
constexpr int kRefreshDelayMs = 200;

QString withSeparator(QString folder) {
    folder = folder.trimmed();
    // " C:/Plans " becomes "C:/Plans/"; an empty folder stays empty.
    if (!folder.isEmpty() && !folder.endsWith(u'/')) {
        folder += u'/';
    }
    return folder;
}

bool typeContains(const QString& type, const char* kind) {
    // The test is a case-insensitive substring check: "*.dwg" contains "DWG", while "*.*" contains
    // none of the kinds.
    return type.toUpper().contains(QLatin1String(kind));
}

} // namespace

TAB_ZEICHN::TAB_ZEICHN(QWidget* owner, int controlId)
    : tessarin::fennick::MyDataWindow(owner, QStringLiteral("TAB_ZEICHNUNGEN"), controlId), owner_(owner),
      drawings_(std::make_unique<dbZeichn>()) {
    setupUi(this);
    setObjectName(QStringLiteral("TAB_ZEICHN"));
    Use(drawings_.get());
    SETPATHS();
    preview_.INITAUTOOBJECT(OCXPREVIEW);
    preview_.ALLOWSCALE(true);
    TypeChoice()->addItems(
        {QStringLiteral("*.DWG"), QStringLiteral("*.DXF"), QStringLiteral("*.TCD"), QStringLiteral("*.*")});
    Button(QStringLiteral("PB_BEARBEITEN"))->setEnabled(false);
    Button(QStringLiteral("PBZUORDNEN"))->setEnabled(false);
    Button(QStringLiteral("PBFLAECHE"))->setEnabled(false);
    // The table starts behind a filter that admits no record, so dates and note stay empty until a
    // drawing is chosen.
    setNoFilter();
    LVDATUM->ViewAs(tessarin::fennick::MyListView::ReportView);
    const QList<QIcon> dateImages{tessarin::base::shellIcon(QStringLiteral("ICOINFO")),
                                  tessarin::base::shellIcon(QStringLiteral("ICOQUESTION"))};
    // Image 0 marks dates with a note, image 1 dates without, as REFRESHLVDATUM assigns them.
    LVDATUM->SetLargeImageList(dateImages);
    LVDATUM->SetSmallImageList(dateImages);
    previewOn_ = DrawingTabSettings::preview();
    CHKVORANSICHT->setChecked(previewOn_);
    noteMode_ = DrawingTabSettings::noteMode();
    // A stored 0 leaves both note buttons unchecked.
    setRBGDETAIL(QString::number(noteMode_));
    startFile_.clear();

    LV_DATEIEN->SetContextMenu(tessarin::projects::createPmMenu(this));
    LV_DATEIEN->DetailsView()->setSelectionMode(QAbstractItemView::SingleSelection);
    LV_DATEIEN->DetailsView()->setSortingEnabled(false);
    LV_DATEIEN->DetailsView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LV_DATEIEN->IconView()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LVDATUM->DetailsView()->setSelectionMode(QAbstractItemView::SingleSelection);
    LVDATUM->DetailsView()->setRootIsDecorated(false);
    watchClicks(LV_DATEIEN->DetailsView(), LV_DATEIEN);
    watchClicks(LV_DATEIEN->IconView(), LV_DATEIEN);
    watchClicks(LVDATUM->DetailsView(), LVDATUM);
    // A drawing reached with the keys is chosen as one clicked; a click
    // has chosen it already when the list makes it current.
    connect(LV_DATEIEN, &tessarin::fennick::MyListView::currentRowChanged, this, [this](int row) {
        // An enabled "Bearbeiten" button plus the same name means this row is already the chosen
        // drawing, so the unsaved-note question is not asked twice.
        const bool chosen = Button(QStringLiteral("PB_BEARBEITEN"))->isEnabled() &&
                            LV_DATEIEN->ItemText(row, QStringLiteral("NAME")) == selectedItem_;
        if (row >= 0 && !chosen && !chooseDrawing(row)) {
            // The note kept: the list goes back to its drawing.
            for (int each = 0; each < LV_DATEIEN->ItemCount(); ++each) {
                if (LV_DATEIEN->ItemText(each, QStringLiteral("NAME")) == selectedItem_) {
                    // Blocking signals keeps the reset from re-entering this handler.
                    const QSignalBlocker quiet(LV_DATEIEN);
                    LV_DATEIEN->SetCurrentRow(each);
                }
            }
        }
    });
    // Activation (double click or Enter) opens the drawing.
    connect(LV_DATEIEN, &tessarin::fennick::MyListView::itemActivated, this, [this](int row) {
        if (row >= 0) {
            PB_BEARBEITEN();
        }
    });
    connect(TypeChoice(), &QComboBox::activated, this, &TAB_ZEICHN::LISTBOXSELECT);
    // The note field's focus-out is caught in eventFilter to save the note.
    ZINFO->installEventFilter(this);
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, &TAB_ZEICHN::folderChanged);
    refreshSoon_.setSingleShot(true);
    refreshSoon_.setInterval(kRefreshDelayMs);
    connect(&refreshSoon_, &QTimer::timeout, this, &TAB_ZEICHN::REFRESH);
}

TAB_ZEICHN::~TAB_ZEICHN() {
    // The controls let go of the table before it closes.
    Unlink();
    drawings_.reset();
}

void TAB_ZEICHN::watchClicks(QAbstractItemView* view, tessarin::fennick::MyListView* list) {
    view->viewport()->installEventFilter(this);
    // eventFilter reads this property back to know which list the viewport belongs to; it takes
    // the viewport's parent as the view.
    view->viewport()->setProperty("tessarinList", QVariant::fromValue<QObject*>(list));
}

bool TAB_ZEICHN::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ZINFO && event->type() == QEvent::FocusOut &&
        !tessarin::binding::focusGoesToABoxOver(ZINFO, *static_cast<QFocusEvent*>(event))) {
        // The note is not saved when the focus moves to a box shown over the field.
        EDITFOCUSCHANGE();
    } else if (event->type() == QEvent::MouseButtonPress) {
        auto* list =
            qobject_cast<tessarin::fennick::MyListView*>(watched->property("tessarinList").value<QObject*>());
        auto* view = qobject_cast<QAbstractItemView*>(watched->parent());
        if (list != nullptr && view != nullptr) {
            // The press is seen before the view acts on it, so a refusal swallows it and the
            // selection never moves; a click on empty space passes row -1.
            const QModelIndex hit = view->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (list == LV_DATEIEN) {
                if (!chooseDrawing(hit.isValid() ? hit.row() : -1)) {
                    return true; // the note kept, the list stays on its drawing
                }
            } else if (hit.isValid()) {
                DATELISTCLICK(hit.row());
            }
        }
    }
    return tessarin::fennick::MyDataWindow::eventFilter(watched, event);
}

QPushButton* TAB_ZEICHN::Button(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QAbstractButton* TAB_ZEICHN::Choice(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

QString TAB_ZEICHN::field(const QString& name) const {
    // Without a ProjectDdeOwner owner, every field is empty: the project number is then 0 and the
    // drawings folder falls back to pfad_.
    const auto* project = dynamic_cast<const tessarin::dde::ProjectDdeOwner*>(owner_.data());
    return project != nullptr ? project->projectField(name).trimmed() : QString();
}

long TAB_ZEICHN::projectNumber() const {
    return field(QStringLiteral("P_NR")).toLong();
}

QString TAB_ZEICHN::drawingsFolder() const {
    const QString folder = field(QStringLiteral("Z_PFAD"));
    // Records and preview use Z_PFAD when the project names one, while the file list always shows
    // pfad_.
    return withSeparator(folder.isEmpty() ? pfad_ : folder);
}

QString TAB_ZEICHN::listFolder() const {
    return withSeparator(pfad_);
}

void TAB_ZEICHN::setPFAD(const QString& folder) {
    pfad_ = folder.trimmed();
    watchFolder();
}

void TAB_ZEICHN::setTYP(const QString& mask) {
    typ_ = mask;
    // The mask is matched case-insensitively; an unlisted mask leaves the box without a current
    // entry but is still kept in typ_.
    TypeChoice()->setCurrentIndex(TypeChoice()->findText(mask, Qt::MatchFixedString));
}

void TAB_ZEICHN::setIMAGELIST(const QList<QIcon>& images) {
    LV_DATEIEN->SetLargeImageList(images);
    LV_DATEIEN->SetSmallImageList(images);
}

QString TAB_ZEICHN::RBG_ANSICHT() const {
    // The view is answered as the 1-based position of the checked view button, "" when none is
    // checked.
    const QStringList& buttons = tessarin::projects::FileListSettings::viewButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (Choice(buttons.at(i))->isChecked()) {
            return QString::number(i + 1);
        }
    }
    return {};
}

void TAB_ZEICHN::setRBG_ANSICHT(const QString& value) {
    const QStringList& buttons = tessarin::projects::FileListSettings::viewButtons();
    const int choice = value.toInt();
    // Values outside 1 to the button count are ignored.
    if (choice >= 1 && choice <= buttons.size()) {
        Choice(buttons.at(choice - 1))->setChecked(true);
    }
}

QString TAB_ZEICHN::RBGDETAIL() const {
    if (RDBDETAIL->isChecked()) {
        return QStringLiteral("1");
    }
    return RDBGESAMT->isChecked() ? QStringLiteral("2") : QStringLiteral("0");
}

void TAB_ZEICHN::setRBGDETAIL(const QString& value) {
    // "0" selects neither button, which exclusive buttons do not allow by
    // themselves.
    for (QRadioButton* button : {RDBDETAIL, RDBGESAMT}) {
        button->setAutoExclusive(false);
    }
    RDBDETAIL->setChecked(value == QLatin1String("1"));
    RDBGESAMT->setChecked(value == QLatin1String("2"));
    for (QRadioButton* button : {RDBDETAIL, RDBGESAMT}) {
        button->setAutoExclusive(true);
    }
}

void TAB_ZEICHN::SETPATHS() {
    // The attribute folder is where chooseDrawing looks for the drawing's balance file.
    attributeFolder_ = withSeparator(field(QStringLiteral("S_PFAD")));
}

void TAB_ZEICHN::CREATELISTVIEWCOLUMNS() {
    LV_DATEIEN->AddColumn(QStringLiteral("NAME"), QStringLiteral("Name"), 15, Qt::AlignLeft);
    LV_DATEIEN->AddColumn(QStringLiteral("GROESSE"), QStringLiteral("Größe"), 6, Qt::AlignRight);
    LV_DATEIEN->AddColumn(QStringLiteral("DATUM"), QStringLiteral("Geändert am"), 8, Qt::AlignRight);
    LV_DATEIEN->AddColumn(QStringLiteral("UHRZEIT"), QStringLiteral("Geändert um"), 8, Qt::AlignRight);
    LVDATUM->AddColumn(QStringLiteral("Z_DATUM"), QStringLiteral("Änderung vom"), 9, Qt::AlignLeft);
    // Z_SATZ is hidden and holds the record number that DATELISTCLICK positions on.
    LVDATUM->AddColumn(QStringLiteral("Z_SATZ"), QString(), 0, Qt::AlignLeft);
    LVDATUM->DetailsView()->setColumnHidden(1, true);
    LV_DATEIEN->SaveCaption();
    LVDATUM->SaveCaption();
    // However small the page gets, the list keeps room for its names.
    const int frame = 2 * LV_DATEIEN->DetailsView()->frameWidth();
    const int scrollBar = LV_DATEIEN->DetailsView()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // First column plus the frame on both sides plus a vertical scroll bar.
    LV_DATEIEN->setMinimumWidth(LV_DATEIEN->DetailsView()->columnWidth(0) + frame + scrollBar);
}

void TAB_ZEICHN::CREATELISTVIEWITEMS() {
    // The drawing last clicked stays marked, so the user sees what "Öffnen"
    // opens.
    const bool stillListed = tessarin::projects::fillFileList(
        *LV_DATEIEN, listFolder() + typ_.trimmed(), iconIndex_, hasSelectedItem_ ? selectedItem_ : QString());
    // fillFileList reports whether the marked name is still among the files; if it is not,
    // everything tied to it is reset.
    if (hasSelectedItem_ && !stillListed) {
        forgetSelection();
    }
}

void TAB_ZEICHN::forgetSelection() {
    // A drawing deleted or no longer listed cannot be opened, attached or
    // balanced, and its name, preview and change list go with it.
    hasSelectedItem_ = false;
    selectedItem_.clear();
    selectedName_.clear();
    FTNAME->clear();
    for (const char* button : {"PB_BEARBEITEN", "PBZUORDNEN", "PBFLAECHE"}) {
        Button(QString::fromLatin1(button))->setEnabled(false);
    }
    // Zeroing it keeps goToOverview from jumping to a record of the drawing left behind.
    overviewRecord_ = 0;
    setNoFilter();
    SHOWVORANSICHT();
    preview_.setToolTip(QString());
    REFRESHLVDATUM();
}

void TAB_ZEICHN::REFRESH() {
    // A refresh asked for while one is running is skipped.
    if (refreshing_) {
        return;
    }
    refreshing_ = true;
    // Any pending timer refresh is covered by this one.
    refreshSoon_.stop();
    SETPATHS();
    CREATELISTVIEWITEMS();
    REFRESHDWGINFO();
    refreshing_ = false;
}

void TAB_ZEICHN::REFRESHDWGINFO() {
    // A note being typed, or refused and to be corrected, keeps its record:
    // it is saved when the field is left.
    if (Binding() != nullptr && Binding()->hasPendingEdits()) {
        return;
    }
    // The positioned record is saved before refreshDrawingRecords moves the table to its top.
    if (!drawings_->Eof()) {
        SAVERECORD();
    }
    refreshDrawingRecords(*drawings_, projectNumber(), drawingsFolder());
    REFRESHLVDATUM();
    // In overview mode the note field goes back to the overview record after the refill.
    if (noteMode_ == 2) {
        goToOverview();
    }
    // A refresh because the main window was activated again (after a box
    // of another child window) leaves that child window in front.
    if (inActiveChildWindow(this)) {
        LV_DATEIEN->setFocus();
    }
}

void TAB_ZEICHN::REFRESHLVDATUM() {
    LVDATUM->DeleteAll();
    // Notification is suspended so the bound controls do not follow every Skip; the walk sees only
    // records the current filter admits.
    drawings_->SuspendNotification();
    for (bool more = drawings_->GoTop(); more && !drawings_->Eof(); more = drawings_->Skip()) {
        const QDate date = drawings_->FieldGet("D_BEARB").toDate();
        if (!date.isValid()) {
            // The overview record (empty date) is remembered but not listed; with three records,
            // one undated, the list gets two dates. Callers that switch drawings zero
            // overviewRecord_ first.
            overviewRecord_ = drawings_->RecNo();
            continue;
        }
        const bool noted = !drawings_->FieldGetTrim("ZINFO").toString().trimmed().isEmpty();
        LVDATUM->AddItem(noted ? 0 : 1,
                         {{QStringLiteral("Z_DATUM"), date.toString(QStringLiteral("dd.MM.yyyy"))},
                          {QStringLiteral("Z_SATZ"), QString::number(drawings_->RecNo())}});
    }
    drawings_->ResetNotification();
    // The note field shows no record until a date or the overview is chosen.
    tessarin::fennick::MyDataWindow::NOTIFY(NOTIFYRECORDCHANGE);
    LVDATUM->AutoSize();
}

void TAB_ZEICHN::setNoFilter() {
    // ".F." is never true, and the lambda likewise admits no record.
    drawings_->SetFilter([](dbGeneralDBServer&) { return false; }, QStringLiteral(".F."));
    drawings_->GoTop();
}

void TAB_ZEICHN::goToOverview() {
    // Zero means the drawing has no overview record, so the table stays where it is.
    if (overviewRecord_ > 0) {
        drawings_->GoTo(overviewRecord_);
    }
}

void TAB_ZEICHN::LISTVIEWMOUSEBUTTONDOWN(int row) {
    chooseDrawing(row);
}

bool TAB_ZEICHN::chooseDrawing(int row) {
    // Only a refused note question makes this answer false; everything else ends in true.
    const bool valid = row >= 0 && row < LV_DATEIEN->ItemCount();
    if (HasUnsavedNote()) {
        // The drawing whose note it is, chosen again, keeps it as typed.
        if (valid && hasSelectedItem_ && LV_DATEIEN->ItemText(row, QStringLiteral("NAME")) == selectedItem_) {
            return true;
        }
        // Asking applies only when moving to another drawing or to none.
        if (!mayLeaveNote()) {
            return false;
        }
    }
    if (!valid) {
        // An empty spot or out-of-range row disables the buttons and hides every record.
        Button(QStringLiteral("PB_BEARBEITEN"))->setEnabled(false);
        Button(QStringLiteral("PBZUORDNEN"))->setEnabled(false);
        setNoFilter();
    } else {
        hasSelectedItem_ = true;
        selectedItem_ = LV_DATEIEN->ItemText(row, QStringLiteral("NAME"));
        Button(QStringLiteral("PB_BEARBEITEN"))->setEnabled(true);
        Button(QStringLiteral("PBZUORDNEN"))->setEnabled(true);
        const QString name = selectedItem_;
        const long number = projectNumber();
        overviewRecord_ = 0;
        // The lambda tests the records, and the text is its xBase equivalent. For project 42 and
        // "Plan1.dwg" it reads P_NR = 42 .AND. UPPER(TRIM(Z_NAME)) == "" followed by the
        // upper-cased name.
        drawings_->SetFilter(
            [number, name](dbGeneralDBServer& table) {
                return isDrawingRecord(static_cast<MyServer&>(table), number, name);
            },
            QStringLiteral("P_NR = %1 .AND. UPPER(TRIM(Z_NAME)) == \"%2\"")
                .arg(number)
                .arg(tessarin::win::upperName(name)));
        drawings_->GoTop();
        selectedName_ = name;
        FTNAME->setText(name);
        // The balance file is "FL_" plus the upper-cased drawing name with ".DWG" turned into
        // ".DBF", e.g. "FL_PLAN1.DBF", looked up in the attribute folder.
        QString balance = tessarin::win::upperName(name);
        balance.replace(QLatin1String(".DWG"), QLatin1String(".DBF"));
        Button(QStringLiteral("PBFLAECHE"))
            ->setEnabled(
                tessarin::findExistingPath((attributeFolder_ + QStringLiteral("FL_") + balance).toStdString())
                    .has_value());
    }
    SHOWVORANSICHT();
    REFRESHLVDATUM();
    if (noteMode_ == 2) {
        goToOverview();
    }
    return true;
}

void TAB_ZEICHN::DATELISTCLICK(int row) {
    if (row < 0 || row >= LVDATUM->ItemCount()) {
        return;
    }
    // Only mode 1 goes to the clicked date's own record; modes 0 and 2 go to the overview record
    // whichever date is clicked.
    const long record =
        noteMode_ == 1 ? LVDATUM->ItemText(row, QStringLiteral("Z_SATZ")).toLong() : overviewRecord_;
    // No question is asked when the record is already positioned or when there is nothing to go
    // to.
    if (record <= 0 || (record != drawings_->RecNo() && HasUnsavedNote() && !mayLeaveNote())) {
        return;
    }
    drawings_->GoTo(record);
}

bool TAB_ZEICHN::mayLeaveNote() {
    switch (tessarin::fennick::askToSaveChanges(QStringLiteral("Projektänderungen"), this)) {
    case tessarin::fennick::SaveAnswer::Save:
        // Saving counts only when no edit is left pending afterwards.
        return SaveNote();
    case tessarin::fennick::SaveAnswer::Drop:
        DropNote();
        return true;
    case tessarin::fennick::SaveAnswer::Keep:
        break;
    }
    return false;
}

bool TAB_ZEICHN::HasUnsavedNote() const {
    return Binding() != nullptr && Binding()->hasPendingEdits();
}

bool TAB_ZEICHN::SaveNote() {
    // At end of file no record is positioned, so nothing is written and any pending edit makes the
    // answer false.
    if (!drawings_->Eof()) {
        SAVERECORD();
    }
    return !HasUnsavedNote();
}

void TAB_ZEICHN::DropNote() {
    if (Binding() != nullptr) {
        Binding()->dropPendingEdits();
    }
}

void TAB_ZEICHN::SHOWVORANSICHT() {
    if (!hasSelectedItem_) {
        preview_.DWGNAME(QString());
        return;
    }
    // A missing file is checked before the preview switch, so the tooltip names a missing file
    // even when previews are off.
    const QString path = drawingsFolder() + selectedItem_.trimmed();
    const auto existing = tessarin::findExistingPath(path.toStdString());
    if (!existing || !QFileInfo(QString::fromStdString(existing->string())).isFile()) {
        preview_.DWGNAME(QString());
        preview_.setToolTip(path + QStringLiteral(" hat kein Voransichtsbild"));
        return;
    }
    if (!previewOn_) {
        preview_.DWGNAME(QString());
        preview_.setToolTip(QStringLiteral("Voransicht ausgeschaltet!"));
        return;
    }
    preview_.ALLOWSCALE(true);
    preview_.DWGNAME(QString::fromStdString(existing->string()));
    // The tooltip depends on whether the control produced an image for the file.
    preview_.setToolTip(OCXPREVIEW->preview().isNull() ? path + QStringLiteral(" hat kein Voransichtsbild")
                                                       : QStringLiteral("Voransicht von ") + path);
    LV_DATEIEN->setFocus();
}

void TAB_ZEICHN::showView(int choice) {
    setRBG_ANSICHT(QString::number(choice));
    MODIFYVIEW();
}

void TAB_ZEICHN::MODIFYVIEW() {
    // The order matches the view buttons 1 to 4.
    static const tessarin::fennick::MyListView::View views[] = {
        tessarin::fennick::MyListView::LargeIconView, tessarin::fennick::MyListView::SmallIconView,
        tessarin::fennick::MyListView::ListView, tessarin::fennick::MyListView::ReportView};
    const int choice = RBG_ANSICHT().toInt();
    if (choice >= 1 && choice <= 4) {
        LV_DATEIEN->ViewAs(views[choice - 1]);
    }
}

void TAB_ZEICHN::SHOW() {
    const QStringList& buttons = tessarin::projects::FileListSettings::viewButtons();
    // A view not among the buttons gives index -1 and choice 0, which setRBG_ANSICHT ignores,
    // leaving the checked button's view.
    showView(static_cast<int>(buttons.indexOf(DrawingTabSettings::view())) + 1);
    const QString stored = DrawingTabSettings::fileType();
    // With no stored mask the buttons are left as they are. A stored "*.TCD" keeps "Neu" on and
    // turns "Zuordnen" off.
    if (stored.isEmpty()) {
        setTYP(QStringLiteral("*.DWG"));
    } else {
        setTYP(stored);
        const bool dxf = typeContains(typ_, "DXF");
        const bool tcd = typeContains(typ_, "TCD");
        Button(QStringLiteral("PB_NEU"))->setEnabled(!dxf);
        Button(QStringLiteral("PBZUORDNEN"))->setEnabled(!dxf && !tcd);
    }
    CHKVORANSICHT->setEnabled(typeContains(typ_, "DWG"));
}

void TAB_ZEICHN::LISTBOXSELECT() {
    // The choice is stored at once and the list refilled; "Zuordnen" is left as it is.
    typ_ = TypeChoice()->currentText();
    Button(QStringLiteral("PB_NEU"))->setEnabled(!typeContains(typ_, "DXF"));
    CHKVORANSICHT->setEnabled(typeContains(typ_, "DWG"));
    DrawingTabSettings::setFileType(typ_);
    CREATELISTVIEWITEMS();
}

void TAB_ZEICHN::BUTTONCLICK(QObject* control) {
    // The base class handles the click first.
    tessarin::fennick::MyDataWindow::BUTTONCLICK(control);
    const QString name = control->objectName();
    const QStringList& buttons = tessarin::projects::FileListSettings::viewButtons();
    if (const qsizetype view = buttons.indexOf(name); view >= 0) {
        showView(static_cast<int>(view) + 1);
        DrawingTabSettings::setView(name);
    } else if (control == CHKVORANSICHT) {
        previewOn_ = CHKVORANSICHT->isChecked();
        DrawingTabSettings::setPreview(previewOn_);
        SHOWVORANSICHT();
    } else if (control == RDBDETAIL) {
        noteMode_ = 1;
        DrawingTabSettings::setNoteMode(1);
        // Past the last record: the note field shows nothing until a date
        // is clicked.
        drawings_->GoBottom();
        drawings_->Skip();
    } else if (control == RDBGESAMT) {
        noteMode_ = 2;
        DrawingTabSettings::setNoteMode(2);
        goToOverview();
    }
}

void TAB_ZEICHN::EDITFOCUSCHANGE() {
    // A refused note the user was told of and left as it was is told again
    // by the next save, not by leaving the field.
    if (Binding() == nullptr || !Binding()->showsToldRefusal()) {
        SaveNote();
    }
}

void TAB_ZEICHN::watchFolder() {
    // Only the listed folder is watched; setPFAD re-targets the watch.
    tessarin::projects::watchFolderOnly(watcher_, listFolder());
}

void TAB_ZEICHN::folderChanged() {
    // A hidden page ignores changes, since showing it refreshes anyway.
    if (isVisible()) {
        refreshSoon_.start();
    }
}

void TAB_ZEICHN::showEvent(QShowEvent* event) {
    tessarin::fennick::MyDataWindow::showEvent(event);
    // SHOW sets typ_ before REFRESH lists the files by it.
    SHOW();
    REFRESH();
}

bool TAB_ZEICHN::event(QEvent* event) {
    // Reactivation refreshes, catching changes made while another window was in front.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        REFRESH();
    }
    return tessarin::fennick::MyDataWindow::event(event);
}

void TAB_ZEICHN::DESTROY() {
    // The timer is stopped so no refresh runs during teardown, and the preview lets go of its
    // drawing before the control is replaced by a default one.
    refreshSoon_.stop();
    if (OCXPREVIEW != nullptr) {
        preview_.DWGNAME(QString());
    }
    preview_ = DWGCTRL();
    tessarin::fennick::MyDataWindow::DESTROY();
}

} // namespace tessarin::drawings
