/*
 * Checks the expression engine against one record that holds every field named by the system's
 * index keys and filters. SetUp creates and opens table ALL, appends one record and fills it. The
 * eval and key helpers compile text against that table and then evaluate it on the current record.
 * The tests cover the system's list of keys, the exact form in which keys are built, single
 * functions and operators, and numbers under a German locale. They also cover compile and runtime
 * errors, which must give a nil value rather than a crash.
 */
#include "core/xdate.h"
#include "support/german_number_format.h"
#include "support/temp_folder.h"
#include "xbase/expression.h"
#include "xbase/table.h"

#include <gtest/gtest.h>

namespace tessarin::xbase {
namespace {

using tessarin::testing::TempFolder;

// A table with every field that the system's key and filter expressions name.
class ExpressionTest : public ::testing::Test {
protected:
    void SetUp() override {
        const Structure fields = {
            {"NR", 'N', 4, 0},          {"NAME", 'C', 20, 0},     {"P_NR", 'N', 8, 0},
            {"Z_NAME", 'C', 100, 0},    {"D_BEARB", 'D', 8, 0},   {"BIL_NR", 'N', 3, 0},
            {"PARENTNAME", 'C', 20, 0}, {"LG_NR", 'N', 4, 0},     {"LAYER", 'C', 30, 0},
            {"CODE_14", 'C', 10, 0},    {"CODE_JOP", 'C', 10, 0}, {"CODE_NR", 'C', 10, 0},
            {"LINDAT", 'C', 20, 0},     {"LTYP", 'C', 20, 0},     {"NUTZUNG", 'C', 20, 0},
            {"OBJ_ID", 'C', 20, 0},     {"PROJEKT", 'C', 8, 0},   {"SB_CODE", 'C', 10, 0},
            {"SEARCHKEY", 'C', 20, 0},  {"LINKFILE", 'C', 20, 0}, {"LINK_OBJ", 'C', 20, 0},
            {"ALT_CODE", 'C', 10, 0},   {"FLAECHE", 'N', 1, 0},   {"BETRAG", 'N', 8, 2},
            {"AKTIV", 'L', 1, 0},       {"INFO", 'M', 10, 0},
        };
        ASSERT_TRUE(Table::create(dir / "ALL", fields));
        Status st = Status::success();
        table = Table::open(dir / "ALL", OpenOptions{false, false, "DBFNTX"}, st);
        ASSERT_TRUE(table) << st.message();
        ASSERT_TRUE(table->append());
        // fieldPut counts fields from 1 while fieldInfo counts from 0, hence i - 1.
        for (int i = 1; i <= table->fieldCount(); ++i) {
            const FieldInfo& f = table->fieldInfo(i - 1);
            // Each text field first gets "wert " plus its name, so no key built from it is empty.
            // The fixed values below then overwrite some of these.
            if (f.type == 'C') {
                // As much as the field holds: a longer text would be refused.
                EXPECT_TRUE(table->fieldPut(i, Value(("wert " + f.name).substr(0, std::size_t(f.length)))));
            }
        }
        // Later tests rely on these values, for example P_NR 12 and D_BEARB 2000-01-05 in the
        // drawing key.
        EXPECT_TRUE(table->fieldPut("NR", Value(1)));
        EXPECT_TRUE(table->fieldPut("P_NR", Value(12)));
        EXPECT_TRUE(table->fieldPut("Z_NAME", Value("plan1.dwg")));
        EXPECT_TRUE(table->fieldPut("D_BEARB", Value(*XDate::fromYmd(2000, 1, 5))));
        EXPECT_TRUE(table->fieldPut("BIL_NR", Value(7)));
        EXPECT_TRUE(table->fieldPut("LG_NR", Value(33)));
        EXPECT_TRUE(table->fieldPut("FLAECHE", Value(1)));
        EXPECT_TRUE(table->fieldPut("BETRAG", Value(12.5)));
        EXPECT_TRUE(table->fieldPut("NAME", Value("Größe")));
        EXPECT_TRUE(table->fieldPut("INFO", Value("memo text")));
    }

