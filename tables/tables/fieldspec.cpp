/*
 * Builds a field spec's label from the field name: the caption from fieldCaption, an empty
 * description, and the help prefix plus the name.
 */
#include "tables/fieldspec.h"

#include <QStringList>

namespace tessarin::tables {

FieldSpec::FieldSpec(const QString& fieldName, const QString& type, int length, int decimals,
                     const QString& helpPrefix)
    : label_{fieldName, fieldCaption(fieldName), QString(), helpPrefix + fieldName}, type_(type),
      length_(length), decimals_(decimals) {}

QString fieldCaption(const QString& fieldName) {
    // Empty parts are dropped, so "A__B" gives "A B" and "_" gives "".
    QStringList words = fieldName.split(QLatin1Char('_'), Qt::SkipEmptyParts);
    for (QString& word : words) {
        word = word.left(1).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

} // namespace tessarin::tables
