#pragma once
// The application's DDE service "VKRX", through which the CAD-side module
// talks to the running program: folders and the active project, the
// designation catalogue of the current profile, law texts, entries of
// "Kardune.INI", message boxes, attribute tables, land-use code assignments
// and layer groups. It owns the designation explorer. One for the whole run,
// kept in the main window's ODDESERVER.
#include "base/catalogue_service.h"
#include "catalogue/db_festsetz.h"
#include "dde/dde_topic_table.h"
#include "dde/tessarin_app_dde_export.h"
#include "ipc/dde_server.h"

#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>

namespace tessarin::catalogue {
class dbLinTyp;
}

namespace tessarin::catalogue {
class dbNutzZuOrd;
}

namespace tessarin::utility {
class LogFile;
}

namespace tessarin::base {
class ShellCadLink;
}

namespace tessarin::dde {

class DdeTopic;
class DesignationExplorer;
class ExplorerSlot;
class FestsetzungTopic;

class TESSARIN_APP_DDE_EXPORT VKRX_DDESERVER : public tessarin::ipc::DdeServer,
                                               public tessarin::base::CatalogueService {
    Q_OBJECT
    Q_PROPERTY(QObject* OWNER READ OWNER)

public:
    static inline const QString AllTopics =
        QStringLiteral("SYSTEM FESTSETZUNG GESETZE KARDUNE_INI MESSAGES SACHDATEN ZUORDNUNG LAYERGRUPPEN");

    // INIT: the catalogue of the current profile, the line types and the
    // assignments are opened, the explorer made (hidden) and "arc2vkrx.log"
    // created empty in the current folder. The topics come with INITTOPICS.
    Q_INVOKABLE VKRX_DDESERVER(const QString& service, QWidget* owner);
    ~VKRX_DDESERVER() override;

    // Registers each topic whose name occurs in `topics`, with its items.
    Q_INVOKABLE void INITTOPICS(const QString& topics = AllTopics);

    QString DATAREQUEST(const QString& topic, const QString& item);
    // Pokes change nothing.
    bool DATAUPDATE(const QString& topic, const QString& item, const QString& data);
    // False when the topic refused the command or could not carry it out.
    bool EXECUTEREQUEST(const QString& topic, const QString& command);

    // The catalogue of the (new) current profile, after it changed.
    Q_INVOKABLE VKRX_DDESERVER* UPDATESERVER();
    // Passes a notification code to the catalogue (10 after the editor saved).
    Q_INVOKABLE bool NOTIFY(int code);
    bool notifyCatalogue(int code) override { return NOTIFY(code); }
    void reopenCatalogue() override { UPDATESERVER(); }
    // The explorer ended.
    Q_INVOKABLE VKRX_DDESERVER* KILLFSPOPUP();
    QObject* OWNER() const { return owner_; }
    // Closes the line types, the explorer and the code table, then the service.
    Q_INVOKABLE void DESTROY();

    tessarin::catalogue::dbFestsetz* catalogue() const { return catalogue_; }
    DesignationExplorer* explorer() const;
    // How "QUIT" reaches the CAD program; by default the owner's CAD link.
    void setCadLink(std::function<tessarin::base::ShellCadLink*()> cadLink);

protected:
    QString request(const QString& topic, const QString& item) override;
    bool poke(const QString& topic, const QString& item, const QString& data) override;
    bool execute(const QString& topic, const QString& command) override;

private:
    std::unique_ptr<DdeTopic> makeTopic(const QString& name);
    QString activeProject() const;
    // The project table's record of the main window's open project of that
    // key, 0 for none.
    long openRecord(const QString& key) const;

    QPointer<QWidget> owner_;
    QPointer<tessarin::catalogue::dbFestsetz> catalogue_;
    std::unique_ptr<tessarin::catalogue::dbLinTyp> lineTypes_;
    std::unique_ptr<tessarin::catalogue::dbNutzZuOrd> assignments_;
    std::unique_ptr<ExplorerSlot> explorer_;
    std::unique_ptr<tessarin::utility::LogFile> log_;
    std::function<tessarin::base::ShellCadLink*()> cadLink_;
    DdeTopicTable topics_;
};

} // namespace tessarin::dde
