#pragma once
// The AutoCAD release the stand-in plays: 15 (the object model with
// Documents and Preferences.Files/Profiles) or 14 (Preferences.SupportPath
// and ActiveProfile, ActiveDocument.Open/New, the DDE service).
#include <QString>

namespace tessarin::cadhost {

enum class Release { R14, R15 };

// "14" or "15" (also "14.01", "15.0"); false for anything else.
bool releaseFromText(const QString& text, Release& release);
// The system variable ACADVER: "14.01" or "15.0".
QString acadVer(Release release);
// The version key below "Software\Autodesk\AutoCAD": "R14.0" or "R15.0".
QString releaseKey(Release release);

} // namespace tessarin::cadhost
