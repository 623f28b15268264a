#pragma once
// The project window's DDE client of the release-14 CAD program: a platform
// DDE client that remembers whether any conversation failed, and shows
// nothing when one does.
#include "ipc/dde_client.h"
#include "services/tessarin_app_services_export.h"

#include <QObject>

namespace tessarin::cadlink {

class TESSARIN_APP_SERVICES_EXPORT VKRX_DDECLIENT : public tessarin::ipc::DdeClient {
public:
    // The owner is not used; the service is where connect() goes.
    VKRX_DDECLIENT(QObject* owner, QString service);

    // Opens a conversation with the service on the topic.
    bool connect(const QString& topic);
    // TRUE while no conversation has failed.
    bool ISVALID() const { return !error_; }

protected:
    void clientError(Status status) override;

private:
    QString service_;
    bool error_ = false;
};

} // namespace tessarin::cadlink
