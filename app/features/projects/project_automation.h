#pragma once
// The members that automation clients call on the active project: the
// CAD-side module creates, fills, walks and reads the balance tables of the
// project's attribute-data folder through them and opens the windows that
// show a balance. One object per project window, its child; it reads the
// window's folders and caption through the window's properties.
#include "features/tessarin_app_features_export.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>

namespace tessarin::balance_tables {
class FLSERVER;
}
namespace tessarin::catalogue {
class dbFestsetz;
}

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT ProjectAutomation : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString TESTSTRING READ TESTSTRING)
    Q_PROPERTY(QString Z_PFAD READ Z_PFAD)
    Q_PROPERTY(QString R_PFAD READ R_PFAD)
    Q_PROPERTY(QString S_PFAD READ S_PFAD)
    Q_PROPERTY(QString T_PFAD READ T_PFAD)
    Q_PROPERTY(QString K_PFAD READ K_PFAD)
    Q_PROPERTY(QString M_PFAD READ M_PFAD)

public:
    // The object's name among the window's children.
    static inline const QString ObjectName = QStringLiteral("ACTIVEDOCUMENT");

    explicit ProjectAutomation(QWidget* projectWindow);
    ~ProjectAutomation() override;

    QString TESTSTRING() const;
    QString Z_PFAD() const { return windowText("Z_PFAD"); }
    QString R_PFAD() const { return windowText("R_PFAD"); }
    QString S_PFAD() const { return windowText("S_PFAD"); }
    QString T_PFAD() const { return windowText("T_PFAD"); }
    QString K_PFAD() const { return windowText("K_PFAD"); }
    QString M_PFAD() const { return windowText("M_PFAD"); }

    // Each answers "1" or "0" unless said otherwise.
    Q_INVOKABLE QString CREATEDB(const QString& name, const QString& decimals, const QString& kind);
    // Weights left out come from the catalogue CREATEDB opened (-1 for a code
    // it lacks), or are 0 without a catalogue.
    Q_INVOKABLE QString WRITEDB(const QString& code, const QString& name, const QVariant& size,
                                const QString& objectId, const QVariant& weight1 = QVariant(),
                                const QVariant& weight2 = QVariant(), const QVariant& weight3 = QVariant());
    Q_INVOKABLE QString GOTOPDB();
    Q_INVOKABLE void SKIPDB();
    // The code of the next group of records, "" at the end; nothing without a table.
    Q_INVOKABLE QVariant NEXTCODEDB();
    // A field of the current record, a text trimmed; nothing without a table or field.
    Q_INVOKABLE QVariant FIELDGETDB(const QString& field);
    Q_INVOKABLE QString CLOSEDB();
    Q_INVOKABLE QString OPENDB(const QString& name, const QString& kind);
    Q_INVOKABLE void SHOWOBJLIST(const QString& name = QString());
    Q_INVOKABLE QString SHOWFLBIL(const QString& name = QString());

    // For tests: the open balance table and the windows shown.
    balance_tables::FLSERVER* balanceTable() const { return table_.get(); }
    QWidget* balanceWindow() const { return balanceWindow_; }
    QWidget* objectExplorer() const { return objectExplorer_; }

private:
    QString windowText(const char* property) const;
    QString folder() const;
    void replaceTable(std::unique_ptr<balance_tables::FLSERVER> table);
    double weight(const QVariant& passed, const QString& field, const QString& code);
    // Whether a balance of that name has any table in the folder; shows the
    // box for a missing name.
    bool balanceExists(const QString& name, const QString& caption, const QString& emptyText) const;

    QPointer<QWidget> window_;
    std::unique_ptr<balance_tables::FLSERVER> table_;
    std::unique_ptr<catalogue::dbFestsetz> catalogue_;
    QPointer<QWidget> balanceWindow_;
    QPointer<QWidget> objectExplorer_;
};

} // namespace tessarin::projects
