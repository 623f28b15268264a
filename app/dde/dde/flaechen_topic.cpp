/*
 * Carries out the FLAECHEN topic. execute splits each command's argument at "|" and hands it, by
 * command word, to init, open, write, the cursor moves or close, while request reads fields of the
 * current record of the held table. Two pieces of state are shared: table_, the open FLSERVER, and
 * current_, the file last made or opened. current_ can outlive table_, so GOTOP or SKIP after
 * CLOSE opens the same file again. init and open close the old table before taking a new one, and
 * openTable installs a table only when it opened.
 */
#include "dde/flaechen_topic.h"

#include "balance_tables/balance_record_writer.h"
#include "balance_tables/balance_table_structure.h"
#include "balance_tables/create_objekt_db.h"
#include "balance_tables/fl_server.h"
#include "base/app_log.h"
#include "dde/project_dde_owner.h"
#include "gui/message_service.h"

namespace tessarin::dde {

namespace {

// QStringList::value gives an empty string for a missing index, so a short argument such as
// "PLAN1" alone reaches the callers with blanks for the other parts.
QString part(const QStringList& parts, int index) {
    return parts.value(index);
}

} // namespace

FlaechenTopic::FlaechenTopic(const ProjectDdeOwner& owner) : owner_(owner) {}

FlaechenTopic::~FlaechenTopic() = default;

QStringList FlaechenTopic::items() const {
    return {QStringLiteral("SYSTEM"),  QStringLiteral("CODE_NR"),   QStringLiteral("BEZEICHNUNG"),
            QStringLiteral("FLAECHE"), QStringLiteral("OBJEKT_ID"), QStringLiteral("SATZ")};
}

QString FlaechenTopic::currentFile() const {
    return current_ ? current_->baseName() : QString();
}

QString FlaechenTopic::folder() const {
    return balance_tables::balanceFolder(owner_.projectField(QStringLiteral("S_PFAD")));
}

// FieldPos counts from one, so the field's structure entry is at pos - 1 and gives the number of
// decimals. For example, a FLAECHE field with two decimals that holds 12.5 answers "12.50".
QString FlaechenTopic::sizeText() const {
    const int pos = table_->FieldPos(QStringLiteral("FLAECHE"));
    const int decimals = pos > 0 ? table_->DBStruct().at(pos - 1).decimals : 0;
    return QString::number(table_->FieldGet(pos).toDouble(), 'f', decimals);
}

// Without a table every item answers empty. SATZ joins code, designation, size and object id with
// "|", e.g. "1234|Wohnbaufläche|12.50|77".
QString FlaechenTopic::request(const QString& item) {
    if (!table_)
        return {};
    // At the end of the table the fields are blank and the size is zero.
    const auto text = [this](const char* field) {
        return table_->FieldGetTrim(field).toString().trimmed();
    };
    if (item == QLatin1String("CODE_NR"))
        return text("CODE_NR");
    if (item == QLatin1String("BEZEICHNUNG"))
        return text("BEZEICHN");
    if (item == QLatin1String("FLAECHE"))
        return sizeText();
    if (item == QLatin1String("OBJEKT_ID"))
        return text("OBJ_ID");
    if (item == QLatin1String("SATZ"))
        return QStringList{text("CODE_NR"), text("BEZEICHN"), sizeText(), text("OBJ_ID")}.join(u'|');
    return {};
}

// Words other than INIT, OPEN and WRITE answer true even when nothing happened, e.g. GOTOP with
// neither table nor file, and so does an unknown word.
bool FlaechenTopic::execute(const DdeCommand& command) {
    const QStringList parts = command.argument.split(u'|');
    const QString& word = command.word;
    // The commands that make, open or write a table answer whether they
    // did; the CAD side must not count a record as written that is not.
    if (word == QLatin1String("INIT"))
        return init(parts);
    if (word == QLatin1String("OPEN"))
        return open(parts);
    if (word == QLatin1String("WRITE"))
        return write(parts);
    if (word == QLatin1String("GOTOP"))
        moveOrOpen(false);
    else if (word == QLatin1String("SKIP"))
        moveOrOpen(true);
    else if (word == QLatin1String("NEXT_CODE"))
        nextCode();
    else if (word == QLatin1String("CLOSE"))
        close();
    return true;
}

// acceptBalanceTable judges the folder and the first three parts. When it refuses, the table held
// so far stays open.
bool FlaechenTopic::init(const QStringList& parts) {
    const std::optional<balance_tables::BalanceTableRequest> request =
        balance_tables::acceptBalanceTable(folder(), part(parts, 0), part(parts, 1), part(parts, 2));
    if (!request)
        return false;
    // The table held so far is let go, also so that it does not block its
    // own creation anew. Until the new one is there, nothing is open.
    close();
    // Clearing current_ here means that a failed creation leaves neither table nor file behind, so
    // a later GOTOP cannot reopen the previous file.
    current_.reset();
    const QString file = request->file.basePath();
    if (!balance_tables::createBalanceTable(*request)) {
        qCWarning(base::balanceLog) << "INIT: balance table" << file
                                    << "not created; the service holds no table";
        return false;
    }
    // current_ is set before the table is opened, so if opening fails, a later GOTOP or SKIP tries
    // the new file again.
    current_ = request->file;
    return openTable(request->file);
}

bool FlaechenTopic::open(const QStringList& parts) {
    const QString name = part(parts, 0);
    const QString kind = part(parts, 1);
    const std::optional<balance_tables::BalanceTableFile> file =
        balance_tables::balanceTableFile(folder(), name, kind);
    if (!file) {
        qCWarning(base::balanceLog) << "OPEN: refused balance table name" << name << "of kind" << kind;
        balance_tables::warnRefusedBalanceTable(name, kind);
        return false;
    }
    if (!file->exists()) {
        // The table in use so far stays in use.
        gui::MessageService::instance().warning(QStringLiteral("Achtung"),
                                                QStringLiteral("Datei ") + kind + QLatin1Char('_') + name +
                                                    QStringLiteral(" nicht gefunden!"));
        return false;
    }
    // The old table is closed only after the new file is known to exist. If openTable then fails,
    // table_ is empty but current_ already names the new file.
    close();
    current_ = file;
    return openTable(*file);
}

bool FlaechenTopic::openTable(const balance_tables::BalanceTableFile& file) {
    // The table is built in a local first, so a table that did not open is never installed in
    // table_.
    auto table = std::make_unique<balance_tables::FLSERVER>(file.tablePath());
    if (!table->Used()) {
        qCWarning(base::balanceLog) << "balance table" << file.tablePath()
                                    << "not opened:" << table->lastError();
        return false;
    }
    table_ = std::move(table);
    return true;
}

bool FlaechenTopic::write(const QStringList& parts) {
    if (!table_) {
        gui::MessageService::instance().warning(QStringLiteral("Write"),
                                                QStringLiteral("Datenbank nicht geöffnet!"));
        return false;
    }
    // The record is made of the code, the designation, the third part read as a number, the object
    // id and an empty fifth value. The answer is whatever writeBalanceRecord reports.
    return balance_tables::writeBalanceRecord(*table_, {part(parts, 0), part(parts, 1),
                                                        balance_tables::numberFromText(part(parts, 2)),
                                                        part(parts, 3), std::nullopt});
}

// When there is no table but a file is known, the call only reopens it and does not move. The move
// happens on the next GOTOP or SKIP.
void FlaechenTopic::moveOrOpen(bool skip) {
    if (!table_) {
        if (current_)
            openTable(*current_);
        return;
    }
    if (skip)
        table_->Skip(1);
    else
        table_->GoTop();
}

// Skips the run of records that share the current CODE_NR. For example, with codes 10, 10, 20,
// starting on the first record it lands on the third; at the end of the run of the last code it
// stops at Eof.
void FlaechenTopic::nextCode() {
    if (!table_ || table_->Eof())
        return;
    const QString code = table_->FieldGetTrim("CODE_NR").toString();
    do {
        table_->Skip(1);
    } while (!table_->Eof() && table_->FieldGetTrim("CODE_NR").toString() == code);
}

// current_ is kept, so the file can be reopened later by a move command.
void FlaechenTopic::close() {
    if (table_)
        table_->Close();
    table_.reset();
}

} // namespace tessarin::dde
