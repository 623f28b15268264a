#pragma once
// The project window's information page: the project's record (name,
// creation and last change, six folders, description) bound to the window's
// project table server. Name and folders are saved together by "S&peichern"
// after a warning question, the description alone by "Sp&eichern"; each
// button is enabled by a change in its own group. A save that the table
// refuses (a record locked elsewhere, a letter it cannot store) keeps the
// edits and the button.
#include "features/tessarin_app_features_export.h"
#include "fennick/my_data_window.h"
#include "ui_tab_info.h"

#include <QHash>
#include <QVariant>

namespace tessarin::harrowin {
class dbBufferedServer;
} // namespace tessarin::harrowin

namespace tessarin::projects {

class TESSARIN_APP_FEATURES_EXPORT TAB_INFO : public tessarin::fennick::MyDataWindow,
                                              private Ui::TAB_INFO_PX {
    Q_OBJECT
public:
    // A page of `owner`; without a server it shows the owner's.
    explicit TAB_INFO(tessarin::fennick::MyDataWindow* owner, int controlId = 0,
                      harrowin::dbGeneralDBServer* server = nullptr);

    // Disables both save buttons.
    Q_INVOKABLE void POSTINIT();
    void EDITCHANGE(QObject* control) override;

    Q_INVOKABLE void PBSUCHEZ_PFAD() { chooseFolder(Ui::TAB_INFO_PX::Z_PFAD); }
    Q_INVOKABLE void PBSUCHER_PFAD() { chooseFolder(Ui::TAB_INFO_PX::R_PFAD); }
    Q_INVOKABLE void PBSUCHES_PFAD() { chooseFolder(Ui::TAB_INFO_PX::S_PFAD); }
    Q_INVOKABLE void PBSUCHET_PFAD() { chooseFolder(Ui::TAB_INFO_PX::T_PFAD); }
    Q_INVOKABLE void PBSUCHEK_PFAD() { chooseFolder(Ui::TAB_INFO_PX::K_PFAD); }
    Q_INVOKABLE void PBSUCHEM_PFAD() { chooseFolder(Ui::TAB_INFO_PX::M_PFAD); }
    // Saves name and folders after asking.
    Q_INVOKABLE void PB_CHANGE();
    // Saves the description.
    Q_INVOKABLE void PB_CHANGEINFO();

    // Whether the last save was refused and its edits are still pending.
    bool SaveRefused() const;
    // Whether either group holds edits that its button has not saved yet.
    bool HasUnsavedChanges() const;
    // Saves what is pending as the two buttons do: name and folders after
    // the warning question (whose No drops them), then the description.
    // False when a name or a write was refused: the edits stay on the page.
    bool SaveChanges();
    // Drops every pending edit; the page shows the stored record again.
    void DropChanges();

    // The controls, for the project window and the tests.
    QPushButton* SaveButton() const { return Ui::TAB_INFO_PX::PB_CHANGE; }
    QPushButton* SaveInfoButton() const { return Ui::TAB_INFO_PX::PB_CHANGEINFO; }
    QLineEdit* NameEdit() const { return Ui::TAB_INFO_PX::NAME; }
    QPlainTextEdit* InfoEdit() const { return Ui::TAB_INFO_PX::INFO; }
    // The edit of a folder field ("Z_PFAD" ...), nullptr for another name.
    QLineEdit* FolderEdit(const QString& field) const;
    QList<QPushButton*> FolderButtons() const;

signals:
    // Name and folders went into the project table: the lists of projects
    // elsewhere are out of date.
    void systemFieldsSaved();

protected:
    void showEvent(QShowEvent* event) override;

private:
    using FieldValues = QHash<QString, QVariant>;

    void chooseFolder(QLineEdit* edit);
    harrowin::dbBufferedServer* buffered() const;
    FieldValues valuesOf(const QStringList& fields) const;
    // Writes only the given fields of the current record; the other pending
    // edits stay pending. False when the table refused the write.
    bool saveOnly(const QStringList& fields);
    // Drops the pending edits of the given fields only.
    void dropOnly(const QStringList& fields);
    // Writes what the controls hold into the record buffer; false when a
    // value of the given fields was refused and stays pending on the page.
    bool acceptedAll(const QStringList& fields);
    // Puts back, as pending edits, those values that differ from the record.
    void keepPending(const FieldValues& values);
    // A name that is blank or another project's is refused with a box.
    bool nameAcceptable();
    enum class SystemSave { Saved, Dropped, Refused };
    // Name and folders after the warning question.
    SystemSave saveSystemFields();
    void showFolderButtonImages();

    bool saveRefused_ = false;
};

} // namespace tessarin::projects
