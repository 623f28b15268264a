/*
 * Turns the tessarin-dbf argument list into Options, finds the table file without regard to case,
 * then runs one of four commands on it. info reads only the header. dump, check and reindex open
 * the table through the xbase library and attach the index files named, or the table's own NTX.
 * The driver comes from a CDX index named on the command line, else from the parsed header, else
 * DBFNTX. Results go to `out` and messages to `err`. The answer is 0 on success, 1 when a command
 * fails or check finds problems, and 2 for a call the tool does not understand.
 */
#include "dbf_commands.h"

#include "core/case_insensitive_path.h"
#include "record_format.h"
#include "xbase/dbf_header.h"
#include "xbase/table.h"
#include "xbase/table_check.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace tessarin::tools {
namespace {

using namespace tessarin::xbase;

const char* usage = "Aufruf: tessarin-dbf info DATEI\n"
                    "        tessarin-dbf dump DATEI [--order TAG] [--index INDEXDATEI] [--deleted]\n"
                    "        tessarin-dbf check DATEI [--index INDEXDATEI]...\n"
                    "        tessarin-dbf reindex DATEI [--index INDEXDATEI]...\n";

// `order` and `deleted` are set only for dump. `indexes` keep the order they were named in, and
// the first of them decides the controlling order.
struct Options {
    std::string command;
    std::filesystem::path file;
    std::string order;
    std::vector<std::filesystem::path> indexes;
    bool deleted = false;
};

bool isCommand(const std::string& word) {
    return word == "info" || word == "dump" || word == "check" || word == "reindex";
}

// A command line the tool does not understand: what is wrong, then the usage.
bool wrongCall(std::ostream& err, const std::string& what) {
    err << what << "\n" << usage;
    return false;
}

// The command comes first, then the file, then options in any order. Each option is accepted only
// where it applies, so "--deleted" after check, or "--order" with no word after it, ends as
// "Unbekannte Angabe". A repeated "--order" keeps the last tag; each "--index" adds a file.
bool parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    if (args.empty())
        return wrongCall(err, "Es fehlen der Befehl und die Datei.");
    o.command = args[0];
    if (!isCommand(o.command))
        return wrongCall(err, "Unbekannter Befehl: " + o.command);
    if (args.size() < 2)
        return wrongCall(err, "Es fehlt die Datei.");
    o.file = args[1];
    for (std::size_t i = 2; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--deleted" && o.command == "dump") {
            o.deleted = true;
        } else if (a == "--order" && i + 1 < args.size() && o.command == "dump") {
            o.order = args[++i];
        } else if (a == "--index" && i + 1 < args.size()) {
            o.indexes.emplace_back(args[++i]);
        } else {
            return wrongCall(err, "Unbekannte Angabe: " + a);
        }
    }
    return true;
}

// The table's file, found without regard to case, ".DBF" added where the
// name has no extension; nothing, after saying so, where there is none.
std::optional<std::filesystem::path> tableFile(const std::filesystem::path& given, std::ostream& err) {
    // ".DBF" is added only when there is no extension: "kunden" is looked up as "kunden.DBF",
    // while "kunden.dbf" is looked up as given.
    std::filesystem::path p = given;
    if (!p.has_extension())
        p += ".DBF";
    if (auto found = findExistingPath(p))
        return *found;
    err << "Die Tabelle " << p.string() << " wurde nicht gefunden\n";
    return std::nullopt;
}

// An index file named with the extension of the CDX driver asks for that
// driver; "" when none does.
std::string driverOfNamedIndexes(const Options& o) {
    // The first index with a CDX extension decides. Named indexes with any other extension return
    // "" and leave the choice of driver to the caller.
    for (const auto& index : o.indexes) {
        const std::string ext = index.extension().string();
        if (ext == ".cdx" || ext == ".CDX")
            return "DBFCDX";
    }
    return {};
}

