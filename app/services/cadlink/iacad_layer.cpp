/*
 * Reads and writes six layer properties, each as one get and one put of the matching automation
 * property. The getters convert with QVariant's toString, toInt or toBool, so an answer that
 * cannot be converted reads as an empty text, 0 or false.
 */
#include "cadlink/iacad_layer.h"

namespace tessarin::cadlink {

QString IACADLAYER::NAME() const {
    return get(QStringLiteral("Name")).toString();
}
void IACADLAYER::NAME(const QString& name) const {
    put(QStringLiteral("Name"), name);
}
int IACADLAYER::COLOR() const {
    return get(QStringLiteral("Color")).toInt();
}
void IACADLAYER::COLOR(int color) const {
    put(QStringLiteral("Color"), color);
}
bool IACADLAYER::FREEZE() const {
    return get(QStringLiteral("Freeze")).toBool();
}
void IACADLAYER::FREEZE(bool frozen) const {
    put(QStringLiteral("Freeze"), frozen);
}
bool IACADLAYER::LAYERON() const {
    return get(QStringLiteral("LayerOn")).toBool();
}
void IACADLAYER::LAYERON(bool on) const {
    put(QStringLiteral("LayerOn"), on);
}
QString IACADLAYER::LINETYPE() const {
    return get(QStringLiteral("Linetype")).toString();
}
void IACADLAYER::LINETYPE(const QString& lineType) const {
    put(QStringLiteral("Linetype"), lineType);
}
bool IACADLAYER::LOCK() const {
    return get(QStringLiteral("Lock")).toBool();
}
void IACADLAYER::LOCK(bool locked) const {
    put(QStringLiteral("Lock"), locked);
}

} // namespace tessarin::cadlink
