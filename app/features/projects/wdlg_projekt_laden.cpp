/*
 * Builds the project-loading dialog. The constructor fills the choice model from the project
 * table. If the table is empty, it warns and ends at once. Otherwise it wires presses, double
 * clicks, selection changes and the key and mouse filter to LISTVIEWMOUSEBUTTONDOWN, which records
 * the chosen name and shows its description. While open, the dialog takes the main window's
 * NPROJEKTLADEN slot and remembers the chooser that held it before. EndDialog and the destructor
 * both release the slot; holdsSlot_ makes the second release do nothing.
 */
#include "projects/wdlg_projekt_laden.h"

#include "base/main_window.h"
#include "gui/message_service.h"

#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>

namespace tessarin::projects {

WDLGPROJEKTLADEN::WDLGPROJEKTLADEN(QWidget* owner)
    : tessarin::fennick::MyDialogWindow(owner, QStringLiteral("wdlgProjektLaden_PX"), true),
      projects_(new ProjectChoiceModel(this)) {
    setupUi(this);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(Ui::WDLGPROJEKTLADEN_PX::PB_OK, &QPushButton::clicked, this, [this] { PB_OK(); });
    connect(Ui::WDLGPROJEKTLADEN_PX::PB_ABBRUCH, &QPushButton::clicked, this, [this] { PB_ABBRUCH(); });
    projects_->setProjects(readProjectTable());
    // An empty table ends the dialog inside the constructor. The return skips wiring the list and
    // taking the slot, so holdsSlot_ stays false and the release in EndDialog changes nothing.
    if (projects_->rowCount() == 0) {
        tessarin::gui::MessageService::instance().warning(
            QStringLiteral("Projekt laden"),
            QStringLiteral("Es wurde noch kein Projekt angelegt!\r\nBitte wählen Sie im Menü 'Projekt neu'"),
            QMessageBox::Ok, QMessageBox::NoButton, this);
        PB_ABBRUCH();
        return;
    }
    LV_PROJEKTE->setModel(projects_);
    LV_PROJEKTE->viewport()->installEventFilter(this);
    LV_PROJEKTE->installEventFilter(this);
    connect(LV_PROJEKTE, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& item) { LISTVIEWMOUSEBUTTONDOWN(item); });
    connect(LV_PROJEKTE, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& item) { LISTVIEWMOUSEBUTTONDOUBLECLICK(item); });
    // The arrow keys choose a project as a click does.
    connect(LV_PROJEKTE->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Only the first selected index counts; an emptied selection leaves the previous choice
        // and its text in place.
        const QModelIndexList chosen = LV_PROJEKTE->selectionModel()->selectedIndexes();
        if (!chosen.isEmpty()) {
            LISTVIEWMOUSEBUTTONDOWN(chosen.first());
        }
    });
    // Taken last, after the empty-table exit, so only a dialog that shows its list claims the
    // slot.
    holdChooserSlot();
}

WDLGPROJEKTLADEN::~WDLGPROJEKTLADEN() {
    releaseChooserSlot();
}

tessarin::base::MainWindow* WDLGPROJEKTLADEN::mainWindow() const {
    return tessarin::base::MainWindow::of(parentWidget());
}

void WDLGPROJEKTLADEN::holdChooserSlot() {
    if (tessarin::base::MainWindow* owner = mainWindow()) {
        previousChooser_ = owner->projectChooser();
        // The slot holds the window's address as a number. The previous chooser is kept as a
        // QPointer, so if it closes meanwhile the release writes 0.
        owner->setNPROJEKTLADEN(reinterpret_cast<qulonglong>(this));
        holdsSlot_ = true;
    }
}

