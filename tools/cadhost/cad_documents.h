#pragma once
// AutoCAD's Documents collection (release 15): Add a drawing, with or
// without a template, Open a file as a further drawing, Count and Item.
#include <QObject>
#include <QVariant>

namespace tessarin::cadhost {

class CadSession;

class CadDocuments : public QObject {
    Q_OBJECT
public:
    explicit CadDocuments(CadSession& session, QObject* parent = nullptr);

    Q_INVOKABLE QObject* Add();
    Q_INVOKABLE QObject* Add(const QString& templateFile);
    Q_INVOKABLE QObject* Open(const QString& fileName);
    Q_INVOKABLE int Count();
    Q_INVOKABLE QObject* Item(const QVariant& index);

private:
    QObject* addFrom(const QString& templateFile);

    CadSession& session_;
};

} // namespace tessarin::cadhost
