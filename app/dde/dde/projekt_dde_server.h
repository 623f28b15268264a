#pragma once
// The DDE service of one open project, named after the project (umlauts and
// sharp s spelled out, blanks as "_"): the CAD-side module reads the
// project's folders (topic SYSTEM) and writes and reads its balance tables
// (topic FLAECHEN); LINK is a placeholder. Answers have the blanks at both
// ends removed. The project window creates one when it opens and destroys
// it with itself; it stays the owner for the server's whole life.
#include "dde/dde_topic_table.h"
#include "dde/tessarin_app_dde_export.h"
#include "ipc/dde_server.h"

namespace tessarin::balance_tables {
class FLSERVER;
}

namespace tessarin::dde {

class FlaechenTopic;
class ProjectDdeOwner;

class TESSARIN_APP_DDE_EXPORT PROJEKTDDESERVER : public tessarin::ipc::DdeServer {
    Q_OBJECT
    Q_PROPERTY(QString PMDDENAME READ PMDDENAME)

public:
    static inline const QString AllTopics = QStringLiteral("SYSTEM FLAECHEN LINK");

    // INIT: the service under the project's name as passed; the project name
    // is read from the owner's record now. Registers every topic
    // (INITTOPICS). isRegistered() tells whether the bus took the name.
    PROJEKTDDESERVER(const QString& projectName, ProjectDdeOwner& owner, QObject* parent = nullptr);
    ~PROJEKTDDESERVER() override;

    // Registers each topic whose name occurs in `topics`, with its items.
    void INITTOPICS(const QString& topics = AllTopics);
    QString DATAREQUEST(const QString& topic, const QString& item);
    // Pokes change nothing.
    bool DATAUPDATE(const QString& topic, const QString& item, const QString& data);
    // False when the topic refused the command or could not carry it out.
    bool EXECUTEREQUEST(const QString& topic, const QString& command);
    // Ends the service: its name at once, the server later, from the event
    // loop; an open balance table is closed with it.
    Q_INVOKABLE void DESTROY();

    // The NAME of the owner's project record at creation.
    QString PMDDENAME() const { return projectName_; }
    // The balance table of the topic FLAECHEN, or nullptr.
    tessarin::balance_tables::FLSERVER* balanceTable() const;

protected:
    QString request(const QString& topic, const QString& item) override;
    bool poke(const QString& topic, const QString& item, const QString& data) override;
    bool execute(const QString& topic, const QString& command) override;

private:
    std::unique_ptr<DdeTopic> makeTopic(const QString& name);

    ProjectDdeOwner& owner_;
    QString projectName_;
    DdeTopicTable topics_;
};

} // namespace tessarin::dde