    // A compile failure is only recorded as a test failure; evaluation still runs. Runtime errors
    // go to runtime when a status is passed.
    Value eval(const std::string& text, Status* runtime = nullptr) {
        Expression e;
        Status st = e.compile(text, *table);
        EXPECT_TRUE(st) << st.message();
        return e.evaluate(*table, runtime);
    }

    // A key that is not text counts as a failure and yields an empty string. The comparison that
    // follows then fails instead of std::get throwing.
    std::string key(const std::string& text) {
        Expression e;
        Status st = e.compile(text, *table);
        EXPECT_TRUE(st) << st.message();
        KeyValue k = e.evaluateKey(*table);
        EXPECT_TRUE(std::holds_alternative<std::string>(k)) << text;
        return std::holds_alternative<std::string>(k) ? std::get<std::string>(k) : std::string();
    }

    TempFolder dir;
    std::unique_ptr<Table> table;
};

// Pads s with blanks or cuts it to exactly n characters, as a fixed-width field stores it.
std::string pad(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

TEST_F(ExpressionTest, EveryKeyAndFilterOfTheSystemEvaluates) {
    const char* expressions[] = {
        "STR(BIL_NR,3,0)+UPPER(NAME)",
        "STR(BIL_NR,3,0)+UPPER(PARENTNAME)",
        "STR(LG_NR,4,0)+UPPER(LAYER)",
        "STR(LG_NR,4,0)+UPPER(NAME)",
        "STR(NR)+UPPER(NAME)",
        "STR(NR)",
        "STR(P_NR,8,0)",
        "STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)",
        "UPPER(CODE_14)",
        "UPPER(CODE_JOP)",
        "UPPER(CODE_NR)",
        "UPPER(LAYER)+STR(LG_NR,4,0)",
        "UPPER(LINDAT)+UPPER(LTYP)",
        "UPPER(NAME)",
        "UPPER(NAME)+STR(LG_NR,4,0)",
        "UPPER(NUTZUNG)",
        "UPPER(OBJ_ID)",
        "UPPER(PROJEKT)+UPPER(NAME)",
        "UPPER(SB_CODE)",
        "UPPER(SEARCHKEY)",
        "Upper(LINKFILE)+Upper(LINK_OBJ)",
        "Upper(Z_NAME)+Upper(OBJ_ID)",
        "upper(ALT_CODE)",
        "upper(alt_code)",
        "upper(code_nr)",
    };
    // Each expression must compile against the table, run without a runtime error and give
    // non-empty text.
    for (const char* text : expressions) {
        Expression e;
        Status st = e.compile(text, *table);
        ASSERT_TRUE(st) << text << ": " << st.message();
        Status runtime = Status::success();
        Value v = e.evaluateRaw(*table, &runtime);
        EXPECT_TRUE(runtime) << text << ": " << runtime.message();
        EXPECT_TRUE(v.isText()) << text;
        EXPECT_FALSE(v.text().empty()) << text;
    }
    // FLAECHE holds 1 and the record was never deleted, so both conditions must hold.
    for (const char* condition : {"FLAECHE=1", "FLAECHE = 1 .AND. .NOT. DELETED()"}) {
        Expression e;
        ASSERT_TRUE(e.compile(condition, *table)) << condition;
        EXPECT_TRUE(e.isTrue(*table)) << condition;
    }
}

TEST_F(ExpressionTest, KeysAreBuiltAsTheFilesStoreThem) {
    // Drawing key: number in 8, name upper-cased to its full 100, date.
    EXPECT_EQ(key("STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)"),
              "      12" + pad("PLAN1.DWG", 100) + "20000105");
    // An empty date becomes eight blanks, which keeps the key at 8 + 100 + 8 = 116 characters.
    EXPECT_TRUE(table->fieldPut("D_BEARB", Value(XDate())));
    EXPECT_EQ(key("STR(P_NR,8,0)+UPPER(Z_NAME)+DTOS(D_BEARB)"),
              "      12" + pad("PLAN1.DWG", 100) + "        ");
    // STR of a field without a width takes the field's own.
    EXPECT_EQ(key("STR(NR)"), "   1");
    // NAME is padded to its width of 20 in its stored single-byte form.
    EXPECT_EQ(key("STR(NR)+UPPER(NAME)"), "   1" + pad("GR\xD6\xDF"
                                                       "E",
                                                       20));
    // BETRAG is N 8,2, so 12.5 comes out as eight characters with two decimals.
    EXPECT_EQ(key("STR(BETRAG)"), "   12.50");
    EXPECT_EQ(key("STR(BIL_NR,3,0)"), "  7");
    Expression e;
    ASSERT_TRUE(e.compile("P_NR", *table));
    // A key made of one numeric field stays a number and a date field stays a date; neither is
    // turned into text.
    EXPECT_EQ(std::get<double>(e.evaluateKey(*table)), 12);
    ASSERT_TRUE(e.compile("D_BEARB", *table));
    EXPECT_TRUE(std::holds_alternative<XDate>(e.evaluateKey(*table)));
}

TEST_F(ExpressionTest, FunctionsAndOperators) {
    struct Case {
        const char* text;
        Value expected;
    };
    // Text = compares only as far as the right side reaches, so 'abc' = 'ab' and 'abc' = '' hold,
    // while == needs equal text. Minus joins two texts and moves the left side's trailing blanks
    // to the end. TRIM trims the right side only. STR pads to width 10 by default and fills a
    // width that is too narrow with asterisks. A negative SUBSTR start counts from the end. all->
    // matches the table name regardless of case.
    const Case cases[] = {
        {"UPPER('abc äöü')", Value("ABC ÄÖÜ")},
        {"LOWER('ABC')", Value("abc")},
        {"STR(3.14159, 6, 2)", Value("  3.14")},
        {"STR(-5, 4)", Value("  -5")},
        {"STR(123456, 3)", Value("***")},
        {"STR(42)", Value("        42")},
        {"LEFT('abcdef', 3)", Value("abc")},
        {"LEFT('abc', 10)", Value("abc")},
        {"RIGHT('abcdef', 2)", Value("ef")},
        {"SUBSTR('abcdef', 2, 3)", Value("bcd")},
        {"SUBSTR('abcdef', 5)", Value("ef")},
        {"SUBSTR('abcdef', 9)", Value("")},
        {"SUBSTR('abcdef', -2)", Value("ef")},
        {"TRIM('  ab  ')", Value("  ab")},
        {"RTRIM('ab  ')", Value("ab")},
        {"LTRIM('  ab ')", Value("ab ")},
        {"ALLTRIM('  ab  ')", Value("ab")},
        {"VAL(' 12.5xyz')", Value(12.5)},
        {"VAL('abc')", Value(0.0)},
        {"DTOS(D_BEARB)", Value("20000105")},
        {"RECNO()", Value(1.0)},
        {"DELETED()", Value(false)},
        {"1 + 2 * 3", Value(7.0)},
        {"(1 + 2) * 3", Value(9.0)},
        {"-NR + 10", Value(9.0)},
        {"'ab' + 'cd'", Value("abcd")},
        {"'ab  ' - 'cd'", Value("abcd  ")},
        {"'abc' = 'ab'", Value(true)},
        {"'ab' = 'abc'", Value(false)},
        {"'abc' = ''", Value(true)},
        {"'abc' == 'ab'", Value(false)},
        {"'abc' != 'x'", Value(true)},
        {"'abc' <> 'abc'", Value(false)},
        {"'abc' # 'abd'", Value(true)},
        {"'b' > 'a'", Value(true)},
        {"'bc' $ 'abcd'", Value(true)},
        {"2 >= 2 .AND. 1 < 2", Value(true)},
        {"1 > 2 .OR. .T.", Value(true)},
        {".NOT. .F.", Value(true)},
        {"!(1=1)", Value(false)},
        {"FLAECHE=1.AND.NR=1", Value(true)},
        {"all->NAME = 'Gr'", Value(true)},
        {"field->nr = 1", Value(true)},
        {"INFO", Value("memo text")},
        {"AKTIV", Value(false)},
        {"[bracketed]", Value("bracketed")},
    };
    for (const Case& c : cases) {
        Status runtime = Status::success();
        Value v = eval(c.text, &runtime);
        EXPECT_TRUE(runtime) << c.text << ": " << runtime.message();
        // Numbers are compared with a tolerance and everything else by Value equality. On a
        // mismatch the message shows the text that was produced.
        if (c.expected.isNumber()) {
            EXPECT_TRUE(v.isNumber()) << c.text;
            EXPECT_DOUBLE_EQ(v.number(), c.expected.number()) << c.text;
        } else {
            EXPECT_EQ(v, c.expected) << c.text << " gave '" << v.text() << "'";
        }
    }
}

TEST_F(ExpressionTest, NumbersInExpressionsKeepTheirPointUnderAGermanNumberFormat) {
    const tessarin::testing::GermanNumberFormat german;
    ASSERT_TRUE(german.active()) << "the locale de_DE.UTF-8 is not installed";
    // 12.5 + 1.25 gives 13.75 only if the literal is read with its point despite the German
    // format.
    EXPECT_DOUBLE_EQ(eval("BETRAG + 1.25").number(), 13.75);
    EXPECT_EQ(eval("STR(3.14159, 6, 2)"), Value("  3.14"));
    EXPECT_DOUBLE_EQ(eval("VAL('12.5')").number(), 12.5);
}

TEST_F(ExpressionTest, ErrorsNameTheExpressionAndNeverCrash) {
    // Each broken text must fail to compile with a message quoting it, leave the expression empty
    // and evaluate to nil.
    const char* broken[] = {
        "",      "UPPER(NAME", "NAME +",       "1 +* 2",       "NOSUCH", "FOO(NAME)",
        "'open", "UPPER()",    "STR(1,2,3,4)", "NAME NAME",    ")",      "a->",
        "1..2",  ".AND.",      "UPPER(NAME))", "SUBSTR(NAME)", "\x01",   "((((1)))",
    };
    for (const char* text : broken) {
        Expression e;
        Status st = e.compile(text, *table);
        EXPECT_FALSE(st) << text;
        EXPECT_NE(st.message().find('"' + std::string(text) + '"'), std::string::npos) << st.message();
        EXPECT_TRUE(e.isEmpty());
        EXPECT_TRUE(e.evaluate(*table).isNil());
    }
    // Deep nesting is refused, not followed until the stack runs out.
    Expression deep;
    // 100000 levels of parentheses, or of unary minus, must be refused when compiling.
    EXPECT_FALSE(deep.compile(std::string(100000, '(') + "1" + std::string(100000, ')'), *table));
    EXPECT_FALSE(deep.compile(std::string(100000, '-') + "1", *table));

    // Type errors show at evaluation: nil and a failure.
    for (const char* text : {"NAME + 1", "UPPER(NR)", "DTOS(NAME)", "1 / 0", "NR .AND. .T.", "NAME < 1"}) {
        Expression e;
        ASSERT_TRUE(e.compile(text, *table)) << text;
        Status runtime = Status::success();
        EXPECT_TRUE(e.evaluate(*table, &runtime).isNil()) << text;
        EXPECT_FALSE(runtime) << text;
        EXPECT_FALSE(e.isTrue(*table));
    }
}

} // namespace
} // namespace tessarin::xbase
