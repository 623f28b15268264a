/*
 * Keeps the two replaceable makers in function-local statics and forwards each make call to its
 * maker. While a maker is empty, its make call returns nullptr.
 */
#include "projects/shared/balance_windows.h"

namespace tessarin::projects {

namespace {

BalanceWindowMaker& balanceWindowMaker() {
    // The static is created on first use, so setting a maker works no matter when the setter first
    // runs.
    static BalanceWindowMaker maker;
    return maker;
}

ObjectExplorerMaker& objectExplorerMaker() {
    static ObjectExplorerMaker maker;
    return maker;
}

} // namespace

void setBalanceWindowMaker(BalanceWindowMaker maker) {
    balanceWindowMaker() = std::move(maker);
}

void setObjectExplorerMaker(ObjectExplorerMaker maker) {
    objectExplorerMaker() = std::move(maker);
}

QWidget* makeBalanceWindow(QObject* owner, const QString& areaTableFile, bool onTop) {
    // An empty std::function tests false, and calling it would throw bad_function_call, so it is
    // tested first.
    return balanceWindowMaker() ? balanceWindowMaker()(owner, areaTableFile, onTop) : nullptr;
}

QWidget* makeObjectExplorer(QObject* owner, const QString& folder, const QString& name) {
    return objectExplorerMaker() ? objectExplorerMaker()(owner, folder, name) : nullptr;
}

} // namespace tessarin::projects
