/*
 * Turns DDE service and topic names and automation class ids into D-Bus bus names and object
 * paths. Each name goes through escapeBusElement, and the result is put after a fixed prefix. Only
 * ddeBusName goes through fittedBusName, which shortens a name that is too long.
 */
#include "bus_names.h"

#include "core/cp1252.h"

#include <QCryptographicHash>

namespace tessarin::ipc {

namespace {

// The D-Bus limit on a bus name's length, in characters, prefix included.
constexpr qsizetype maxBusNameLength = 255;

bool isAsciiAlnum(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// `prefix` and the escaped name as one element, or, where that is too long
// for the bus, the escaped name's beginning and its digest as two.
QString fittedBusName(const QString& prefix, const QString& element) {
    // With the prefix "org.tessarin.dde.", 17 characters: 200 times "_" escape to 600 characters,
    // so whole is 617 long and too long.
    const QString whole = prefix + element;
    if (fitsBusName(whole))
        return whole;
    // ".H" and 64 hex digits make 66 characters.
    const QString digest =
        QStringLiteral(".H") +
        QString::fromLatin1(QCryptographicHash::hash(element.toLatin1(), QCryptographicHash::Sha256).toHex())
            .toUpper();
    // Keeps 255 - 17 - 66 = 172 characters of the escaped name, so the result is exactly 255 long.
    return prefix + element.left(maxBusNameLength - prefix.size() - digest.size()) + digest;
}

} // namespace

QString escapeBusElement(const QString& name) {
    // Case is folded by upperUtf8 before escaping, so the escaped form is the same for names that
    // differ only in case.
    const std::string upper = upperUtf8(name.toStdString());
    static const char hex[] = "0123456789ABCDEF";
    QString out;
    // Each byte becomes at most three characters.
    out.reserve(int(upper.size()) * 3);
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        // Only the byte in first place is escaped as a digit: "3D" gives "_33D", while "D3" stays.
        const bool leadingDigit = i == 0 && c >= '0' && c <= '9';
        if (isAsciiAlnum(c) && !leadingDigit) {
            out += QLatin1Char(char(c));
        } else {
            out += QLatin1Char('_');
            // The high nibble comes first: the byte 0x20 gives "_20".
            out += QLatin1Char(hex[c >> 4]);
            out += QLatin1Char(hex[c & 0x0F]);
        }
    }
    return out;
}

bool fitsBusName(const QString& busName) {
    return busName.size() <= maxBusNameLength;
}

QString ddeBusName(const QString& service) {
    // The service name is the one element escaped here; the bus name is the prefix plus the
    // shortened form when it is too long.
    return fittedBusName(QStringLiteral("org.tessarin.dde."), escapeBusElement(service));
}

QString ddeServicePath(const QString& service) {
    // The path is not shortened.
    return QStringLiteral("/dde/") + escapeBusElement(service);
}

QString ddeTopicPath(const QString& service, const QString& topic) {
    return ddeServicePath(service) + QLatin1Char('/') + escapeBusElement(topic);
}

QString automationBusName(const QString& clsid) {
    // The escaped class id is appended as one element, without the shortening that ddeBusName
    // applies.
    return QStringLiteral("org.tessarin.auto.") + escapeBusElement(clsid);
}

QString automationClassPath(const QString& clsid) {
    return QStringLiteral("/auto/") + escapeBusElement(clsid);
}

} // namespace tessarin::ipc
