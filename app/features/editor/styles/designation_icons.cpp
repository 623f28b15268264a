#include "editor/styles/designation_icons.h"

// The icons live in the program library, which is static: their resource
// must be registered by hand before the first look-up, from outside any
// namespace, where the resource's own function lies.
static void registerIconResource() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(designation_icons);
        return true;
    }();
    Q_UNUSED(registered);
}

namespace tessarin::editor {

namespace {

// The icon classes in image-list order, then the one no tree shows.
const QStringList& iconClasses() {
    static const QStringList classes = [] {
        QStringList names{QStringLiteral("ICOFS2")};
        for (int chapter = 1; chapter <= 15; ++chapter)
            names << QStringLiteral("ICOPLANZV%1").arg(chapter, 2, 10, QLatin1Char('0'));
        names << QStringLiteral("ICOPLANZVUDEF") << QStringLiteral("ICOFS1");
        return names;
    }();
    return classes;
}

} // namespace

QIcon designationIconClass(const QString& className) {
    if (!iconClasses().contains(className))
        return {};
    registerIconResource();
    return QIcon(QStringLiteral(":/editor_styles/icons/%1.svg").arg(className.mid(3).toLower()));
}

QList<QIcon> designationImageList() {
    QList<QIcon> images;
    for (int image = 0; image < kDesignationImages; ++image)
        images << designationIconClass(iconClasses().at(image));
    return images;
}

int designationImage(const QString& code) {
    bool isNumber = false;
    const int chapter = code.left(2).toInt(&isNumber);
    const int image = (isNumber ? chapter : 0) + 1;
    return image >= 1 && image <= kDesignationImages - 1 ? image : kDesignationImages;
}

} // namespace tessarin::editor
