/*
 * The VKRX service builds its shared resources once in the constructor: the catalogue, line types,
 * assignments, explorer slot and log. INITTOPICS registers a factory per topic, and makeTopic
 * hands each topic references to those resources. Incoming DDE requests, pokes and executes pass
 * through the protected overrides to the uppercase methods and on to the topic table. UPDATESERVER
 * swaps in a new catalogue and registers FESTSETZUNG again; DESTROY closes the resources and
 * schedules the server's deletion.
 */
#include "dde/vkrx_dde_server.h"

#include "base/main_window.h"
#include "catalogue/db_festsetz.h"
#include "catalogue/db_lin_typ.h"
#include "catalogue/db_nutz_zu_ord.h"
#include "catalogue/get_current_profile.h"
#include "dde/attribute_folder.h"
#include "dde/explorer_slot.h"
#include "dde/festsetzung_topic.h"
#include "dde/gesetze_topic.h"
#include "dde/kardune_ini_topic.h"
#include "dde/layergruppen_topic.h"
#include "dde/messages_topic.h"
#include "dde/sachdaten_topic.h"
#include "dde/system_topic.h"
#include "dde/zuordnung_topic.h"
#include "fennick/program_folder.h"
#include "utility/log_file.h"

namespace tessarin::dde {

namespace {

// Registration follows this order, whatever order the names have in the INITTOPICS argument.
const QStringList topicOrder{QStringLiteral("SYSTEM"),    QStringLiteral("FESTSETZUNG"),
                             QStringLiteral("GESETZE"),   QStringLiteral("KARDUNE_INI"),
                             QStringLiteral("MESSAGES"),  QStringLiteral("SACHDATEN"),
                             QStringLiteral("ZUORDNUNG"), QStringLiteral("LAYERGRUPPEN")};

} // namespace

VKRX_DDESERVER::VKRX_DDESERVER(const QString& service, QWidget* owner)
    : DdeServer(service, owner), owner_(owner) {
    // Without a name the catalogue asks for the current profile itself, after
    // it made the standard profile's table on the first start: asked before,
    // the profile lookup would warn that this very table is missing.
    catalogue_ = new tessarin::catalogue::dbFestsetz(QString(), true, false, this);
    lineTypes_ = std::make_unique<tessarin::catalogue::dbLinTyp>();
    assignments_ = std::make_unique<tessarin::catalogue::dbNutzZuOrd>();
    // The main window is looked up on each call, so this yields null once the owner is gone or is
    // not a MainWindow.
    cadLink_ = [this]() -> tessarin::base::ShellCadLink* {
        auto* shell = tessarin::base::MainWindow::of(owner_.data());
        return shell ? &shell->CadLink() : nullptr;
    };
    // The slot is given the address of catalogue_, not its current value.
    explorer_ = std::make_unique<ExplorerSlot>(&catalogue_, this);
    // The explorer is built here, during construction.
    explorer_->ensure();
    log_ = std::make_unique<tessarin::utility::LogFile>(tessarin::fennick::programFolder() +
                                                        QStringLiteral("arc2vkrx.log"));
}

// Topics are cleared first because they hold references to the explorer slot, the line types, the
// assignments and the log.
VKRX_DDESERVER::~VKRX_DDESERVER() {
    topics_.clear();
    if (explorer_)
        explorer_->destroy();
}

void VKRX_DDESERVER::setCadLink(std::function<tessarin::base::ShellCadLink*()> cadLink) {
    cadLink_ = std::move(cadLink);
}

DesignationExplorer* VKRX_DDESERVER::explorer() const {
    return explorer_->current();
}

void VKRX_DDESERVER::INITTOPICS(const QString& topics) {
    for (const QString& name : topicOrder) {
        // contains() is a substring test, so the name only has to occur somewhere in the argument.
        if (!topics.contains(name))
            continue;
        // The captured reference points into topicOrder, a namespace-level list that lives for the
        // whole program.
        topics_.registerTopic(name, [this, &name] { return makeTopic(name); });
        addTopic(name);
    }
}

// Any name not matched above falls through to LayergruppenTopic; INITTOPICS only passes names from
// topicOrder.
std::unique_ptr<DdeTopic> VKRX_DDESERVER::makeTopic(const QString& name) {
    if (name == QLatin1String("SYSTEM"))
        return std::make_unique<SystemTopic>(owner_, [this] { return cadLink_ ? cadLink_() : nullptr; });
    if (name == QLatin1String("FESTSETZUNG"))
        return std::make_unique<FestsetzungTopic>(catalogue_, *lineTypes_, *explorer_);
    if (name == QLatin1String("GESETZE"))
        return std::make_unique<GesetzeTopic>();
    if (name == QLatin1String("KARDUNE_INI"))
        return std::make_unique<KarduneIniTopic>(*log_);
    if (name == QLatin1String("MESSAGES"))
        return std::make_unique<MessagesTopic>(owner_);
    if (name == QLatin1String("SACHDATEN"))
        return std::make_unique<SachdatenTopic>(
            [this] {
                // The attribute folder is worked out on each call from the currently active
                // project.
                return attributeFolder(activeProject(),
                                       [this](const QString& key) { return openRecord(key); });
            },
            *log_);
    if (name == QLatin1String("ZUORDNUNG"))
        return std::make_unique<ZuordnungTopic>(*assignments_, *log_);
    return std::make_unique<LayergruppenTopic>();
}

QString VKRX_DDESERVER::activeProject() const {
    const tessarin::base::MainWindow* shell = tessarin::base::MainWindow::of(owner_.data());
    return shell != nullptr ? shell->AKTIVESPROJEKT() : QString();
}

long VKRX_DDESERVER::openRecord(const QString& key) const {
    const tessarin::base::MainWindow* shell = tessarin::base::MainWindow::of(owner_.data());
    return shell != nullptr ? shell->openProjectRecord(key) : 0;
}

QString VKRX_DDESERVER::DATAREQUEST(const QString& topicName, const QString& item) {
    return ddeAnswer(topics_.request(topicName, item));
}

// Pokes are ignored and always report failure.
bool VKRX_DDESERVER::DATAUPDATE(const QString&, const QString&, const QString&) {
    return false;
}

bool VKRX_DDESERVER::EXECUTEREQUEST(const QString& topicName, const QString& command) {
    return topics_.execute(topicName, command);
}

// The DdeServer overrides only forward to the uppercase methods.
QString VKRX_DDESERVER::request(const QString& topicName, const QString& item) {
    return DATAREQUEST(topicName, item);
}

bool VKRX_DDESERVER::poke(const QString& topicName, const QString& item, const QString& data) {
    return DATAUPDATE(topicName, item, data);
}

bool VKRX_DDESERVER::execute(const QString& topicName, const QString& command) {
    return EXECUTEREQUEST(topicName, command);
}

// The old catalogue is closed and deleted before the new one for the current profile is made.
// Registering FESTSETZUNG again lets its factory build the topic from the new catalogue.
VKRX_DDESERVER* VKRX_DDESERVER::UPDATESERVER() {
    if (catalogue_) {
        catalogue_->Close();
        delete catalogue_.data();
    }
    catalogue_ =
        new tessarin::catalogue::dbFestsetz(tessarin::catalogue::GetCurrentProfile(), true, false, this);
    // An explorer that already exists is pointed at the new catalogue.
    if (DesignationExplorer* explorer = explorer_->current())
        explorer->INITDATA(catalogue_);
    INITTOPICS(QStringLiteral("FESTSETZUNG"));
    return this;
}

// Without a catalogue, the notification is dropped and false is returned.
bool VKRX_DDESERVER::NOTIFY(int code) {
    return catalogue_ && catalogue_->Notify(code);
}

VKRX_DDESERVER* VKRX_DDESERVER::KILLFSPOPUP() {
    explorer_->forget();
    return this;
}

void VKRX_DDESERVER::DESTROY() {
    lineTypes_->Close();
    explorer_->destroy();
    // The code table is only closed if a FESTSETZUNG topic exists in the table.
    if (auto* festsetzung = dynamic_cast<FestsetzungTopic*>(topics_.find(QStringLiteral("FESTSETZUNG"))))
        festsetzung->closeCodeTable();
    // The object is deleted later, from the event loop, not inside this call.
    deleteLater();
}

} // namespace tessarin::dde
