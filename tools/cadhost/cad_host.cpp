#include "cad_host.h"

#include "cad_application.h"
#include "cad_session.h"
#include "call_gate.h"
#include "class_registration.h"
#include "drawing_window.h"
#include "ipc/automation_server.h"
#include "journal.h"
#include "profile_store.h"
#include "r14_dde_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTimer>

namespace tessarin::cadhost {

struct CadHost::Parts {
    // Members are initialised in declaration order, not in the order of this list. Each one takes
    // references to fields declared above it, so reordering the fields would hand over
    // unconstructed objects.
    explicit Parts(const HostOptions& options)
        : journal(options.journal), injector(options.failures), gate(journal, injector),
          profiles(win::RegistryStore(), options.release), session(options.release, gate, profiles),
          application(session), server(&application, QStringLiteral("AutoCAD")) {}

    Journal journal;
    FailureInjector injector;
    CallGate gate;
    ProfileStore profiles;
    CadSession session;
    CadApplication application;
    ipc::AutomationServer server;
    std::unique_ptr<R14DdeService> dde;
    std::unique_ptr<DrawingWindow> window;
};

CadHost::CadHost(const HostOptions& options, QObject* parent)
    : QObject(parent), parts_(std::make_unique<Parts>(options)), classId_(options.classId) {
    CadSession& session = parts_->session;
    // Commands that SendCommand posted run here before the next gated call of any object.
    parts_->gate.setBeforeCall([&session] { session.commands().runPending(); });
    if (!options.menuGroups.isEmpty())
        session.setMenuGroups(QStringList{QStringLiteral("ACAD")} + options.menuGroups);
    for (const auto& [word, script] : options.commandScripts)
        session.commands().setScriptFor(word, script);
}

CadHost::~CadHost() = default;

bool CadHost::start(bool interactive, QString& error) {
    CadSession& session = parts_->session;
    parts_->profiles.ensureInstalled();
    // AutoCAD starts with one empty drawing.
    session.addDocument(Drawing());
    // An explicit class id from the options wins. Otherwise the id registered for this release is
    // used.
    const QString clsid = classId_.isEmpty()
                              ? ClassRegistration::registeredClassId(win::RegistryStore(), session.release())
                              : classId_;
    // The class is registered only after the first drawing exists. A second instance fails here,
    // leaves the error text and returns false.
    if (!parts_->server.registerClass(clsid)) {
        error = QStringLiteral("AutoCAD Map (Stand-in) läuft bereits.");
        return false;
    }
    parts_->server.setInteractive(interactive);
    // Started for a client that has gone: a hidden stand-in ends; one that
    // shows its window stays for the user, who may still be drawing.
    connect(&parts_->server, &ipc::AutomationServer::lastClientGone, this, [this] {
        // An interactive server never quits when its last client goes.
        if (parts_->server.isInteractive())
            return;
        if (parts_->session.isVisible())
            parts_->server.setInteractive(true);
        else
            QCoreApplication::quit();
    });
    // Without its session bus nobody can reach the stand-in any more.
    auto* busCheck = new QTimer(this);
    connect(busCheck, &QTimer::timeout, this, [] {
        if (!QDBusConnection::sessionBus().isConnected())
            QCoreApplication::quit();
    });
    // The bus is checked every 2000 ms.
    busCheck->start(2000);
    if (session.release() == Release::R14)
        parts_->dde = std::make_unique<R14DdeService>(session);
    parts_->window = std::make_unique<DrawingWindow>(session);
    // Visibility follows the interactive flag. So a non-interactive start stays hidden, and it
    // quits when its last client leaves.
    session.setVisible(interactive);
    // The injector starts last, after the class is registered and the window exists.
    parts_->injector.start();
    return true;
}

} // namespace tessarin::cadhost
