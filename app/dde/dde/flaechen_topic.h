#pragma once
// The topic FLAECHEN of a project's DDE service: the CAD-side module creates
// or opens a balance table of the project ("INIT", "OPEN"), writes one record
// per drawing object ("WRITE"), walks it ("GOTOP", "SKIP", "NEXT_CODE") and
// reads the current record (CODE_NR, BEZEICHNUNG, FLAECHE, OBJEKT_ID, SATZ).
// The tables live in the project's attribute-data folder.
#include "balance_tables/balance_table_file.h"
#include "dde/dde_topic.h"

#include <memory>
#include <optional>

namespace tessarin::balance_tables {
class FLSERVER;
}

namespace tessarin::dde {

class ProjectDdeOwner;

class FlaechenTopic : public DdeTopic {
public:
    explicit FlaechenTopic(const ProjectDdeOwner& owner);
    ~FlaechenTopic() override;

    QString name() const override { return QStringLiteral("FLAECHEN"); }
    QStringList items() const override;
    QString request(const QString& item) override;
    bool execute(const DdeCommand& command) override;

    // The balance table in use, or nullptr.
    balance_tables::FLSERVER* balanceTable() const { return table_.get(); }
    // "FL_PLAN1" after "INIT" or "OPEN"; "" before.
    QString currentFile() const;

private:
    // Every method that shows a box returns right after it: the service may
    // have ended while the box was open. Each answers whether it made,
    // opened or wrote what the command asked for.
    bool init(const QStringList& parts);
    bool open(const QStringList& parts);
    bool write(const QStringList& parts);
    void moveOrOpen(bool skip);
    void nextCode();
    void close();
    bool openTable(const balance_tables::BalanceTableFile& file);
    QString folder() const;
    QString sizeText() const;

    const ProjectDdeOwner& owner_;
    std::unique_ptr<balance_tables::FLSERVER> table_;
    std::optional<balance_tables::BalanceTableFile> current_;
};

} // namespace tessarin::dde
