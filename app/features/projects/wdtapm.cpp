#include "projects/wdtapm.h"

#include "base/common_helpers.h"
#include "base/init_globals.h"
#include "base/main_window.h"
#include "base/project_key.h"
#include "base/project_lookup.h"
#include "cadlink/cad_calls.h"
#include "cadlink/cad_link_state.h"
#include "cadlink/cad_start.h"
#include "cadlink/vkrx_ddeclient.h"
#include "dde/projekt_dde_server.h"
#include "fennick/save_question.h"
#include "gui/message_service.h"
#include "gui/window_placement.h"
#include "projects/drawings/tab_zeichn.h"
#include "projects/pm_tab.h"
#include "projects/project_icons.h"
#include "projects/project_pages.h"
#include "projects/tab_info.h"
#include "tables/pm_db.h"
#include "win/upper_name.h"

#include <QCloseEvent>
#include <QMdiSubWindow>

using tessarin::cadlink::ACADSETPROPERTY;
using tessarin::cadlink::CadProperty;
using tessarin::cadlink::CHKOLEOPEN;
using tessarin::cadlink::VKRX_DDECLIENT;
using tessarin::drawings::TAB_ZEICHN;
using tessarin::gui::MessageService;

namespace tessarin::projects {

namespace {

// Pages that open a file handed to them: a start file and the open command.
bool takesStartFile(const QWidget* page) {
    const QMetaObject* meta = page->metaObject();
    return meta->indexOfProperty("STARTDATEI") >= 0 && meta->indexOfMethod("PB_BEARBEITEN()") >= 0;
}

} // namespace

WDTAPM::WDTAPM(tessarin::base::MainWindow* owner)
    : tessarin::fennick::MyDataWindow(nullptr, QStringLiteral("WDTAPM_PX")),
      owner_(owner != nullptr ? owner->widget() : nullptr),
      projects_(std::make_unique<tessarin::tables::PM_DB>()) {
    setupUi(this);
    setObjectName(QStringLiteral("WDTAPM"));
    setWindowTitle(QStringLiteral("Projektmanager"));
    setWindowIcon(projectIcon(QStringLiteral("ICOPROJEKTLADEN_PX")));
    Use(projects_.get());
    infoPage_ = new TAB_INFO(this);
    // A renamed project is found under its new name in its window, by the
    // CAD side, in the explorer and in the recent projects.
    connect(infoPage_, &TAB_INFO::systemFieldsSaved, this, [this] {
        followRename();
        if (tessarin::base::MainWindow* owner = mainWindow()) {
            owner->setPROJEKTCHANGED(true);
        }
    });
    TAB_PROJEKTE->APPENDTAB(infoPageName, infoPageCaption, infoPage_);
    TAB_PROJEKTE->setCurrentWidget(infoPage_);
}

WDTAPM::~WDTAPM() {
    // The project table writes what is pending when it closes: edits the
    // user did not save (dropped at the question, or a run ended without
    // asking) go first.
    infoPage_->DropChanges();
    // The service, the pages and the window let go of the project table
    // before it closes.
    delete ddeServer_;
    infoPage_->Unlink();
    Unlink();
}

bool WDTAPM::INIT(const QString& projectName, const QString& pageName, const QString& fileName) {
    projectName_ = projectName;
    tessarin::base::LOGGING(QStringLiteral("Öffnen von ") + projectName);
    if (tessarin::cadlink::isRelease14()) {
        r14Client_ = std::make_unique<VKRX_DDECLIENT>(this, QStringLiteral("autocad.r14.dde"));
    }
    drawingStarting_ = false;
    setWindowIcon(projectIcon(QStringLiteral("ICOPROJEKTOPEN")));
    // A window on the table's end-of-file record would list the wrong
    // folders and serve a project that does not exist: stop here instead.
    if (!tessarin::base::seekProject(*projects_, projectName)) {
        MessageService::instance().warning(QStringLiteral("Projekt laden"),
                                           projectName + QStringLiteral(" nicht gefunden!"), QMessageBox::Ok,
                                           QMessageBox::NoButton, owner_);
        return false;
    }
    TAB_PROJEKTE->SetImageList(projectImageList());
    TAB_PROJEKTE->ADDTIPTEXT(infoPageName, infoPageTip);
    buildPages();
    selectPage(pageName, fileName);
    registeredName_ = projects_->FieldGetTrim("NAME").toString();
    setWindowTitle(registeredName_);
    status(projectName + QStringLiteral(": DDE-Informationen erstellt!"));
    createDdeServer();
    makeActive();
    if (tessarin::base::MainWindow* owner = mainWindow()) {
        owner->REGISTERPROJECT(this);
    }
    opened_ = true;
    tessarin::base::LOGGING(projectName + QStringLiteral(" erfolgreich geöffnet"));
    return true;
}

void WDTAPM::buildPages() {
    using tessarin::projects::imageListIndex;
    const QList<QIcon> images = projectImageList();
    for (const ProjectPage& spec : projectPages()) {
        // Mask, folder, images, then the first list, as both kinds of page take them.
        const auto build = [&](auto* page) {
            page->setTYP(spec.firstMask);
            page->setPFAD(projectField(spec.folderField));
            page->setIMAGELIST(images);
            page->setICONINDEX(imageListIndex(spec.itemImage));
            page->CREATELISTVIEWCOLUMNS();
            page->CREATELISTVIEWITEMS();
            return page;
        };
        QWidget* page = nullptr;
        if (spec.kind == ProjectPage::Kind::FileList) {
            PM_TAB* files = build(new PM_TAB(this));
            files->setNAME(spec.settingsName);
            page = files;
        } else {
            page = build(new TAB_ZEICHN(this));
        }
        TAB_PROJEKTE->APPENDTAB(spec.pageName, spec.caption, page, imageListIndex(spec.tabImage));
        TAB_PROJEKTE->ADDTIPTEXT(spec.pageName, spec.tip);
    }
}

QWidget* WDTAPM::Page(const QString& pageName) const {
    const QStringList& names = TAB_PROJEKTE->ANAMESYM();
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(pageName.trimmed(), Qt::CaseInsensitive) == 0) {
            return TAB_PROJEKTE->ATABS().value(i);
        }
    }
    return nullptr;
}

