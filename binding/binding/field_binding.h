#pragma once
// Binds the controls of a window to the fields of a data server by name: every
// control whose object name is a field of the server shows that field, and
// what the user enters goes back into the server's record buffer. Line edits
// (text, numbers with their edit template, German dates, logicals), check
// boxes (logicals), multi-line edits (memos), combo boxes and spin boxes take
// part. Edits of text take effect when the user leaves the control (or
// presses Enter in a line edit), other controls with every change, and all
// when flush() is called (before a save). A value the server refuses stays
// in its control as typed, still pending, and a box over the control's
// window says why, naming the field by the label the window shows for it;
// the control keeps it until it is accepted, changed or dropped, the record
// is left, or the program puts a value into the field. Leaving the control
// again with the text unchanged does not tell it again; a save does. A
// control left by a click tells its refusal once the click is done, unless
// what the click started (a save, a closing with its question) wrote it
// again.
//
// A line edit of a character field takes no more characters than the field
// holds, counted composed, typed or pasted (a paste that does not fit is
// refused whole with a box naming its length and the limit, never cut); a
// longer text from any other control is refused with a box naming the
// limit, as is a character the tables cannot store.
#include "binding/tessarin_binding_export.h"
#include "harrowin/db_general_db_server.h"
#include "harrowin/server_listener.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace tessarin::binding {

class TESSARIN_BINDING_EXPORT FieldBinding : public QObject, public harrowin::ServerListener {
    Q_OBJECT
public:
    // The controls below `root` (root included) are bound to `server`. With
    // `listen` the binding registers itself with the server and refreshes on
    // its notifications; a window that listens itself calls notify().
    FieldBinding(QWidget* root, harrowin::dbGeneralDBServer* server, bool listen = true,
                 QObject* parent = nullptr);
    ~FieldBinding() override;

    harrowin::dbGeneralDBServer* server() const { return server_; }
    // The controls that are bound, in the order found.
    QList<QWidget*> controls() const;
    // The field a control shows, "" when it is not bound.
    QString fieldOf(const QWidget* control) const;

    // Shows the current record in every control.
    void refresh();
    // Shows one field again in the controls bound to it.
    void refreshField(const QString& fieldName);
    // Whether flush() tells the user of a value the server refuses. A caller
    // that first asks whether to save at all leaves it untold, so that the
    // refusal comes once the user answers that it is to be saved.
    enum class Refusal { Told, Untold };
    // Writes what the controls hold and the server does not yet know into the
    // record buffer. False when a value was refused: it stays pending, and
    // the user was told (unless `Untold`), once for each refused text in one
    // turn of the event loop.
    bool flush(Refusal refusal = Refusal::Told);
    // Whether a control holds an edit that the record buffer does not yet
    // know (typed, not yet left, or refused).
    bool hasPendingEdits() const;
    bool hasPendingEdit(const QString& fieldName) const;
    // Whether a control shows a refused text, unchanged since the user was
    // told of it.
    bool showsToldRefusal() const;
    // Forgets the pending edits of the named fields (of all with an empty
    // list), refused ones included: their controls show the record again.
    void dropPendingEdits(const QStringList& fieldNames = {});
    // Drops the binding; the controls keep what they show.
    void unlink();

    // What a notification of the server means for the controls.
    void notify(int kind, const QVariant& description);
    bool serverNotify(harrowin::dbGeneralDBServer& server, int kind, const QVariant& description) override;

protected:
    // A multi-line edit takes effect when it loses the focus.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A control's value went into the record buffer.
    void fieldWritten(const QString& fieldName);
    // The user changed what a control holds.
    void edited(const QString& fieldName);

private:
    struct Bound {
        QPointer<QWidget> control;
        QString field; // as the server names it
        QString type;
        int decimals = 0;
        int width = 0; // of a character field; 0 for any other
        int pos = 0;
        bool dirty = false;
        // The text the server refused, kept on screen for the record it was
        // typed for, and whether the user was told of it in this turn.
        std::optional<QString> refused;
        long refusedRecord = 0;
        bool told = false;
        // The user was told of the refused text the control still shows:
        // leaving the control does not tell it again (the box would take
        // the click that left it); a save does.
        bool toldAsShown = false;
    };

    void bindChildren(QWidget* root);
    void connectControl(int index);
    // A line edit of a character field takes no more letters than the
    // field holds, counted composed; a paste that does not fit is refused
    // with a box, not cut.
    void limitLength(int index);
    // Shows the record's value; a refused text typed for the current record
    // stays unless `dropRefused`.
    void show(Bound& bound, bool dropRefused = false);
    bool write(Bound& bound);
    // The user left the control holding an edit: it is written.
    void leave(Bound& bound);
    // Why the value typed into `bound` was not taken.
    QString refusalReason(const Bound& bound, bool parsed, const QString& unstorable) const;
    // The refusal of a text longer than the field or holding a character the
    // table cannot store; "" for any other value.
    static QString unstorableRefusal(const Bound& bound, const QVariant& value);
    // The field as the window shows it: „label“, or the field's name where
    // the window shows none.
    static QString shownName(const Bound& bound);
    bool refusedAsShown(const Bound& bound) const;
    void tellRefusal(Bound& bound, const QString& reason);
    long currentRecord() const;
    QString controlText(const QWidget* control) const;
    static bool isBindable(const QWidget* widget);

    QPointer<harrowin::dbGeneralDBServer> server_;
    QList<Bound> bound_;
    bool listening_ = false;
    bool showing_ = false;     // refreshing controls: their change signals are ours
    int writing_ = -1;         // the control whose value is being written
    bool telling_ = false;     // a refusal's box is open
    bool untold_ = false;      // flushing without telling of a refusal
    bool leftByClick_ = false; // the control last left was left by a click
    // The control lost the keys to a box opened over its window: the user
    // did not leave it, and what the box asks (a save on closing) decides
    // about its text.
    bool leftForABox_ = false;
    int refusals_ = 0;    // refused writes so far
    QString lastRefusal_; // why the last one was refused
};

} // namespace tessarin::binding
