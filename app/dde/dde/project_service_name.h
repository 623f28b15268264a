#pragma once
// The name of a project's DDE service: the project name with umlauts and
// sharp s spelled out ("ä" -> "ae", "Ä" -> "Ae", "ß" -> "ss") and every blank
// as "_"; all other characters stay as passed.
#include <QString>

namespace tessarin::dde {

QString projectServiceName(const QString& projectName);

} // namespace tessarin::dde
