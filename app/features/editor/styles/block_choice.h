#pragma once
// The block choice of the style pages: the user picks a block drawing from
// the editor's support-path folders, and the chosen name goes into a page's
// edit and into its field of the current record.
#include "harrowin/db_general_db_server.h"

#include <QLineEdit>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace tessarin::editor {

// Runs the block chooser modally over `folders` with `owner` as its owner;
// the chosen block name, "" when the user cancelled or chose nothing.
QString chooseBlock(QWidget* owner, const QStringList& folders);

// Takes a chosen name: unless it is empty after trimming, `edit` shows it as
// chosen and `field` of the server's current record gets it. False, with
// nothing changed, for an empty choice or when there is no current record.
bool takeBlock(const QString& choice, QLineEdit* edit, harrowin::dbGeneralDBServer* server,
               const QString& field);

} // namespace tessarin::editor
