/*
 * Holds a fixed set of values made in the constructor. Both value and set trim the name and
 * upper-case it before the lookup, so " users1 " finds USERS1. set never adds a name and refuses
 * unknown ones. ACADVER cannot be changed, MEASUREMENT takes only 0 or 1, and every other entry
 * takes only a text.
 */
#include "system_variables.h"

namespace tessarin::cadhost {

namespace {

const QString acadVerName = QStringLiteral("ACADVER");
const QString measurementName = QStringLiteral("MEASUREMENT");

} // namespace

SystemVariables::SystemVariables(Release release) {
    values_.insert(acadVerName, acadVer(release));
    for (int i = 1; i <= 5; ++i)
        values_.insert(QStringLiteral("USERS%1").arg(i), QString());
    values_.insert(measurementName, 1);
}

std::optional<QVariant> SystemVariables::value(const QString& name) const {
    const auto found = values_.constFind(name.trimmed().toUpper());
    if (found == values_.constEnd())
        return std::nullopt;
    return *found;
}

SystemVariables::SetResult SystemVariables::set(const QString& name, const QVariant& value) {
    const QString key = name.trimmed().toUpper();
    const auto found = values_.find(key);
    if (found == values_.end())
        return SetResult::Unknown;
    if (key == acadVerName)
        return SetResult::ReadOnly;
    if (key == measurementName) {
        bool ok = false;
        // Going through the text accepts both the number 1 and a text such as " 0 ". A text like
        // "2" or "x" is refused, and the stored value stays as it was.
        const int number = value.toString().trimmed().toInt(&ok);
        if (!ok || (number != 0 && number != 1))
            return SetResult::WrongType;
        *found = number;
        return SetResult::Ok;
    }
    if (value.metaType().id() != QMetaType::QString)
        return SetResult::WrongType;
    *found = value.toString();
    return SetResult::Ok;
}

} // namespace tessarin::cadhost
