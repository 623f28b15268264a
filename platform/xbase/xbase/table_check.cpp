#include "xbase/table_check.h"

#include "core/case_insensitive_path.h"
#include "core/open_file_table.h"
#include "xbase/check_locks.h"
#include "xbase/dbf_header.h"
#include "xbase/field_codec.h"
#include "xbase/file_io.h"
#include "xbase/ntx_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace tessarin::xbase {

std::string readHead(const std::filesystem::path& path, std::uint64_t& size) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes(65536, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    return bytes;
}

namespace {

// Enough for any DBF header.
constexpr std::uint64_t kHeadBytes = 65536;

// The first bytes of the open file and its size; "" when they cannot be read.
std::string headOf(int fd, std::uint64_t& size) {
    size = sizeOfFile(fd);
    std::string bytes(static_cast<std::size_t>(std::min(size, kHeadBytes)), '\0');
    if (!readAt(fd, bytes.data(), bytes.size(), 0))
        bytes.clear();
    return bytes;
}

void reportDamagedHead(const Status& parsed, CheckReport& report) {
    report.problems.push_back("Dateikopf: " + parsed.message());
    report.fileDamaged = true;
}

// The file as it stands under the check's locks against its header (sizes,
// counts, end marker). Only the header and the last byte are read: a table
// of any size is checked in constant memory.
void checkFileLayout(const CheckLocks& locks, CheckReport& report) {
    std::uint64_t size = 0;
    const std::string head = headOf(locks.file(), size);
    DbfHeader header;
    if (Status st = parseDbfHeader(head, size, header); !st) {
        reportDamagedHead(st, report);
        return;
    }
    char last = 0;
    if (!readAt(locks.file(), &last, 1, size - 1))
        last = 0;
    const std::uint64_t data = size - header.headerLength;
    const std::uint64_t whole = data / header.recordLength;
    const std::uint64_t rest = data % header.recordLength;
    const std::size_t problemsBefore = report.problems.size();
    if (header.recordCount != whole)
        report.problems.push_back("Der Dateikopf nennt " + std::to_string(header.recordCount) +
                                  " Sätze, die Datei enthält " + std::to_string(whole));
    if (rest == 1 && last != '\x1A')
        report.problems.push_back("Ein Byte nach dem letzten Satz ist nicht die Endemarke 0x1A");
    else if (rest > 1)
        report.notes.push_back("Nach dem letzten ganzen Satz stehen " + std::to_string(rest) +
                               " weitere Bytes");
    if (report.problems.size() > problemsBefore)
        report.fileDamaged = true;
    else
        report.notes.push_back("Dateikopf und Dateigröße geprüft");
}

// Every record's fields and memo references, in the table held still.
void checkRecordsHeld(Table& table, CheckReport& report) {
    const std::uint32_t count = table.recCount();
    std::uint32_t problems = 0;
    auto problem = [&](std::uint32_t r, const std::string& text) {
        if (++problems <= 100)
            report.problems.push_back("Satz " + std::to_string(r) + ": " + text);
    };
    for (std::uint32_t r = 1; r <= count; ++r) {
        if (Status read = table.goTo(r); !read) {
            problem(r, read.message());
            continue;
        }
        for (int i = 0; i < table.fieldCount(); ++i) {
            const FieldInfo& f = table.fieldInfo(i);
            const std::string_view raw = table.rawField(i);
            const bool blank = raw.find_first_not_of(' ') == std::string_view::npos;
            if (blank)
                continue;
            switch (f.type) {
            case 'N': {
                if (raw.find_first_not_of('*') == std::string_view::npos)
                    break; // a value that did not fit
                const std::string_view t = raw.substr(raw.find_first_not_of(' '));
                if (decodeNumber(raw) == 0 && t.find_first_not_of("0.-") != std::string_view::npos)
                    problem(r, "Feld " + f.name + " ist keine Zahl: \"" + std::string(raw) + "\"");
                break;
            }
            case 'D':
                if (!XDate::fromDtos(raw))
                    problem(r, "Feld " + f.name + " ist kein Datum: \"" + std::string(raw) + "\"");
                break;
            case 'L':
                if (std::string_view("TtFfYyNn?").find(raw[0]) == std::string_view::npos)
                    problem(r, "Feld " + f.name + " ist kein Wahrheitswert: \"" + std::string(raw) + "\"");
                break;
            case 'M': {
                std::string memo;
                if (decodeMemoBlock(raw) == 0 && raw.size() != 4)
                    problem(r, "Feld " + f.name + " ist kein Memoverweis: \"" + std::string(raw) + "\"");
                else if (Status read = table.readMemo(i, memo); !read)
                    problem(r, "Feld " + f.name + ": " + read.message());
                else if (decodeMemoBlock(raw) != 0 && memo.empty())
                    problem(r, "Feld " + f.name + " verweist auf einen leeren Memoblock");
                break;
            }
            default:
                break;
            }
        }
    }
    if (problems > 100)
        report.problems.push_back("... und " + std::to_string(problems - 100) + " weitere Fehler in Sätzen");
    report.notes.push_back(std::to_string(count) + " Sätze geprüft");
}

// Every attached order against the records, in the table held still.
void checkOrdersHeld(Table& table, const CheckLocks& locks, CheckReport& report) {
    // What opening found (a structural CDX without tags, or none where the
    // header names one), and each NTX tree whole: opening reads only its
    // header and root.
    if (table.orderDamaged())
        report.problems.push_back(table.orderDamage());
    if (Status structural = table.structuralIndexPresent(); !structural)
        report.problems.push_back(structural.message());
    for (IndexFile* file : table.indexFiles())
        if (auto* ntx = dynamic_cast<NtxFile*>(file))
            if (Status tree = ntx->order().verify(); !tree)
                report.problems.push_back(tree.message());
    std::vector<std::pair<IndexFile*, IndexOrder*>> orders;
    for (IndexFile* file : table.indexFiles())
        for (IndexOrder* order : file->orders())
            orders.emplace_back(file, order);
    for (const auto& [file, order] : orders) {
        const std::string& tag = order->definition().tagName;
        std::vector<KeyEntry> expected;
        for (std::uint32_t r = 1, n = table.recCount(); r <= n; ++r) {
            if (!table.goTo(r))
                continue; // checkRecords reports the record
            std::string key;
            bool included = false;
            if (table.orderKey(*order, key, included) && included)
                expected.push_back(KeyEntry{key, r});
        }
        std::vector<KeyEntry> actual = order->entries();
        // A CDX tag whose walk found its tree damaged (pages out of place,
        // leaves not linked in key order) gives no entries: the damage is
        // named. An NTX tree was looked at whole above.
        if (Status walked = file->navigationDamage(); !walked && !dynamic_cast<NtxFile*>(file))
            report.problems.push_back(walked.message());
        auto byKeyThenRecord = [](const KeyEntry& a, const KeyEntry& b) {
            return a.encodedKey != b.encodedKey ? a.encodedKey < b.encodedKey : a.recno < b.recno;
        };
        if (order->definition().unique) {
            // A unique order keeps the first record of equal keys only.
            std::stable_sort(expected.begin(), expected.end(), byKeyThenRecord);
            expected.erase(std::unique(expected.begin(), expected.end(),
                                       [](const KeyEntry& a, const KeyEntry& b) {
                                           return a.encodedKey == b.encodedKey;
                                       }),
                           expected.end());
        }
        std::sort(expected.begin(), expected.end(), byKeyThenRecord);
        std::vector<KeyEntry> sortedActual = actual;
        std::sort(sortedActual.begin(), sortedActual.end(), byKeyThenRecord);
        std::vector<KeyEntry> missing, extra;
        std::set_difference(expected.begin(), expected.end(), sortedActual.begin(), sortedActual.end(),
                            std::back_inserter(missing), byKeyThenRecord);
        std::set_difference(sortedActual.begin(), sortedActual.end(), expected.begin(), expected.end(),
                            std::back_inserter(extra), byKeyThenRecord);
        // A record another program is appending right now gets its keys
        // once the check lets go.
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [&](const KeyEntry& e) { return locks.recordBusy(e.recno); }),
                      missing.end());
        for (std::size_t i = 0; i < missing.size() && i < 20; ++i)
            report.problems.push_back("Auftrag " + tag + ": Satz " + std::to_string(missing[i].recno) +
                                      " fehlt im Index");
        for (std::size_t i = 0; i < extra.size() && i < 20; ++i)
            report.problems.push_back("Auftrag " + tag + ": Indexeintrag für Satz " +
                                      std::to_string(extra[i].recno) + " passt zu keinem Satz");
        // The walk must come in key order.
        bool ordered = true;
        for (std::size_t i = 1; i < actual.size() && ordered && !order->definition().descending; ++i)
            ordered = actual[i - 1].encodedKey <= actual[i].encodedKey;
        if (!ordered)
            report.problems.push_back("Auftrag " + tag + ": die Schlüssel stehen nicht in ihrer Reihenfolge");
        report.notes.push_back("Auftrag " + tag + " geprüft (" + std::to_string(actual.size()) +
                               " Schlüssel)");
    }
}

} // namespace

