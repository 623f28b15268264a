/*
 * Builds the tree in two passes: rebuild first reads each record's code and TYPUS name, then adds
 * one item per TreePlace from placeCodes, in the order it gives. Each item is kept by name in
 * items_, and a later item finds its parent through indexOf, so a parent must come before its
 * children to be found.
 */
#include "editor/designation_tree.h"

#include "editor/catalogue_record.h"
#include "editor/tree_placement.h"

#include <QFont>

using tessarin::harrowin::MyServer;

namespace tessarin::editor {

DesignationTree::DesignationTree(QObject* parent)
    : QObject(parent), model_(new fennick::ItemTreeModel(this)) {
    // One unnamed column holds all of an item's roles.
    model_->appendColumn(QString());
}

QModelIndex DesignationTree::addItem(const QString& name, const QString& text, int image, bool record,
                                     const QModelIndex& parent) {
    const QModelIndex index = model_->appendRow(
        {{{Qt::DisplayRole, text}, {NameRole, name}, {ImageRole, image}, {RecordRole, record}}}, parent);
    // A repeated name replaces the earlier entry, so indexOf then finds the later item.
    items_.insert(name, index);
    return index;
}

void DesignationTree::rebuild(MyServer& server, const std::function<void(int)>& progress) {
    model_->clear();
    // The model and the name map are cleared together, so items_ never holds indexes into items
    // that are gone.
    items_.clear();
    const QModelIndex rootItem = addItem(RootName, QStringLiteral("Festsetzungen"), 1, false, QModelIndex());
    QFont bold;
    bold.setBold(true);
    model_->setData(rootItem, bold, Qt::FontRole);

    QStringList codes;
    QHash<QString, QString> names;
    const long total = server.RECCOUNT();
    long counter = 0;
    server.TurboEin();
    for (server.GoTop(); !server.Eof(); server.Skip()) {
        ++counter;
        if (progress) {
            // With 200 records, the 50th reports 50 * 100 / 200 = 25; an empty or unknown count
            // (total 0) reports 100, so there is no division by zero.
            progress(total > 0 ? int(counter * 100 / total) : 100);
        }
        const QString code = server.FieldGetTrim("CODE_NR").toString().trimmed();
        // Records without a code get no item. With a repeated code the later TYPUS wins in names,
        // while codes holds the code twice.
        if (!code.isEmpty()) {
            codes << code;
            names.insert(code, server.FieldGetTrim("TYPUS").toString().trimmed());
        }
    }
    server.GoTop();
    server.TurboAus();

    for (const TreePlace& place : placeCodes(codes)) {
        // A placeholder shows the code with a note that the chapter heading is missing, and is
        // marked as no record.
        const QString text = place.placeholder ? place.code + QStringLiteral(" (Kapitelüberschrift fehlt)")
                                               : place.code + QLatin1Char(' ') + names.value(place.code);
        const QModelIndex parent = place.parent.isEmpty() ? rootItem : indexOf(place.parent);
        addItem(place.code, text, treeImage(place.code), !place.placeholder, parent);
    }
}

QModelIndex DesignationTree::root() const {
    return indexOf(RootName);
}

QModelIndex DesignationTree::indexOf(const QString& name) const {
    return items_.value(name);
}

QString DesignationTree::nameOf(const QModelIndex& index) {
    return index.data(NameRole).toString();
}

} // namespace tessarin::editor
