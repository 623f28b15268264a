/*
 * Runs the DDE service of one project. The constructor registers the service name and then the
 * topics, each with makeTopic as its factory in topics_. Requests, pokes and executes from the
 * base class pass through the upper-case methods: requests go to topics_ and are trimmed, executes
 * go to topics_, and pokes are refused.
 */
#include "dde/projekt_dde_server.h"

#include "base/app_log.h"
#include "dde/flaechen_topic.h"
#include "dde/project_dde_owner.h"
#include "dde/project_service_name.h"
#include "dde/project_system_topic.h"
#include "dde/silent_topic.h"

namespace tessarin::dde {

namespace {

// Topics are registered in this order, whatever the order of the names in the string passed to
// INITTOPICS.
const QStringList topicOrder{QStringLiteral("SYSTEM"), QStringLiteral("FLAECHEN"), QStringLiteral("LINK")};

} // namespace

PROJEKTDDESERVER::PROJEKTDDESERVER(const QString& projectName, ProjectDdeOwner& owner, QObject* parent)
    : DdeServer(projectServiceName(projectName), parent), owner_(owner),
      projectName_(owner.projectField(QStringLiteral("NAME"))) {
    // A service whose name the bus refused is kept and still gets its topics; only a warning is
    // logged.
    if (!isRegistered())
        qCWarning(tessarin::base::balanceLog)
            << "the project's DDE service" << service() << "could not be registered";
    INITTOPICS();
}

PROJEKTDDESERVER::~PROJEKTDDESERVER() = default;

void PROJEKTDDESERVER::INITTOPICS(const QString& topics) {
    for (const QString& name : topicOrder) {
        // contains matches substrings, so "SYSTEM FLAECHEN" registers the first two topics and
        // leaves out LINK.
        if (!topics.contains(name))
            continue;
        topics_.registerTopic(name, [this, &name] { return makeTopic(name); });
        addTopic(name);
    }
}

std::unique_ptr<DdeTopic> PROJEKTDDESERVER::makeTopic(const QString& name) {
    if (name == QLatin1String("SYSTEM"))
        return std::make_unique<ProjectSystemTopic>(owner_);
    if (name == QLatin1String("FLAECHEN"))
        return std::make_unique<FlaechenTopic>(owner_);
    // Every name other than SYSTEM and FLAECHEN gets the LINK placeholder, whose only item is
    // "System".
    return std::make_unique<SilentTopic>(QStringLiteral("LINK"), QStringList{QStringLiteral("System")});
}

QString PROJEKTDDESERVER::DATAREQUEST(const QString& topic, const QString& item) {
    return topics_.request(topic, item).trimmed();
}

bool PROJEKTDDESERVER::DATAUPDATE(const QString&, const QString&, const QString&) {
    return false;
}

bool PROJEKTDDESERVER::EXECUTEREQUEST(const QString& topic, const QString& command) {
    return topics_.execute(topic, command);
}

void PROJEKTDDESERVER::DESTROY() {
    // The name is free at once for the next project of this key.
    withdraw();
    // deleteLater leaves the object alive until control returns to the event loop, so the caller
    // still on the stack is not cut off.
    deleteLater();
}

tessarin::balance_tables::FLSERVER* PROJEKTDDESERVER::balanceTable() const {
    // The cast gives null when no FLAECHEN topic is registered, and then the answer is nullptr.
    auto* flaechen = dynamic_cast<FlaechenTopic*>(topics_.find(QStringLiteral("FLAECHEN")));
    return flaechen ? flaechen->balanceTable() : nullptr;
}

QString PROJEKTDDESERVER::request(const QString& topic, const QString& item) {
    return DATAREQUEST(topic, item);
}

bool PROJEKTDDESERVER::poke(const QString& topic, const QString& item, const QString& data) {
    return DATAUPDATE(topic, item, data);
}

bool PROJEKTDDESERVER::execute(const QString& topic, const QString& command) {
    return EXECUTEREQUEST(topic, command);
}

} // namespace tessarin::dde
