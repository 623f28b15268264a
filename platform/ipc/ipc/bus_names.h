#pragma once
// How DDE services, topics and automation classes become D-Bus names.
//
// DDE and COM names may hold any text (blanks, umlauts, "_", "-", "{"), while
// D-Bus names allow only ASCII letters, digits and "_" in an element (bus
// names also "-"), and no element of a bus name may begin with a digit. A name
// is therefore first upper-cased with the fixed Windows-1252 map (so names
// that differ only in case meet at one D-Bus name, as in DDE) and then
// escaped byte by byte of its UTF-8 form:
//   - ASCII letters and digits stay, except a digit in first place;
//   - every other byte, "_" itself and a leading digit become "_" followed by
//     two upper-case hex digits ("_" -> "_5F", "ä" -> "Ä" -> "_C3_84",
//     "14_CODE" -> "_314_5FCODE", blank -> "_20").
// The escaping is one-to-one, so distinct names never share a D-Bus name.
// The names themselves travel as strings in every call; the escaped form
// only addresses the service and object.
//
// A bus name may not be longer than 255 characters, and escaping makes a
// name up to six times as long. A DDE service whose bus name would not fit
// keeps the beginning of its escaped name and gets, as an element of its
// own, "H" and the SHA-256 of the whole escaped name in hex: server and
// client compute the same bus name, and as a name that fits has a single
// element after the prefix, the two forms never meet.
//
//   DDE service  "Bebauungsplan Nord"  -> bus name  org.tessarin.dde.BEBAUUNGSPLAN_20NORD
//   200 times "_"          -> bus name  org.tessarin.dde._5F..._5F.H<64 hex digits>
//   DDE topic    "System" of it        -> path      /dde/BEBAUUNGSPLAN_20NORD/SYSTEM
//   COM class    "{0A1B-...}"          -> bus name  org.tessarin.auto._7B0A1B_2D..._7D
//   automation object number n         -> path      /auto/<class>/<n>
#include "ipc/tessarin_ipc_export.h"
#include <QString>

namespace tessarin::ipc {

// The escaped, upper-cased form of one name; empty for an empty name.
TESSARIN_IPC_EXPORT QString escapeBusElement(const QString& name);

// Whether a bus name is short enough for the bus (255 characters at most).
TESSARIN_IPC_EXPORT bool fitsBusName(const QString& busName);

// The bus name of a DDE service; it fits the bus whatever the service's length.
TESSARIN_IPC_EXPORT QString ddeBusName(const QString& service);
QString ddeServicePath(const QString& service);
TESSARIN_IPC_EXPORT QString ddeTopicPath(const QString& service, const QString& topic);

TESSARIN_IPC_EXPORT QString automationBusName(const QString& clsid);
TESSARIN_IPC_EXPORT QString automationClassPath(const QString& clsid);

// The longest item, data or command text a DDE call carries, in characters:
// far above any real conversation, low enough that one client's message
// cannot hold up a server's other clients for long.
inline constexpr qsizetype ddeMaxTextLength = 4 * 1024 * 1024;

// D-Bus interfaces of the two protocols.
inline constexpr const char* ddeInterface = "org.tessarin.Dde";
inline constexpr const char* automationInterface = "org.tessarin.Automation";

} // namespace tessarin::ipc
