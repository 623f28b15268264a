/*
 * Walks a layer-group table (dbLG, ordered by NAME) and its layer table (dbLGI, ordered by NR) in
 * step. findGroup seeks a group by its upper-cased name and puts the layer table on that group's
 * first layer. nextLayer moves on only while the layer's LG_NR matches the current group's number.
 * OPEN makes both tables and CLOSE drops both. Until both exist, commands other than OPEN and
 * CLOSE are ignored, and requests warn and answer empty.
 */
#include "dde/layergruppen_topic.h"

#include "catalogue/db_lg.h"
#include "catalogue/db_lgi.h"
#include "gui/message_service.h"
#include "tables/exact_seek.h"
#include "tables/text_rules.h"

using tessarin::harrowin::MyServer;

namespace tessarin::dde {

LayergruppenTopic::LayergruppenTopic() = default;

LayergruppenTopic::~LayergruppenTopic() {
    close();
}

QString LayergruppenTopic::request(const QString& item) {
    if (!isOpen()) {
        gui::MessageService::instance().warning(QStringLiteral("Layergruppen"),
                                                QStringLiteral("Datenbank wurde noch nicht geöffnent!"));
        return {};
    }
    if (item == QLatin1String("NAME"))
        return groups_->Eof() ? QString() : groups_->FieldGetTrim("NAME").toString();
    return layers_->Eof() ? QString() : layers_->FieldGetTrim("LAYER").toString();
}

bool LayergruppenTopic::execute(const DdeCommand& command) {
    const QString& word = command.word;
    if (word == QLatin1String("OPEN")) {
        open();
    } else if (word == QLatin1String("CLOSE")) {
        close();
    } else if (!isOpen()) {
        return true;
    } else if (word == QLatin1String("INIT_GRUPPE")) {
        findGroup(command.argument);
    } else if (word == QLatin1String("SKIP_GRUPPE")) {
        nextGroup();
    } else if (word == QLatin1String("SKIP_LAYER")) {
        nextLayer();
    }
    return true;
}

void LayergruppenTopic::open() {
    // A repeated OPEN first closes the tables opened before.
    close();
    groups_ = std::make_unique<catalogue::dbLG>();
    groups_->SetOrder(QStringLiteral("NAME"));
    layers_ = std::make_unique<catalogue::dbLGI>();
    layers_->SetOrder(QStringLiteral("NR"));
}

void LayergruppenTopic::close() {
    if (layers_)
        layers_->Close();
    if (groups_)
        groups_->Close();
    layers_.reset();
    groups_.reset();
}

void LayergruppenTopic::findGroup(const QString& name) {
    const QString key = tables::upperName(name);
    // The key is upper-cased, and the predicate compares it, trimmed, with the upper-cased NAME of
    // the record found.
    const bool found = tables::seekExactly(*groups_, key, [&key](const MyServer& table) {
        return tables::upperName(table.FieldGetTrim("NAME").toString()) == key.trimmed();
    });
    if (found) {
        toFirstLayerOfGroup();
        return;
    }
    gui::MessageService::instance().warning(QStringLiteral("Layergruppe"),
                                            QStringLiteral("Ich habe die Layergruppe ") + name +
                                                QStringLiteral(" nicht gefunden!"));
}

void LayergruppenTopic::nextGroup() {
    // Once the group table has run out, currentGroup gives -1, so the layer table is sent to its
    // end as well.
    groups_->Skip(1);
    toFirstLayerOfGroup();
}

// When the next layer belongs to another group, the layer table is moved past its last record, so
// Eof ends the group's walk and gives the empty answer the client waits for. Example: layers with
// LG_NR 3, 3, 4 and group 3 current: the second SKIP_LAYER reaches the 4, then GoBottom and
// Skip(1) leave the table at Eof.
void LayergruppenTopic::nextLayer() {
    if (layers_->Eof())
        return;
    layers_->Skip(1);
    if (!layers_->Eof() && layers_->FieldGet("LG_NR").toInt() != currentGroup()) {
        layers_->GoBottom();
        layers_->Skip(1);
    }
}

void LayergruppenTopic::toFirstLayerOfGroup() {
    const int group = currentGroup();
    // The seek key is the group number as numberText formats it with width 4. The predicate
    // accepts only a record of that group that is not at Eof.
    tables::seekExactly(*layers_, tables::numberText(group, 4), [group](const MyServer& table) {
        return !table.Eof() && table.FieldGet("LG_NR").toInt() == group;
    });
}

int LayergruppenTopic::currentGroup() const {
    // No group number matches a group table at its end.
    return groups_->Eof() ? -1 : groups_->FieldGet("LG_NR").toInt();
}

} // namespace tessarin::dde
