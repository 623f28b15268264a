#pragma once
// Where the project window's automation members and its drawings page get
// the windows that show a balance: the balance window over an area-balance
// table file and the object explorer over a folder and a balance name. The
// balances install their makers here; until then none is made and the caller
// says so.
#include "features/tessarin_app_features_export.h"

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace tessarin::projects {

// `onTop`: the window stays above the CAD program and offers its zoom.
using BalanceWindowMaker = std::function<QWidget*(QObject* owner, const QString& areaTableFile, bool onTop)>;
using ObjectExplorerMaker =
    std::function<QWidget*(QObject* owner, const QString& folder, const QString& name)>;

// Replace the makers; an empty one removes it.
TESSARIN_APP_FEATURES_EXPORT void setBalanceWindowMaker(BalanceWindowMaker maker);
TESSARIN_APP_FEATURES_EXPORT void setObjectExplorerMaker(ObjectExplorerMaker maker);
// A new window, shown over the window of `owner` by its own rule (on top), or
// nullptr when none can be made.
TESSARIN_APP_FEATURES_EXPORT QWidget* makeBalanceWindow(QObject* owner, const QString& areaTableFile,
                                                        bool onTop = true);
TESSARIN_APP_FEATURES_EXPORT QWidget* makeObjectExplorer(QObject* owner, const QString& folder,
                                                         const QString& name);

} // namespace tessarin::projects
