// Text the tables cannot hold, through the data servers: a buffered server
// refuses it when it is put, not first when the buffer is written, and a
// record appended whole is checked before the append. The refusal names the
// character; the table and its memo file stay byte for byte as they were.
#include "harrowin/table_text.h"
#include "harrowin/whole_record.h"
#include "server_fixture.h"
#include "support/table_letters.h"

#include <QFile>

#include <functional>
#include <map>
#include <memory>

using namespace tessarin::harrowin;
using namespace tessarin::harrowin::testing;
using tessarin::testing::kStorableTexts;
using tessarin::testing::kUnstorableTexts;

namespace {

class UnstorableText : public ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        file_ = makeTable(QStringLiteral("PLACES.DBF"), {{"NAME", "C", 20, 0}, {"INFO", "M", 10, 0}},
                          {{QStringLiteral("Nord"), QStringLiteral("alt")}});
    }
    QByteArray bytes(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::map<QString, QByteArray> files() const {
        return {{QStringLiteral("PLACES.DBF"), bytes(QStringLiteral("PLACES.DBF"))},
                {QStringLiteral("PLACES.DBT"), bytes(QStringLiteral("PLACES.DBT"))}};
    }
    using Write = std::function<bool(const QString& text, QString& reason)>;
    // Every way a server writes the NAME field, each answering whether the
    // text was taken and, when not, why.
    std::map<std::string, Write> writesOfName() const {
        return {
            {"buffered put",
             [this](const QString& text, QString& reason) {
                 MyServer server(file_);
                 const bool put = server.GoTo(1) && server.FieldPut("NAME", text);
                 reason = server.lastError();
                 EXPECT_EQ(server.Changed(), put) << "a refused text is not buffered";
                 return put && server.SaveRecord();
             }},
            {"direct put",
             [this](const QString& text, QString& reason) {
                 dbGeneralDBServer server(file_);
                 const bool put = server.GoTo(1) && server.FieldPut("NAME", text);
                 reason = server.lastError();
                 return put && server.Commit();
             }},
            {"check alone",
             [this](const QString& text, QString& reason) {
                 MyServer server(file_);
                 const bool accepted = server.FieldAccepts(QStringLiteral("NAME"), text);
                 reason = server.lastError();
                 return accepted;
             }},
            {"record appended at once",
             [this](const QString& text, QString& reason) {
                 MyServer server(file_);
                 const bool appended = server.AppendRecord({{QStringLiteral("NAME"), text}});
                 reason = server.lastError();
                 return appended;
             }},
        };
    }
    QString file_;
};

TEST_F(UnstorableText, IsRefusedNamingTheCharacterAndWritesNothing) {
    std::map<std::string, Write> writes = writesOfName();
    writes.emplace("buffered memo", [this](const QString& text, QString& reason) {
        MyServer server(file_);
        const bool put = server.GoTo(1) && server.FieldPut("INFO", text);
        reason = server.lastError();
        EXPECT_FALSE(server.Changed());
        return put && server.SaveRecord();
    });
    writes.emplace("record appended whole", [this](const QString& text, QString& reason) {
        MyServer server(file_);
        return appendWholeRecord(
            server, {{QStringLiteral("NAME"), QStringLiteral("Neu")}, {QStringLiteral("INFO"), text}},
            &reason);
    });
    const auto before = files();
    for (const auto& c : kUnstorableTexts) {
        for (const auto& [what, write] : writes) {
            SCOPED_TRACE(std::string(c.text) + ", " + what);
            QString reason;
            EXPECT_FALSE(write(QString::fromUtf8(c.text), reason));
            EXPECT_TRUE(
                reason.contains(QStringLiteral("das Zeichen „%1“ (%2), das die Tabellen nicht "
                                               "speichern können.")
                                    .arg(QString::fromUtf8(c.character), QString::fromUtf8(c.codePoint))))
                << reason.toStdString();
            EXPECT_TRUE(files() == before) << "the table or its memo file changed";
        }
    }
}

// A text longer than its field is refused by every write, naming its length
// and the limit, and nothing is written: nothing is cut to fit. It is
// counted composed: twenty letters typed with combining marks fit the
// twenty of the field.
TEST_F(UnstorableText, ATextLongerThanItsFieldIsRefusedByEveryWriteAndWritesNothing) {
    const auto before = files();
    const QString refusal = QStringLiteral(
        "Der Wert für das Feld NAME ist 21 Zeichen lang; das Feld fasst höchstens 20 Zeichen.");
    for (const QString& text :
         {QString(21, u'x'), QString(21, u'ä'), QString(20, u'ä') + QStringLiteral("e\u0301")}) {
        for (const auto& [what, write] : writesOfName()) {
            SCOPED_TRACE(text.toStdString() + ", " + what);
            QString reason;
            EXPECT_FALSE(write(text, reason));
            // The table's own refusal may name its file after it.
            EXPECT_TRUE(reason.startsWith(refusal)) << reason.toStdString();
            EXPECT_TRUE(files() == before) << "the table or its memo file changed";
        }
    }
    const QString decomposed = QStringLiteral("Cafe\u0301").repeated(5);
    for (const auto& [what, write] : writesOfName()) {
        SCOPED_TRACE(what);
        QString reason;
        EXPECT_TRUE(write(decomposed + QStringLiteral("   "), reason)) << reason.toStdString();
    }
    MyServer reader(file_);
    ASSERT_TRUE(reader.GoTo(1));
    EXPECT_EQ(reader.FieldGet("NAME").toString(), QStringLiteral("Café").repeated(5));
}

