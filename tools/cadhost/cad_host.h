#pragma once
// The running stand-in: it puts the pieces together (journal, failure
// injector, profiles, session, application object, automation server, the
// release-14 DDE service, the window) and serves until Quit, until the
// window is closed, or, when an automation client started it, until its
// last client has left the bus.
#include "host_options.h"

#include <QObject>
#include <memory>

namespace tessarin::cadhost {

class CadHost : public QObject {
    Q_OBJECT
public:
    explicit CadHost(const HostOptions& options, QObject* parent = nullptr);
    ~CadHost() override;

    // False, with the reason, when the class cannot be served (it runs already).
    bool start(bool interactive, QString& error);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
    QString classId_;
};

} // namespace tessarin::cadhost