void WDTAPM::selectPage(const QString& pageName, const QString& fileName) {
    if (pageName.isEmpty()) {
        return;
    }
    if (QWidget* page = Page(pageName)) {
        TAB_PROJEKTE->setCurrentWidget(page);
    }
    QWidget* current = TAB_PROJEKTE->currentWidget();
    if (!fileName.isEmpty() && current != nullptr && takesStartFile(current)) {
        current->setProperty("STARTDATEI", fileName);
        QMetaObject::invokeMethod(current, "PB_BEARBEITEN", Qt::DirectConnection);
    }
}

void WDTAPM::createDdeServer() {
    // A child of the window, so that it never outlives the record it serves.
    ddeServer_ = new dde::PROJEKTDDESERVER(projectName_, *this, this);
}

void WDTAPM::followRename() {
    const QString stored = projectField(QStringLiteral("NAME"));
    if (!opened_ || stored.isEmpty() || stored == registeredName_) {
        return;
    }
    // The old name is free in the project table now, and a new project may
    // take it: nothing may know this project by it any longer, least of all
    // the CAD side, which would reach this project's folders under the key
    // of the new one.
    const QString previous = registeredName_;
    registeredName_ = stored;
    setWindowTitle(stored);
    if (tessarin::base::projectKey(stored) != tessarin::base::projectKey(previous)) {
        if (ddeServer_ != nullptr) {
            ddeServer_->DESTROY();
        }
        projectName_ = tessarin::win::upperName(stored);
        createDdeServer();
    }
    if (tessarin::base::MainWindow* owner = mainWindow()) {
        owner->projectWindowRenamed(this, previous);
    }
}

QString WDTAPM::projectField(const QString& name) const {
    return projects_->FieldPos(name) > 0 ? projects_->FieldGetTrim(name).toString() : QString();
}

tessarin::base::MainWindow* WDTAPM::mainWindow() const {
    return tessarin::base::MainWindow::of(owner_.data());
}

void WDTAPM::status(const QString& text) const {
    if (tessarin::base::MainWindow* owner = mainWindow()) {
        owner->showStatusText(text);
    }
}

