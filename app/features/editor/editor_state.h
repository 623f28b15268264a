#pragma once
// The designation editor's state properties: what its tab pages agree on
// about the current record (topology, line mode, the representation flags of
// both versions, the neutral layers, the additional symbol) and which
// representations the area page has switched on. Worked out from the record
// on every record change; pages may assign them while the user edits.
#include "features/tessarin_app_features_export.h"
#include "harrowin/db_general_db_server.h"

#include <QObject>
#include <QString>

namespace tessarin::editor {

class TESSARIN_APP_FEATURES_EXPORT EditorState : public QObject {
    Q_OBJECT
    Q_PROPERTY(int NTOPO MEMBER NTOPO)
    Q_PROPERTY(int LINIENTYP MEMBER LINIENTYP)
    Q_PROPERTY(bool LSWSCHRAFF MEMBER LSWSCHRAFF)
    Q_PROPERTY(bool LFARBSCHRAFF MEMBER LFARBSCHRAFF)
    Q_PROPERTY(bool LSWRS MEMBER LSWRS)
    Q_PROPERTY(bool LFARBRS MEMBER LFARBRS)
    Q_PROPERTY(bool LSWPO MEMBER LSWPO)
    Q_PROPERTY(bool LFARBPO MEMBER LFARBPO)
    Q_PROPERTY(bool LSWBS MEMBER LSWBS)
    Q_PROPERTY(bool LFARBBS MEMBER LFARBBS)
    Q_PROPERTY(bool LSWPS MEMBER LSWPS)
    Q_PROPERTY(bool LFARBPS MEMBER LFARBPS)
    Q_PROPERTY(bool LSWUS MEMBER LSWUS)
    Q_PROPERTY(bool LFARBUS MEMBER LFARBUS)
    Q_PROPERTY(bool LSWKO MEMBER LSWKO)
    Q_PROPERTY(bool LFARBKO MEMBER LFARBKO)
    Q_PROPERTY(bool LSWUM MEMBER LSWUM)
    Q_PROPERTY(bool LFARBUM MEMBER LFARBUM)
    Q_PROPERTY(bool LSWNEUTRAL MEMBER LSWNEUTRAL)
    Q_PROPERTY(bool LFARBNEUTRAL MEMBER LFARBNEUTRAL)
    Q_PROPERTY(bool LNOSYMBOL MEMBER LNOSYMBOL)
    Q_PROPERTY(QString CFASSUNG READ CFASSUNG WRITE assignFassung)
    Q_PROPERTY(bool LSWFASSUNG READ LSWFASSUNG)
    Q_PROPERTY(bool LFARBFASSUNG READ LFARBFASSUNG)

public:
    // Nothing may be edited: a chapter heading, or no current record.
    static constexpr int NoTopology = 99;

    using QObject::QObject;

    // Works the state out from the server's current record; CFASSUNG stays.
    void derive(const harrowin::dbGeneralDBServer& server);

    // "+S", "-S", "+F" or "-F" switch the black-and-white or colour version
    // on or off; an empty value becomes "XY" first, any other value changes
    // nothing more.
    void assignFassung(const QString& change);
    QString CFASSUNG() const { return fassung_; }
    bool LSWFASSUNG() const { return fassung_.contains(QLatin1Char('S')); }
    bool LFARBFASSUNG() const { return fassung_.contains(QLatin1Char('F')); }

    int NTOPO = NoTopology;
    int LINIENTYP = 0;
    bool LSWSCHRAFF = false, LFARBSCHRAFF = false;
    bool LSWRS = false, LFARBRS = false;
    bool LSWPO = false, LFARBPO = false;
    bool LSWBS = false, LFARBBS = false;
    bool LSWPS = false, LFARBPS = false;
    bool LSWUS = false, LFARBUS = false;
    bool LSWKO = false, LFARBKO = false;
    bool LSWUM = false, LFARBUM = false;
    bool LSWNEUTRAL = false, LFARBNEUTRAL = false;
    bool LNOSYMBOL = true;

private:
    QString fassung_;
};

} // namespace tessarin::editor
