#pragma once
// The context menu of the project explorer's tree: open, new and delete
// project, each item carrying its command name.
#include "features/tessarin_app_features_export.h"

#include <QMenu>

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT MNUPROJEKTEXPLORER : public QMenu {
    Q_OBJECT
public:
    explicit MNUPROJEKTEXPLORER(QWidget* parent = nullptr);

    // Open and delete concern the project chosen in the tree.
    void setProjectCommandsEnabled(bool enabled);
    bool projectCommandsEnabled() const;
    QAction* item(const QString& command) const;
};

} // namespace tessarin::projects