std::unique_ptr<Table> openForCheck(const std::filesystem::path& path, std::string_view driver,
                                    CheckReport& report, Status& status) {
    status = Status::success();
    const std::filesystem::path file = findExistingPath(path).value_or(path);
    // The header is read through an open that holds the file's share lock
    // from here until the table's own open holds it too: a program that
    // opens the table exclusively to write it is out all the while.
    std::string error;
    const int fd =
        OpenFileTable::open(file, OpenFileTable::Access::ReadOnly, OpenFileTable::Share::Shared, error);
    // A file that is there and cannot be opened (another program has it
    // exclusively) is not checked; one that is not there has no header.
    std::error_code missing;
    if (fd < 0 && std::filesystem::exists(file, missing)) {
        status = Status::failure("Die Tabelle " + file.string() + " kann nicht geöffnet werden: " + error);
        return nullptr;
    }
    std::uint64_t size = 0;
    const std::string head = fd >= 0 ? headOf(fd, size) : std::string();
    DbfHeader header;
    std::unique_ptr<Table> table;
    if (Status parsed = parseDbfHeader(head, size, header); !parsed)
        reportDamagedHead(parsed, report);
    else
        table = Table::open(
            file, OpenOptions{true, true, driver.empty() ? header.driver() : std::string(driver)}, status);
    OpenFileTable::close(fd);
    return table;
}

Status checkTable(Table& table, CheckScope scope, CheckReport& report) {
    const CheckLocks locks(table);
    if (!locks.status())
        return locks.status();
    checkFileLayout(locks, report);
    if (report.fileDamaged)
        return Status::success();
    checkRecordsHeld(table, report);
    if (scope == CheckScope::RecordsAndOrders)
        checkOrdersHeld(table, locks, report);
    return Status::success();
}

void checkRecords(Table& table, CheckReport& report) {
    const CheckLocks locks(table);
    if (!locks.status())
        report.problems.push_back(locks.status().message());
    else
        checkRecordsHeld(table, report);
}

void checkOrders(Table& table, CheckReport& report) {
    const CheckLocks locks(table);
    if (!locks.status())
        report.problems.push_back(locks.status().message());
    else
        checkOrdersHeld(table, locks, report);
}

} // namespace tessarin::xbase
