/*
 * Declares the release 15 Files object, whose three properties each pair one member name with one
 * profile setting. The accessors differ only in those two arguments and share read and write, so
 * the member name passed is what the journal and the error texts show.
 */
#pragma once
// AutoCAD's PreferencesFiles object (release 15): the folders kept in the
// active profile.
#include "profile_store.h"

#include <QObject>

namespace tessarin::cadhost {

class CadSession;

class CadPreferencesFiles : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString SupportPath READ supportPath WRITE setSupportPath)
    Q_PROPERTY(QString PrinterStyleSheetPath READ printerStyleSheetPath WRITE setPrinterStyleSheetPath)
    Q_PROPERTY(QString TemplateDwgPath READ templateDwgPath WRITE setTemplateDwgPath)
public:
    explicit CadPreferencesFiles(CadSession& session, QObject* parent = nullptr);

    QString supportPath() { return read(QStringLiteral("SupportPath"), ProfileStore::Setting::SupportPath); }
    void setSupportPath(const QString& value) {
        write(QStringLiteral("SupportPath"), ProfileStore::Setting::SupportPath, value);
    }
    QString printerStyleSheetPath() {
        return read(QStringLiteral("PrinterStyleSheetPath"), ProfileStore::Setting::PrinterStyleSheetPath);
    }
    void setPrinterStyleSheetPath(const QString& value) {
        write(QStringLiteral("PrinterStyleSheetPath"), ProfileStore::Setting::PrinterStyleSheetPath, value);
    }
    QString templateDwgPath() {
        return read(QStringLiteral("TemplateDwgPath"), ProfileStore::Setting::TemplateDwgPath);
    }
    void setTemplateDwgPath(const QString& value) {
        write(QStringLiteral("TemplateDwgPath"), ProfileStore::Setting::TemplateDwgPath, value);
    }

private:
    // The member text must match the property name, since it is what the gate journals and what
    // the failure injector judges.
    QString read(const QString& member, ProfileStore::Setting setting);
    void write(const QString& member, ProfileStore::Setting setting, const QString& value);

    // Held by reference, so the session must outlive this object.
    CadSession& session_;
};

} // namespace tessarin::cadhost
