#pragma once
// The DDE service "autocad.r14.dde" of release 14, topic "SYSTEM": an
// execute sends its text as a command line to the active drawing (it runs
// afterwards, from the event loop); a request answers "SYSTEM" for the item
// "Topics" and an empty text for any other item.
#include "ipc/dde_server.h"

namespace tessarin::cadhost {

class CadSession;

class R14DdeService : public ipc::DdeServer {
    Q_OBJECT
public:
    explicit R14DdeService(CadSession& session, QObject* parent = nullptr);

    static const QString serviceName;
    static const QString systemTopic;

protected:
    QString request(const QString& topic, const QString& item) override;
    bool poke(const QString& topic, const QString& item, const QString& data) override;
    bool execute(const QString& topic, const QString& command) override;

private:
    CadSession& session_;
};

} // namespace tessarin::cadhost