TEST_F(UnstorableText, Windows1252LettersAreStoredAsTheyAre) {
    for (const auto& c : kStorableTexts) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        {
            MyServer server(file_);
            ASSERT_TRUE(server.GoTo(1));
            ASSERT_TRUE(server.FieldPut("NAME", text) && server.FieldPut("INFO", text));
            ASSERT_TRUE(server.SaveRecord()) << server.lastError().toStdString();
        }
        MyServer reader(file_);
        ASSERT_TRUE(reader.GoTo(1));
        EXPECT_EQ(trimmed(reader.FieldGet("NAME")), text);
        EXPECT_EQ(reader.FieldGet("INFO").toString(), text);
        EXPECT_TRUE(bytes(QStringLiteral("PLACES.DBF")).contains(QByteArray(c.cp1252)));
    }
}

TEST(TableText, TheRefusalNamesTheFirstTextHoldingSuchACharacter) {
    EXPECT_EQ(unstorableTextRefusal({{QStringLiteral("Der Name"), QStringLiteral("Café")},
                                     {QStringLiteral("Die Beschreibung"), QStringLiteral("Ωmega und Łąka")}}),
              QStringLiteral("Die Beschreibung enthält das Zeichen „Ω“ (U+03A9), das die Tabellen nicht "
                             "speichern können."));
    EXPECT_EQ(unstorableTextRefusal({{QStringLiteral("Der Name"), QStringLiteral("Große Straße 5 € µ")}}),
              QString());
}

// Text from other programs may spell a letter as its base and a combining
// mark. It is the letter the tables hold: checked and stored in its composed
// form, by every write; a mark with no composed Windows-1252 letter is
// still refused, named.
TEST_F(UnstorableText, ALetterSpelledWithACombiningMarkIsStoredComposed) {
    const struct {
        const char16_t* text;
        const char* cp1252;
    } cases[] = {
        {u"Cafe\u0301", "Caf\xE9"},
        {u"A\u0308rger mit U\u0308berweg", "\xC4rger mit \xDC"
                                           "berweg"},
        {u"Sen\u0303or Z\u030Cupa", "Se\xF1or \x8Eupa"},
        {u"Cafe\u0301\u0301", nullptr},
        {u"q\u0301", nullptr},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        SCOPED_TRACE(text.toStdString());
        const QString refusal = unstorableTextRefusal({{QStringLiteral("Der Name"), text}});
        if (c.cp1252 == nullptr) {
            EXPECT_TRUE(refusal.contains(QStringLiteral("(U+0301)"))) << refusal.toStdString();
            continue;
        }
        EXPECT_EQ(refusal, QString());
        for (const bool buffered : {true, false}) {
            std::unique_ptr<dbGeneralDBServer> server =
                buffered ? std::make_unique<MyServer>(file_) : std::make_unique<dbGeneralDBServer>(file_);
            ASSERT_TRUE(server->GoTo(1));
            ASSERT_TRUE(server->FieldPut("NAME", text) && server->FieldPut("INFO", text))
                << server->lastError().toStdString();
            ASSERT_TRUE(buffered ? static_cast<MyServer&>(*server).SaveRecord() : server->Commit());
            server.reset();
            const QByteArray dbf = bytes(QStringLiteral("PLACES.DBF"));
            EXPECT_TRUE(dbf.contains(QByteArray(c.cp1252))) << "buffered " << buffered;
            EXPECT_TRUE(bytes(QStringLiteral("PLACES.DBT")).contains(QByteArray(c.cp1252)));
        }
        MyServer appender(file_);
        ASSERT_TRUE(appendWholeRecord(appender, {{QStringLiteral("NAME"), text}}));
        EXPECT_EQ(trimmed(appender.FieldGet("NAME")), text.normalized(QString::NormalizationForm_C));
    }
}

// A field of fixed width takes no text longer than it: the refusal names the
// limit. Blanks at the end do not count, the field is filled up with them,
// and a composed letter counts once.
TEST(TableText, ATextLongerThanItsFieldIsRefusedNamingTheLimit) {
    const struct {
        QString text;
        int width;
        int length; // 0: accepted
    } cases[] = {
        {QString(256, u'x'), 256, 0},
        {QString(257, u'x'), 256, 257},
        {QString(303, u'x'), 256, 303},
        {QString(256, u'x') + QStringLiteral("   "), 256, 0},
        {QStringLiteral("Cafe\u0301").repeated(64), 256, 0},
        {QString(300, u'x'), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString refusal = unstorableTextRefusal({{QStringLiteral("Der Projektname"), c.text, c.width}});
        EXPECT_EQ(refusal, c.length == 0
                               ? QString()
                               : QStringLiteral("Der Projektname ist %1 Zeichen lang; das Feld fasst "
                                                "höchstens %2 Zeichen.")
                                     .arg(c.length)
                                     .arg(c.width));
    }
    EXPECT_EQ(textWidth({{"NAME", "C", 256, 0}, {"INFO", "M", 10, 0}, {"NR", "N", 8, 0}}, "name"), 256);
    EXPECT_EQ(textWidth({{"NAME", "C", 256, 0}, {"INFO", "M", 10, 0}, {"NR", "N", 8, 0}}, "INFO"), 0);
    EXPECT_EQ(textWidth({{"NAME", "C", 256, 0}, {"INFO", "M", 10, 0}, {"NR", "N", 8, 0}}, "NR"), 0);
}

} // namespace
