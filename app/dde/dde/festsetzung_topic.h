#pragma once
// The topic FESTSETZUNG: the designation catalogue of the current object
// profile for the CAD-side module. Commands position the catalogue (by
// moving or by a designation code) and the code conversion table, and show
// or hide the designation explorer; requests answer fields of the current
// designation, its line type, the explorer's visibility and converted codes.
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

#include <QPointer>
#include <memory>

#include "catalogue/db_festsetz.h"
namespace tessarin::catalogue {
class dbLinTyp;
}

namespace tessarin::tables {
class DBCODEUPDATE;
}

namespace tessarin::dde {

class ExplorerSlot;

class TESSARIN_APP_DDE_EXPORT FestsetzungTopic : public DdeTopic {
public:
    // Uses the catalogue and the explorer it is given (the server's), and
    // keeps the line types and the code table.
    FestsetzungTopic(QPointer<catalogue::dbFestsetz>& catalogue, catalogue::dbLinTyp& lineTypes,
                     ExplorerSlot& explorer);
    ~FestsetzungTopic() override;

    QString name() const override { return QStringLiteral("FESTSETZUNG"); }
    // The catalogue's field names, then the three items of the topic's own.
    QStringList items() const override;
    QString request(const QString& item) override;
    bool execute(const DdeCommand& command) override;

    // Closes the code table, which is opened on first use.
    void closeCodeTable();

private:
    QString fieldAnswer(const QString& field) const;
    QString lineTypeAnswer(const QString& field) const;
    QString codeAnswer(const QString& field) const;
    void searchCode(const QString& order, const QString& code);
    void searchDesignation(const QString& code);

    QPointer<catalogue::dbFestsetz>& catalogue_;
    catalogue::dbLinTyp& lineTypes_;
    ExplorerSlot& explorer_;
    std::unique_ptr<tables::DBCODEUPDATE> codes_;
};

} // namespace tessarin::dde
