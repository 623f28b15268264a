#pragma once
// A command-line tool's standard error carries its own German answer and
// nothing else: what Qt and the layers below write for a developer (in
// English) is left out. Qt's bus thread, for one, may warn about types it
// can no longer make while the process ends.
#include <QtGlobal>

namespace tessarin::tools {

inline void leaveOutDeveloperMessages() {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

} // namespace tessarin::tools
