/*
 * Keeps one static list that pairs each table class name with a maker, and serves three uses from
 * it: listing the names, registering argumentless makers with ClassFactory when the library loads,
 * and creating an instance by case-insensitive name with Init arguments. Only dbFestsetz reads its
 * arguments; every other class goes through the plain template, which ignores them.
 */
#include "catalogue/table_classes.h"

#include "catalogue/db_festsetz.h"
#include "catalogue/db_fl_bil.h"
#include "catalogue/db_fl_bil_def.h"
#include "catalogue/db_lgi.h"
#include "catalogue/db_lin_typ.h"
#include "catalogue/db_nutz_zu_ord.h"
#include "catalogue/db_obj_prof.h"
#include "catalogue/db_obj_verw.h"
#include "catalogue/db_schraff_bmp.h"
#include "catalogue/db_stadtbau.h"
#include "catalogue/db_zeichn.h"
#include "gui/class_factory.h"

#include <functional>

namespace tessarin::catalogue {

namespace {

using Maker = std::function<QObject*(const QVariantList&, QObject*)>;

template <typename T> Maker plain() {
    return [](const QVariantList&, QObject* parent) -> QObject* {
        return new T(parent);
    };
}

QObject* makeFestsetz(const QVariantList& arguments, QObject* parent) {
    const QString table = arguments.value(0).toString();
    // Missing or invalid arguments fall back to shared true and read-only false: {"X"} gives
    // dbFestsetz("X", true, false), and {"X", QVariant(), true} gives shared true, read-only true.
    // A missing table name becomes an empty string.
    const bool shared = arguments.size() > 1 && arguments.at(1).isValid() ? arguments.at(1).toBool() : true;
    const bool readOnly =
        arguments.size() > 2 && arguments.at(2).isValid() ? arguments.at(2).toBool() : false;
    return new dbFestsetz(table, shared, readOnly, parent);
}

const QList<QPair<QString, Maker>>& makers() {
    // The list is a function-local static, built on first use, so it already exists when the
    // load-time registration below runs.
    static const QList<QPair<QString, Maker>> list{
        {QStringLiteral("dbFestsetz"), makeFestsetz},
        {QStringLiteral("dbObjVerw"), plain<dbObjVerw>()},
        {QStringLiteral("dbObjProf"), plain<dbObjProf>()},
        {QStringLiteral("dbFlBil"), plain<dbFlBil>()},
        {QStringLiteral("dbFlBilDef"), plain<dbFlBilDef>()},
        {QStringLiteral("dbLG"), plain<dbLG>()},
        {QStringLiteral("dbLGI"), plain<dbLGI>()},
        {QStringLiteral("dbLinTyp"), plain<dbLinTyp>()},
        {QStringLiteral("dbNutzZuOrd"), plain<dbNutzZuOrd>()},
        {QStringLiteral("dbStadtbau"), plain<dbStadtbau>()},
        {QStringLiteral("dbZeichn"), plain<dbZeichn>()},
        {QStringLiteral("dbSchraffBmp"), plain<dbSchraffBmp>()},
    };
    return list;
}

} // namespace

QStringList tableClassNames() {
    QStringList names;
    for (const auto& entry : makers()) {
        names << entry.first;
    }
    return names;
}

void registerTableClasses() {
    for (const auto& entry : makers()) {
        const Maker maker = entry.second;
        // The maker is copied into the lambda, and the factory's owner widget becomes the parent;
        // no arguments are passed, so dbFestsetz gets an empty table name here.
        gui::ClassFactory::registerClass(entry.first, [maker](QWidget* owner) { return maker({}, owner); });
    }
}

namespace {

// The program finds the classes by name as soon as it has loaded the library.
const bool registeredAtLoad = (registerTableClasses(), true);

} // namespace

QObject* createTableClass(const QString& className, const QVariantList& arguments, QObject* parent) {
    for (const auto& entry : makers()) {
        // The requested name is trimmed and the listed names are not; the first match wins.
        if (entry.first.compare(className.trimmed(), Qt::CaseInsensitive) == 0) {
            return entry.second(arguments, parent);
        }
    }
    return nullptr;
}

} // namespace tessarin::catalogue
