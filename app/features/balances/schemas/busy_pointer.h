#pragma once
// The busy pointer for as long as a schema window reads and builds.
#include <QCursor>
#include <QGuiApplication>

namespace tessarin::balance_schemas {

class BusyPointer {
public:
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

} // namespace tessarin::balance_schemas
