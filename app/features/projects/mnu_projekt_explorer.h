#pragma once
// The context menu of the project explorer's tree: open, new and delete
// project, each item carrying its command name.
#include <QMenu>

namespace tessarin::projects {

class MNUPROJEKTEXPLORER : public QMenu {
    Q_OBJECT
public:
    explicit MNUPROJEKTEXPLORER(QWidget* parent = nullptr);

    // Open and delete concern the project chosen in the tree.
    void setProjectCommandsEnabled(bool enabled);
    bool projectCommandsEnabled() const;
    QAction* item(const QString& command) const;
};

} // namespace tessarin::projects
