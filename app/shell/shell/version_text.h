#pragma once
// The program's version text: the first 50 bytes of "VERSION.DAT" in the SYS
// folder, without leading and trailing blanks; empty when the file cannot
// be read. GETVER serves the welcome window before the globals exist,
// GETVERSION everything after; both find the SYS folder by the sibling rule.
#include <QString>

QString readVersionText(const QString& sysFolder);
QString GETVER();
QString GETVERSION();