void WDTAPM::makeActive() {
    tessarin::base::MainWindow* owner = mainWindow();
    if (owner == nullptr) {
        return;
    }
    // The name the main window lists the window under, which follows a
    // rename on the information page.
    owner->setAKTIVESPROJEKT(registeredName_);
    owner->setACTIVEDOCUMENTNAME(registeredName_);
    status(QStringLiteral("Ich setze die Werte für: ") + owner->ACTIVEDOCUMENTNAME());
}

bool WDTAPM::event(QEvent* event) {
    if (event->type() == QEvent::ParentChange) {
        followFrameActivation();
    } else if (event->type() == QEvent::WindowActivate && isWindow() && opened_) {
        makeActive();
    }
    return tessarin::fennick::MyDataWindow::event(event);
}

void WDTAPM::followFrameActivation() {
    QMdiSubWindow* frame = tessarin::gui::mdiFrameOf(this);
    if (frame == nullptr) {
        return;
    }
    // Only the change to active counts: a click into the window that is
    // active already changes nothing.
    connect(frame, &QMdiSubWindow::windowStateChanged, this,
            [this](Qt::WindowStates before, Qt::WindowStates now) {
                if (opened_ && now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive)) {
                    makeActive();
                }
            });
}

bool WDTAPM::QUERYCLOSE() {
    drawingStarting_ = false;
    auto* drawings = qobject_cast<TAB_ZEICHN*>(Page(QStringLiteral("ZEICHNUNGEN")));
    if (infoPage_->SaveRefused()) {
        if (MessageService::instance().question(
                QStringLiteral("Projektänderungen"),
                QStringLiteral("Die Änderungen am Projekt %1 konnten nicht gespeichert werden!\r\n"
                               "Wollen Sie das Projekt trotzdem schliessen?")
                    .arg(windowTitle()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No, this) != QMessageBox::Yes) {
            return false;
        }
    } else if (infoPage_->HasUnsavedChanges() || (drawings != nullptr && drawings->HasUnsavedNote())) {
        // One question for everything typed on the pages.
        switch (tessarin::fennick::askToSaveChanges(QStringLiteral("Projektänderungen"), this)) {
        case tessarin::fennick::SaveAnswer::Save:
            if (!infoPage_->SaveChanges() || (drawings != nullptr && !drawings->SaveNote())) {
                return false;
            }
            break;
        case tessarin::fennick::SaveAnswer::Drop:
            if (drawings != nullptr) {
                drawings->DropNote();
            }
            break;
        case tessarin::fennick::SaveAnswer::Keep:
            return false;
        }
    }
    return true;
}

void WDTAPM::closeEvent(QCloseEvent* event) {
    if (!agreesToClose()) {
        event->ignore();
        return;
    }
    CLOSE();
    tessarin::fennick::MyDataWindow::closeEvent(event);
    // Closing the page closes its frame in the main window as well.
    if (QMdiSubWindow* frame = tessarin::gui::mdiFrameOf(this)) {
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->close();
    }
}

void WDTAPM::CLOSE() {
    if (!opened_) {
        return;
    }
    tessarin::base::MainWindow* owner = mainWindow();
    const int left = owner != nullptr ? owner->REMOVEPROJEKT(registeredName_) : 0;
    if (left == 0 && CHKOLEOPEN()) {
        // Hiding is a courtesy: the window closes whatever the CAD program answers.
        ACADSETPROPERTY(CadProperty::VISIBLE, false);
        tessarin::base::programState().cadWindow = 0;
    }
    if (left == 0 && owner != nullptr) {
        owner->setMenuCommandEnabled(QStringLiteral("AUTOCADANZEIGEN"), false);
    }
    tessarin::base::LOGGING(windowTitle() + QStringLiteral(" geschlossen!"));
}

void WDTAPM::DESTROY() {
    if (opened_) {
        opened_ = false;
        if (ddeServer_ != nullptr) {
            ddeServer_->DESTROY();
            ddeServer_ = nullptr;
        }
        if (tessarin::base::MainWindow* owner = mainWindow()) {
            owner->UNREGISTERPROJECT(this);
            owner->setACTIVEDOCUMENTNAME(QString());
        }
    }
    tessarin::fennick::MyDataWindow::DESTROY();
}

} // namespace tessarin::projects