// Compares only the stems, so "names.ntx" and "NAMES.CDX" count as the same name. The cast to
// unsigned char keeps toupper defined for bytes above 127.
bool equalsIgnoreCaseName(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::string x = a.stem().string(), y = b.stem().string();
    if (x.size() != y.size())
        return false;
    for (std::size_t i = 0; i < x.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(x[i])) != std::toupper(static_cast<unsigned char>(y[i])))
            return false;
    return true;
}

// At least two hex digits: 3 becomes "0x03" and 0xF5 becomes "0xF5".
std::string hex(unsigned value) {
    char b[8];
    std::snprintf(b, sizeof b, "0x%02X", value);
    return b;
}

// Parses only the head of the file and never opens the table, so it can describe a table whose
// records or indexes could not be read. Fields are numbered from 1 in the listing.
int info(const std::filesystem::path& path, std::ostream& out, std::ostream& err) {
    std::uint64_t size = 0;
    DbfHeader header;
    const std::string head = readHead(path, size);
    Status st = parseDbfHeader(head, size, header);
    if (!st) {
        err << path.string() << ": " << st.message() << "\n";
        return 1;
    }
    char date[16];
    // yyyymmdd from the header's own year, month and day fields.
    std::snprintf(date, sizeof date, "%04d%02d%02d", header.year, header.month, header.day);
    out << "Datei\t" << path.string() << "\n"
        << "Typ\t" << hex(header.version) << "\n"
        << "Datum\t" << date << "\n"
        << "Sätze\t" << header.recordCount << "\n"
        << "Kopflänge\t" << header.headerLength << "\n"
        << "Satzlänge\t" << header.recordLength << "\n"
        << "Kennzeichen\t" << hex(header.flags) << "\n"
        << "Codepage\t" << hex(header.codePage) << "\n"
        << "Treiber\t" << header.driver() << "\n"
        << "Felder\t" << header.fields.size() << "\n";
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const FieldInfo& f = header.fields[i].info;
        out << (i + 1) << "\t" << f.name << "\t" << f.type << "\t" << f.length << "\t" << f.decimals << "\n";
    }
    return 0;
}

// Attaches the index files named, or else the NTX of the table's own name,
// which belongs to it by convention.
Status attachIndexes(Table& table, const Options& o) {
    // A copy, so that adding the own NTX leaves `o.indexes` empty; that emptiness below keeps the
    // controlling order from being chosen for an index nobody named.
    std::vector<std::filesystem::path> indexes = o.indexes;
    // Only for DBFNTX, and only when no index was named: for KUNDEN.DBF a file KUNDEN.ntx is
    // looked up in any case. None found is no error.
    if (indexes.empty() && table.driver() == "DBFNTX") {
        std::filesystem::path own = table.path();
        own.replace_extension(".ntx");
        if (auto found = findExistingPath(own))
            indexes.push_back(*found);
    }
    // The first file that cannot be attached ends the loop with its status; files attached before
    // it stay attached.
    for (const auto& index : indexes)
        if (Status st = table.setIndex(index); !st)
            return st;
    if (!o.indexes.empty()) {
        // The first order of the first file named is the controlling one.
        for (IndexFile* file : table.indexFiles())
            if (equalsIgnoreCaseName(file->path(), o.indexes.front()) && !file->orders().empty())
                return table.setOrder(file->orders().front()->definition().tagName);
    }
    return Status::success();
}

// The header is parsed only to pick the driver. A header that fails still lets Table::open try
// with DBFNTX, and `st` is passed on to the open. With `exclusive` set, as reindex does, the first
// two open options are false, so the table is not opened shared.
std::unique_ptr<Table> openTable(const std::filesystem::path& path, const Options& o, bool exclusive,
                                 std::ostream& err) {
    std::uint64_t size = 0;
    DbfHeader header;
    const std::string head = readHead(path, size);
    Status st = parseDbfHeader(head, size, header);
    std::string driver = driverOfNamedIndexes(o);
    if (driver.empty())
        driver = st ? header.driver() : "DBFNTX";
    auto table = Table::open(path, OpenOptions{!exclusive, !exclusive, driver}, st);
    if (table)
        st = attachIndexes(*table, o);
    // A failed open or a failed attach ends here with its message, and the table, if one was
    // opened, is destroyed with the unique_ptr.
    if (!st) {
        err << st.message() << "\n";
        return nullptr;
    }
    return table;
}

