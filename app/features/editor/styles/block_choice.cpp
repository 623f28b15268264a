#include "editor/styles/block_choice.h"

#include "editor/styles/wdlg_dwg_choice.h"
#include "fennick/field_write.h"

#include <QPointer>
#include <memory>

using tessarin::harrowin::dbGeneralDBServer;

namespace tessarin::editor {

QString chooseBlock(QWidget* owner, const QStringList& folders) {
    // The chooser is gone after the choice, also when its owner went away
    // while it was shown.
    QPointer<WDLGDWGCHOICE> chooser = new WDLGDWGCHOICE(owner, folders);
    chooser->Show();
    if (chooser.isNull()) {
        return {};
    }
    const QString choice = chooser->DWG();
    delete chooser.data();
    return choice;
}

bool takeBlock(const QString& choice, QLineEdit* edit, dbGeneralDBServer* server, const QString& field) {
    if (choice.trimmed().isEmpty() || server == nullptr || !server->Used() || server->Eof()) {
        return false;
    }
    if (edit != nullptr) {
        edit->setText(choice);
    }
    return tessarin::fennick::putField(*server, field, choice, edit);
}

} // namespace tessarin::editor
