#pragma once
// One topic of the application's DDE service: the items it lists, its
// answers to requests and what its command words do. The server hands it
// names already upper-cased and execute strings already split.
#include "dde/dde_command.h"

#include <QString>
#include <QStringList>

namespace tessarin::dde {

class DdeTopic {
public:
    virtual ~DdeTopic() = default;

    virtual QString name() const = 0;
    virtual QStringList items() const = 0;
    // `item` is one of items(); the answer before leading blanks are removed.
    virtual QString request(const QString& item) = 0;
    // False when the topic refused the command or could not carry it out;
    // the client then sees its execute refused.
    virtual bool execute(const DdeCommand& command) = 0;
};

} // namespace tessarin::dde