void WDLGPROJEKTLADEN::releaseChooserSlot() {
    tessarin::base::MainWindow* owner = mainWindow();
    // Reached from both EndDialog and the destructor; clearing holdsSlot_ first makes the later
    // call return here.
    if (!holdsSlot_ || owner == nullptr) {
        return;
    }
    holdsSlot_ = false;
    // The explorer that was open before the dialog keeps its slot, so that
    // the main window does not open a second one.
    if (owner->NPROJEKTLADEN() == reinterpret_cast<qulonglong>(this)) {
        // Restored only while the slot still names this dialog, so a chooser that claimed it in
        // between keeps it.
        owner->setNPROJEKTLADEN(
            previousChooser_ != nullptr ? reinterpret_cast<qulonglong>(previousChooser_.data()) : 0);
    }
}

int WDLGPROJEKTLADEN::Show(int showState) {
    // ended_ covers any earlier EndDialog: OK or Cancel pressed before Show also makes it answer
    // 0.
    return ended_ ? 0 : tessarin::fennick::MyDialogWindow::Show(showState);
}

void WDLGPROJEKTLADEN::EndDialog(int result) {
    ended_ = true;
    releaseChooserSlot();
    tessarin::fennick::MyDialogWindow::EndDialog(result);
}

QString WDLGPROJEKTLADEN::infoText() const {
    return MLE_INFO->toPlainText();
}

bool WDLGPROJEKTLADEN::eventFilter(QObject* watched, QEvent* event) {
    // Queued so the list handles the key and moves its cursor first. The key is not consumed.
    if (watched == LV_PROJEKTE && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            // At the edge the cursor does not move, and the project that
            // only had the focus would stay unchosen: the key chooses it.
            QMetaObject::invokeMethod(this, &WDLGPROJEKTLADEN::chooseCurrentProject, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    if (watched == LV_PROJEKTE->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (!LV_PROJEKTE->indexAt(press->position().toPoint()).isValid()) {
            // Beside the items: the choice stays as it was.
            LISTVIEWMOUSEBUTTONDOWN(QModelIndex());
            // Swallowing the press keeps the view from clearing its selection or moving its
            // cursor.
            return true;
        }
    }
    return tessarin::fennick::MyDialogWindow::eventFilter(watched, event);
}

void WDLGPROJEKTLADEN::chooseCurrentProject() {
    const QModelIndex current = LV_PROJEKTE->currentIndex();
    // Selecting through the model fires selectionChanged, which runs LISTVIEWMOUSEBUTTONDOWN.
    // Skipping an already selected index avoids a second, identical choice.
    if (current.isValid() && !LV_PROJEKTE->selectionModel()->isSelected(current)) {
        LV_PROJEKTE->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect);
    }
}

void WDLGPROJEKTLADEN::LISTVIEWMOUSEBUTTONDOWN(const QModelIndex& item) {
    if (!item.isValid()) {
        // Only beeps: selectedProject_ and the text keep the previous choice.
        tessarin::gui::MessageService::instance().beep(tessarin::win::BeepSound::Warning);
        return;
    }
    // The display text is the name handed to the main window on OK.
    selectedProject_ = item.data(Qt::DisplayRole).toString();
    MLE_INFO->setPlainText(item.data(ProjectChoiceModel::InfoRole).toString());
}

void WDLGPROJEKTLADEN::LISTVIEWMOUSEBUTTONDOUBLECLICK(const QModelIndex& item) {
    if (item.isValid()) {
        LISTVIEWMOUSEBUTTONDOWN(item);
        PB_OK();
    }
}

void WDLGPROJEKTLADEN::PB_OK() {
    // With nothing chosen, OK still ends the dialog as Accepted but opens nothing.
    if (!selectedProject_.isEmpty()) {
        if (tessarin::base::MainWindow* owner = mainWindow()) {
            owner->DATEIPROJEKTBEARBEITEN(selectedProject_);
        }
    }
    EndDialog(QDialog::Accepted);
}

void WDLGPROJEKTLADEN::PB_ABBRUCH() {
    EndDialog(QDialog::Rejected);
}

} // namespace tessarin::projects
