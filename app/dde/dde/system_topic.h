#pragma once
// The topic SYSTEM: the program's folders and the active project for the
// CAD-side module, and its commands to quit the CAD program, raise this
// program's main window and put text on the clipboard.
#include "dde/dde_topic.h"
#include "dde/tessarin_app_dde_export.h"

#include <QPointer>
#include <QWidget>
#include <functional>

namespace tessarin::base {
class ShellCadLink;
}

namespace tessarin::dde {

class TESSARIN_APP_DDE_EXPORT SystemTopic : public DdeTopic {
public:
    using CadLinkSource = std::function<base::ShellCadLink*()>;

    // `mainWindow` answers AKTIVESPROJEKT and is raised by "SHOW"; `cadLink`
    // gives the link "QUIT" goes through (none: nothing to quit).
    SystemTopic(QWidget* mainWindow, CadLinkSource cadLink);

    QString name() const override { return QStringLiteral("SYSTEM"); }
    QStringList items() const override;
    QString request(const QString& item) override;
    bool execute(const DdeCommand& command) override;

private:
    void raiseMainWindow() const;

    QPointer<QWidget> mainWindow_;
    CadLinkSource cadLink_;
};

} // namespace tessarin::dde
