/*
 * Helpers for the surroundings of the program: making folder paths full, starting other programs,
 * freeing memory, and playing system sounds through the message service.
 */
#include "utility/outside_programs.h"

#include "gui/message_service.h"
#include "win/process_start.h"

#include <QCoreApplication>
#include <QProcess>
#include <malloc.h>

namespace tessarin::utility {

using tessarin::gui::MessageService;
using tessarin::win::BeepSound;

QString MakeFullPathName(const QString& path) {
    QString full = path.startsWith(u'/') ? path : u'/' + path;
    if (!full.endsWith(u'/'))
        full += u'/';
    return full;
}

bool StartExtern(const QString& program, const QString& startFolder, const QString& parameters) {
    // Trimmed parameters are split by Qt's command-line rules and passed to the start function as
    // a list, so no shell interprets them.
    return tessarin::win::startProgram(program, QProcess::splitCommand(parameters.trimmed()), startFolder);
}

void FreeMemory() {
    // processEvents needs an application object; without one only the heap trim runs.
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    ::malloc_trim(0);
}

void ErrorBeep() {
    MessageService::instance().beep(BeepSound::Error);
}

void MessageBeep() {
    MessageService::instance().beep(BeepSound::Information);
}

// Plays the same sound as MessageBeep.
void InfoBeep() {
    MessageService::instance().beep(BeepSound::Information);
}

void WarningBeep() {
    MessageService::instance().beep(BeepSound::Warning);
}

} // namespace tessarin::utility
