#pragma once
// The stand-in's entries in the emulated HKEY_CLASSES_ROOT, as AutoCAD's
// installation makes them: "AutoCAD.Application.15" and
// "AutoCAD.Application.14" each lead to a class id of their own, whose
// LocalServer32 command starts this program for automation in that release;
// "AutoCAD.Application" leads through CurVer to the release installed last.
#include "release.h"
#include "win/registry_store.h"

namespace tessarin::cadhost {

class ClassRegistration {
public:
    // The usual class id of a release.
    static QString classId(Release release);
    // The class id the registry names for the release's ProgID, else the usual one.
    static QString registeredClassId(const win::RegistryStore& store, Release release);
    static QString progId(Release release); // "AutoCAD.Application.15"
    static const QString versionIndependentProgId;

    // program: the full path of this executable; clsid: empty for the
    // usual one. Writes every key in one transaction; false when the
    // registry cannot be written.
    static bool registerRelease(win::RegistryStore& store, Release release, const QString& program,
                                const QString& clsid = {});
    // Removes the keys of both releases.
    static void unregisterAll(win::RegistryStore& store);
};

} // namespace tessarin::cadhost
