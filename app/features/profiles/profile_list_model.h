#pragma once
// The profiles of the profile table as the window lists them: one row per
// visible record, its name without trailing blanks, sorted by name in the
// German order without regard to case; each row also carries the profile's table name (DATEI).
#include <QAbstractListModel>
#include <QList>

namespace tessarin::harrowin {
class MyServer;
} // namespace tessarin::harrowin

namespace tessarin::profiles {

class ProfileListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int TableRole = Qt::UserRole;

    using QAbstractListModel::QAbstractListModel;

    // Reads the names again from the first record on; the table's position
    // is not restored.
    void refill(harrowin::MyServer& profiles);
    // The row of the profile of exactly that name, -1 when none.
    int rowOfName(const QString& name) const;
    QString nameAt(int row) const;
    // The profile's table name (DATEI) of the row, "" for none.
    QString tableAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    struct Entry {
        QString name;
        QString table;
    };
    QList<Entry> entries_;
};

} // namespace tessarin::profiles
