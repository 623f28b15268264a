#pragma once
// A designation explorer for the DDE service's tests: it keeps what the
// service gives it and tells the service when it is closed, as the editor's
// explorer does, without the editor's windows.
#include "catalogue/db_festsetz.h"
#include "dde/designation_explorer.h"
#include "dde/vkrx_dde_server.h"

#include <QCloseEvent>
#include <QPointer>

namespace tessarin::dde::testing {

class FakeDesignationExplorer : public DesignationExplorer {
public:
    FakeDesignationExplorer(catalogue::dbFestsetz* catalogue, VKRX_DDESERVER* server)
        : DesignationExplorer(nullptr, false), catalogue_(catalogue), server_(server) {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QStringLiteral("Festsetzungen"));
    }

    // Installs it as what the service makes.
    static void install() {
        setDesignationExplorerMaker([](catalogue::dbFestsetz* catalogue, VKRX_DDESERVER* server) {
            return new FakeDesignationExplorer(catalogue, server);
        });
    }

    void INITDATA(catalogue::dbFestsetz* catalogue = nullptr) override {
        if (!catalogue_ || !catalogue_->Used())
            catalogue_ = catalogue;
    }
    void SHOW() override {
        visible_ = true;
        show();
    }
    void AUSBLENDEN() override {
        visible_ = false;
        hide();
    }
    bool VISIBLE() const override { return visible_; }
    catalogue::dbFestsetz* catalogue() const override { return catalogue_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        setWindowTitle(QString());
        if (server_)
            server_->KILLFSPOPUP();
        DesignationExplorer::closeEvent(event);
    }

private:
    QPointer<catalogue::dbFestsetz> catalogue_;
    VKRX_DDESERVER* server_;
    bool visible_ = false;
};

} // namespace tessarin::dde::testing
