/*
 * Makes a change to a shared table from another process. Each public function builds a list of
 * steps, and changeElsewhere runs that list in a forked child that opens the table shared, moves
 * to the record, locks it, runs the steps, commits and unlocks. The child's exit status tells
 * which step failed. TableOpenElsewhere instead keeps a child holding the table open and talks to
 * it over two pipes: one reports whether the open worked, and the other keeps the child waiting
 * until it is closed.
 */
#include "support/other_workstation.h"

#include "support/child_process.h"
#include "xbase/table.h"

#include <cerrno>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>

#include <unistd.h>

namespace tessarin::testing {

namespace {

using xbase::Status;
using xbase::Table;

using Step = std::function<Status(Table&)>;

// Opens the table shared in a child process, stands on the record under its
// lock and runs the steps; the child's exit status is the number of the
// step that failed (opening is 1), or 0.
int changeElsewhere(const std::string& path, std::uint32_t recno, const std::string& driver,
                    const std::vector<Step>& steps) {
    return exitStatusOfForked([&] {
        Status status = Status::success();
        auto table = Table::open(path, xbase::OpenOptions{true, false, driver}, status);
        if (!table) {
            std::fprintf(stderr, "the other workstation: %s\n", status.message().c_str());
            return 1;
        }
        std::vector<Step> all{[recno](Table& t) { return t.goTo(recno); },
                              [recno](Table& t) {
                                  return t.lockRecord(recno);
                              }};
        all.insert(all.end(), steps.begin(), steps.end());
        all.push_back([](Table& t) { return t.commit(); });
        all.push_back([](Table& t) { return t.unlock(); });
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (Status st = all[i](*table); !st) {
                // Step index i is reported as i + 2, because 1 means the open failed: goTo is 2,
                // lockRecord 3 and the caller's first step 4.
                std::fprintf(stderr, "the other workstation, step %zu: %s\n", i + 2, st.message().c_str());
                return static_cast<int>(i) + 2;
            }
        }
        // 100 sets a failed close apart from every step number.
        return table->close() ? 0 : 100;
    });
}

std::vector<Step> writing(const FieldTexts& fields) {
    std::vector<Step> steps;
    for (const auto& field : fields) {
        steps.push_back([field](Table& t) {
            // A number field takes the text's number.
            const int pos = t.fieldPos(field.first);
            // A position of 0 or below is taken as no such field, and the text is then written as
            // it is.
            const bool number = pos > 0 && t.structure().at(pos - 1).type == 'N';
            return t.fieldPut(field.first,
                              number ? xbase::Value(std::stod(field.second)) : xbase::Value(field.second));
        });
    }
    return steps;
}

} // namespace

int deleteElsewhere(const std::string& table, std::uint32_t recno, const std::string& driver) {
    return changeElsewhere(table, recno, driver, {[](Table& t) {
                               return t.deleteRecord();
                           }});
}

int recycleElsewhere(const std::string& table, std::uint32_t recno, const FieldTexts& fields,
                     const std::string& driver) {
    // Blanks each field except memo fields with an empty value, then deletes the record. In the
    // exit status this step is 4, the recall is 5 and the first written field is 6.
    std::vector<Step> steps{[](Table& t) {
        for (int pos = 1; pos <= t.fieldCount(); ++pos) {
            if (t.structure().at(pos - 1).type == 'M') {
                continue; // memo texts stay in the memo file, unreferenced or not
            }
            if (Status st = t.fieldPut(pos, xbase::Value()); !st) {
                return st;
            }
        }
        return t.deleteRecord();
    }};
    steps.push_back([](Table& t) { return t.recall(); });
    for (Step& step : writing(fields)) {
        steps.push_back(std::move(step));
    }
    return changeElsewhere(table, recno, driver, steps);
}

int writeElsewhere(const std::string& table, std::uint32_t recno, const FieldTexts& fields,
                   const std::string& driver) {
    return changeElsewhere(table, recno, driver, writing(fields));
}

TableOpenElsewhere::TableOpenElsewhere(const std::string& table, const std::string& driver) {
    int opened[2];
    int release[2];
    if (::pipe(opened) != 0)
        return;
    if (::pipe(release) != 0) {
        ::close(opened[0]);
        ::close(opened[1]);
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(opened[0]);
        ::close(release[1]);
        Status status = Status::success();
        auto held = Table::open(table, xbase::OpenOptions{true, false, driver}, status);
        if (!held)
            std::fprintf(stderr, "the other workstation: %s\n", status.message().c_str());
        const char said = held ? 'o' : 'x';
        char ignored = 0;
        const bool told = ::write(opened[1], &said, 1) == 1;
        // Blocks until the parent closes its end of the release pipe; read then returns 0 and the
        // child ends. The child waits only if its answer reached the parent.
        while (told && ::read(release[0], &ignored, 1) > 0) {
        }
        ::_exit(held ? 0 : 1);
    }
    ::close(opened[1]);
    ::close(release[0]);
    release_ = release[1];
    char said = 0;
    // If fork failed or the child ended without writing, said stays 0 and open_ is false.
    while (pid_ > 0 && ::read(opened[0], &said, 1) < 0 && errno == EINTR) {
    }
    ::close(opened[0]);
    open_ = said == 'o';
}

TableOpenElsewhere::~TableOpenElsewhere() {
    // Closing first lets the child's read return; waiting before it would wait forever.
    if (release_ >= 0)
        ::close(release_);
    if (pid_ > 0)
        exitStatusOf(pid_);
}

} // namespace tessarin::testing
