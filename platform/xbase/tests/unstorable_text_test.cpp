// Text the tables cannot hold. A character or memo field is written with a
// text holding a character that has no Windows-1252 byte, or a character
// field with a text longer than it, through every way the engine writes
// one: refused, naming the character or the length, and each of the
// table's files (table, memo, index) stays byte for byte as it was, also after
// the writer commits and closes. Windows-1252 letters are stored as their
// bytes. With the NTX and the CDX driver.
#include "other_program.h"
#include "support/table_letters.h"
#include "support/temp_folder.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

namespace tessarin::xbase {
namespace {

using tessarin::testing::kStorableTexts;
using tessarin::testing::kUnstorableTexts;
using tessarin::testing::TempFolder;

class UnstorableText : public ::testing::TestWithParam<std::string> {
protected:
    static constexpr int kName = 2;
    static constexpr int kText = 3;

    bool cdx() const { return GetParam() == "DBFCDX"; }
    std::filesystem::path table() const { return dir / "T.DBF"; }

    // ID C3, NAME C20, TEXT M, ordered by NAME; two records.
    void SetUp() override {
        ASSERT_TRUE(Table::create(table(), {{"ID", 'C', 3, 0}, {"NAME", 'C', 20, 0}, {"TEXT", 'M', 10, 0}},
                                  GetParam()));
        auto t = open();
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->createOrder("NAME", cdx() ? "" : "TNAME", "UPPER(NAME)"));
        for (const char* id : {"1", "2"}) {
            ASSERT_TRUE(t->append());
            ASSERT_TRUE(t->fieldPut(1, Value(std::string(id))));
            ASSERT_TRUE(t->fieldPut(kName, Value(std::string("Name ") + id)));
            ASSERT_TRUE(t->fieldPut(kText, Value(std::string("Text ") + id)));
        }
        ASSERT_TRUE(t->close());
    }

    std::unique_ptr<Table> open() {
        Status st = Status::success();
        auto t = Table::open(table(), OpenOptions{true, false, GetParam()}, st);
        if (t && !cdx() && std::filesystem::exists(dir / "TNAME.NTX") && !t->setIndex(dir / "TNAME.NTX"))
            return nullptr;
        return t;
    }

    using Writes = std::map<std::string, std::function<Status(Table&, const std::string&)>>;
    // The ways the engine writes the NAME field of a record.
    static Writes writesOfName() {
        return {
            {"a character field",
             [](Table& t, const std::string& text) {
                 return t.goTo(1) ? t.fieldPut(kName, Value(text)) : Status::failure("goTo");
             }},
            {"an appended record",
             [](Table& t, const std::string& text) {
                 return t.appendRecord({{1, Value(std::string("3"))}, {kName, Value(text)}});
             }},
        };
    }

    TempFolder dir;
};

TEST_P(UnstorableText, IsRefusedNamingTheCharacterAndWritesNothing) {
    Writes writes = writesOfName();
    writes.emplace("a memo field", [](Table& t, const std::string& text) {
        return t.goTo(2) ? t.fieldPut(kText, Value(text)) : Status::failure("goTo");
    });
    const auto before = filesIn(dir.path());
    for (const auto& c : kUnstorableTexts) {
        for (const auto& [what, write] : writes) {
            SCOPED_TRACE(std::string(c.text) + " into " + what);
            auto t = open();
            ASSERT_TRUE(t);
            const Status refused = write(*t, c.text);
            EXPECT_FALSE(refused);
            EXPECT_NE(refused.message().find(std::string("„") + c.character + "“ (" + c.codePoint + ")"),
                      std::string::npos)
                << refused.message();
            EXPECT_TRUE(t->commit());
            EXPECT_TRUE(t->close());
            EXPECT_TRUE(filesIn(dir.path()) == before) << "a file of the table changed";
        }
    }
}

// A text longer than its character field, counted in the field's bytes and
// blanks at its end aside, is refused through every way the engine writes a
// record, naming its length and the limit; no file changes. Nothing is cut.
TEST_P(UnstorableText, TextLongerThanItsFieldIsRefusedAndWritesNothing) {
    const Writes writes = writesOfName();
    std::string umlauts;
    for (int i = 0; i < 21; ++i)
        umlauts += "ä";
    const std::string texts[] = {std::string(21, 'x'), umlauts, std::string(20, 'x') + "ß   "};
    const auto before = filesIn(dir.path());
    for (const std::string& text : texts) {
        for (const auto& [what, write] : writes) {
            SCOPED_TRACE(text + " into " + what);
            auto t = open();
            ASSERT_TRUE(t);
            const Status refused = write(*t, text);
            EXPECT_FALSE(refused);
            // The table names its file after the field's refusal.
            EXPECT_EQ(
                refused.message().rfind(
                    "Der Wert für das Feld NAME ist 21 Zeichen lang; das Feld fasst höchstens 20 Zeichen.",
                    0),
                0u)
                << refused.message();
            EXPECT_TRUE(t->commit());
            EXPECT_TRUE(t->close());
            EXPECT_TRUE(filesIn(dir.path()) == before) << "a file of the table changed";
        }
    }
    auto t = open();
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->goTo(1));
    ASSERT_TRUE(t->fieldPut(kName, Value(umlauts.substr(2) + "      ")));
    EXPECT_EQ(std::string(t->rawField(kName - 1)), std::string(20, '\xE4'));
}

TEST_P(UnstorableText, Windows1252LettersAreStoredAsTheirBytes) {
    for (const auto& c : kStorableTexts) {
        SCOPED_TRACE(c.text);
        auto t = open();
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->goTo(1));
        ASSERT_TRUE(t->fieldPut(kName, Value(std::string(c.text))));
        ASSERT_TRUE(t->fieldPut(kText, Value(std::string(c.text))));
        ASSERT_TRUE(t->commit());
        ASSERT_TRUE(t->close());

        t = open();
        ASSERT_TRUE(t);
        ASSERT_TRUE(t->goTo(1));
        const std::string stored(c.cp1252);
        EXPECT_EQ(std::string(t->rawField(kName - 1)), stored + std::string(20 - stored.size(), ' '));
        std::string memo;
        ASSERT_TRUE(t->readMemo(kText - 1, memo));
        EXPECT_EQ(memo, stored);
        EXPECT_EQ(t->fieldGet(kText).text(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Drivers, UnstorableText, ::testing::Values("DBFNTX", "DBFCDX"));

} // namespace
} // namespace tessarin::xbase