int dump(const std::filesystem::path& path, const Options& o, std::ostream& out, std::ostream& err) {
    auto table = openTable(path, o, false, err);
    if (!table)
        return 1;
    // Natural order unless an order or an index file was asked for.
    const Status ordered = !o.order.empty()    ? table->setOrder(o.order)
                           : o.indexes.empty() ? table->setOrder(0)
                                               : Status::success();
    if (!ordered) {
        err << ordered.message() << "\n";
        // An order asked for by name may be one of a structural index that
        // the open found damaged.
        if (table->orderDamaged())
            err << table->orderDamage() << "\n";
        return 1;
    }
    // A static setting, so it holds for every table in the process: deleted records are hidden
    // unless "--deleted" was given.
    Table::setDeletedHidden(!o.deleted);
    // A failed step stands at the end of the file: its status, not the end,
    // says whether every record came.
    Status st = table->goTop();
    for (std::string line; st && !table->eof(); st = table->skip()) {
        // A memo that cannot be read stops the dump with that record. The lines already written
        // stay on `out`.
        st = formatRecord(*table, line);
        if (!st)
            break;
        out << line << "\n";
    }
    if (!st) {
        err << st.message() << "\n";
        return 1;
    }
    return 0;
}

// A failed open or attach gives 1 before anything is reported. Otherwise notes come out as OK
// lines and problems as FEHLER lines, and any problem makes the answer 1.
int check(const std::filesystem::path& path, const Options& o, std::ostream& out, std::ostream& err) {
    CheckReport report;
    Status st = Status::success();
    auto table = openForCheck(path, driverOfNamedIndexes(o), report, st);
    // attachIndexes runs only when a table was opened, and checkTable only when attaching
    // succeeded.
    if (table && (st = attachIndexes(*table, o))) {
        // Deleted records are not hidden while checking, so they are read and checked like the
        // others.
        Table::setDeletedHidden(false);
        st = checkTable(*table, CheckScope::RecordsAndOrders, report);
    }
    if (!st) {
        err << st.message() << "\n";
        return 1;
    }
    for (const auto& n : report.notes)
        out << "OK\t" << n << "\n";
    for (const auto& p : report.problems)
        out << "FEHLER\t" << p << "\n";
    return report.ok() ? 0 : 1;
}

int reindex(const std::filesystem::path& path, const Options& o, std::ostream& out, std::ostream& err) {
    auto table = openTable(path, o, true, err);
    if (!table)
        return 1;
    // Opened exclusively by openTable, so no other process writes the table while its orders are
    // rebuilt.
    Status st = table->reindex();
    if (!st) {
        err << st.message() << "\n";
        return 1;
    }
    // Counted before close, while the table is still open.
    const std::size_t orders = table->orderNames().size();
    // A failing close also gives 1 and no OK line, even after a successful rebuild.
    st = table->close();
    if (!st) {
        err << st.message() << "\n";
        return 1;
    }
    out << "OK\t" << orders << " Aufträge neu aufgebaut\n";
    return 0;
}

} // namespace

int runDbfTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Help only when it is the sole argument: "dump --help" takes "--help" as the file name.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        out << usage;
        return 0;
    }
    Options o;
    // 2 is the exit code for a call the tool does not understand. parse has already written the
    // reason and the usage.
    if (!parse(args, o, err))
        return 2;
    const std::optional<std::filesystem::path> path = tableFile(o.file, err);
    if (!path)
        return 1;
    if (o.command == "info")
        return info(*path, out, err);
    if (o.command == "dump")
        return dump(*path, o, out, err);
    if (o.command == "check")
        return check(*path, o, out, err);
    // parse lets only four commands through, so whatever is not info, dump or check is reindex.
    return reindex(*path, o, out, err);
}

} // namespace tessarin::tools
