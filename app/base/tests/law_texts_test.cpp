// The law texts and help: which names are taken, which file is opened, and
// the boxes when a file is missing.
#include "base/law_texts.h"
#include "base/my_help.h"
#include "program_folder_test.h"
#include "support/private_desktop.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

namespace tessarin::base {
namespace {

// The SYS and HLP folders are created beside the program folder in the temporary folder, which is
// where the law texts and the DDE help are looked up.
class LawTextsTest : public testing::PublishedFolder<testing::ProgramFolderTest> {
protected:
    void SetUp() override {
        PublishedFolder::SetUp();
        QDir(temp_.path()).mkpath(QStringLiteral("SYS"));
        QDir(temp_.path()).mkpath(QStringLiteral("HLP"));
    }
    // The trailing slash lets a file name be appended directly.
    QString sys() const { return path(QStringLiteral("SYS")) + QLatin1Char('/'); }
    QString hlp() const { return path(QStringLiteral("HLP")) + QLatin1Char('/'); }
    // Only the file's existence matters to the lookup, so its content is a fixed placeholder.
    void write(const QString& file) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("help");
    }
    // Each URL the recorder caught is turned back into a local path, for comparison with the
    // expected files.
    QStringList openedFiles() const {
        QStringList files;
        for (const QUrl& url : desktop_.opened) {
            files << url.toLocalFile();
        }
        return files;
    }
};

// A bare name gets ".HLP" and surrounding spaces are trimmed. A name already ending in .HLP keeps
// its case. Any other extension, any path part, any wildcard, and an empty name or an extension
// with no name are refused and give an empty string.
TEST(LawTextFileName, TakesOnlyPlainHelpFileNames) {
    const struct {
        const char* law;
        const char* fileName; // "" when refused
    } cases[] = {
        {"BauGB", "BauGB.HLP"},
        {"  BauNVO ", "BauNVO.HLP"},
        {"BAUGB.HLP", "BAUGB.HLP"},
        {"BauNVO.hlp", "BauNVO.hlp"},
        {"x.hlp.bat", ""},
        {"BauGB.pdf", ""},
        {"../BauGB", ""},
        {"..\\BauGB", ""},
        {"..", ""},
        {"SYS/BauGB", ""},
        {"/etc/passwd", ""},
        {"*.HLP", ""},
        {"Bau?B", ""},
        {"", ""},
        {".HLP", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.law);
        EXPECT_EQ(lawTextFileName(QString::fromUtf8(c.law)), QString::fromUtf8(c.fileName));
    }
}

// Both spellings find the file as it is stored, so the lookup in SYS ignores case even on a file
// system that does not.
TEST_F(LawTextsTest, ShowGesetzeOpensTheFileOfSysWhateverItsCase) {
    write(sys() + QStringLiteral("BauNVO.HLP"));
    EXPECT_TRUE(SHOWGESETZE(QStringLiteral("BAUNVO")));
    EXPECT_TRUE(SHOWGESETZE(QStringLiteral("baunvo.hlp")));
    EXPECT_EQ(openedFiles(), QStringList(2, sys() + QStringLiteral("BauNVO.HLP")));
    EXPECT_TRUE(messages_->boxes().isEmpty());
}

TEST_F(LawTextsTest, AnHtmlOrPdfStandsInForAMissingHelpFile) {
    write(sys() + QStringLiteral("BauGB.pdf"));
    write(sys() + QStringLiteral("BNatSchG.html"));
    write(sys() + QStringLiteral("BNatSchG.pdf"));
    EXPECT_TRUE(SHOWGESETZE(QStringLiteral("BAUGB")));
    EXPECT_TRUE(SHOWGESETZE(QStringLiteral("BNatSchG.HLP")));
    EXPECT_EQ(openedFiles(),
              (QStringList{sys() + QStringLiteral("BauGB.pdf"), sys() + QStringLiteral("BNatSchG.html")}));
}

// A refused name is reported exactly as given, without the SYS path, and the files these names
// point at are never opened. A missing plain name is reported with its full path under SYS and the
// .HLP extension.
TEST_F(LawTextsTest, ARefusedOrMissingNameOpensNothingAndSaysSo) {
    // A file outside SYS that the refused names point at.
    write(path(QStringLiteral("BauGB.HLP")));
    write(sys() + QStringLiteral("x.hlp.bat"));
    const struct {
        const char* law;
        QString text;
    } cases[] = {
        {"../BauGB", QStringLiteral("../BauGB nicht gefunden!")},
        {"x.hlp.bat", QStringLiteral("x.hlp.bat nicht gefunden!")},
        {"BauGB", sys() + QStringLiteral("BauGB.HLP nicht gefunden!")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.law);
        messages_->clear();
        EXPECT_FALSE(SHOWGESETZE(QString::fromUtf8(c.law)));
        ASSERT_EQ(messages_->boxes().size(), 1);
        EXPECT_EQ(messages_->boxes().front().text, c.text);
    }
    EXPECT_TRUE(desktop_.opened.isEmpty());
}

TEST_F(LawTextsTest, MenuCommandsOpenTheirLawOrNameTheMissingFile) {
    QWidget window;
    const struct {
        // Each command is reached through a function that returns a reference to it, so one table
        // drives all four laws.
        const LawTextCommand& (*command)();
        QString file;
        QString caption;
        bool ownedByWindow;
    } cases[] = {
        {&lawBauGB, QStringLiteral("BauGB.HLP"), QStringLiteral("BauGB"), false},
        {&lawBauGBMassnahmenG, QStringLiteral("BauGBMas.HLP"), QStringLiteral("BauGB MassnG"), true},
        {&lawBauNVO, QStringLiteral("BauNVO.HLP"), QStringLiteral("BauNVO"), true},
        {&lawBNatSchG, QStringLiteral("BNatSchG.HLP"), QStringLiteral("BNatSchG"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        messages_->clear();
        desktop_.opened.clear();
        showLawTextCommand(c.command(), &window);
        ASSERT_EQ(messages_->boxes().size(), 1);
        const auto& box = messages_->boxes().front();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, sys() + c.file + QStringLiteral(" nicht gefunden!"));
        // Only the BauGB command shows its box without the window as parent; the other three give
        // the window as parent.
        EXPECT_EQ(box.parent == &window, c.ownedByWindow);
        EXPECT_TRUE(desktop_.opened.isEmpty());

        // The file is written in upper case to show that the command still finds it by its
        // mixed-case name.
        write(sys() + c.file.toUpper());
        messages_->clear();
        showLawTextCommand(c.command(), &window);
        EXPECT_TRUE(messages_->boxes().isEmpty());
        EXPECT_EQ(openedFiles(), QStringList{sys() + c.file.toUpper()});
    }
}

// The real desktop's opener, on a desktop of the test's own that has no
// program for help files: the law text's file is there, and a box names it
// once the desktop has answered.
TEST_F(LawTextsTest, AFileThatNoProgramTakesIsNamedInABox) {
    const tessarin::testing::PrivateDesktop desktop;
    // Removing the recording opener leaves the real opener in charge, running on the test's
    // private desktop.
    gui::DesktopOpener::install(nullptr);
    QFile help(sys() + QStringLiteral("BauNVO.HLP"));
    ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    help.write(QByteArray("?_\x03\x00", 4) + "Baunutzungsverordnung");
    help.close();
    QWidget window;
    showLawTextCommand(lawBauNVO(), &window);
    // The desktop's answer arrives later, so events are processed for up to 30 seconds until the
    // box has come.
    QDeadlineTimer deadline(30000);
    while (messages_->boxes().isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    ASSERT_EQ(messages_->boxes().size(), 1);
    const auto& box = messages_->boxes().front();
    EXPECT_EQ(box.caption, QStringLiteral("Gesetzestexte"));
    EXPECT_EQ(box.text,
              QStringLiteral("Für die Datei\r\n%1\r\nist kein Programm zum Anzeigen zugeordnet, oder "
                             "das Programm ließ sich nicht starten.")
                  .arg(sys() + QStringLiteral("BauNVO.HLP")));
    // Nothing reaches the recorder, because its opener was removed.
    EXPECT_TRUE(desktop_.opened.isEmpty());
}

// The DDE help is looked up in HLP, not SYS, and its box has no parent. An .html file stands in
// for a missing DDE.HLP.
TEST_F(LawTextsTest, DdeHelpComesFromHlp) {
    showDdeHelp();
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().front().caption, QStringLiteral("DDE-Hilfe"));
    EXPECT_EQ(messages_->boxes().front().text, hlp() + QStringLiteral("DDE.HLP nicht gefunden!"));
    EXPECT_TRUE(messages_->boxes().front().parent.isNull());

    write(hlp() + QStringLiteral("DDE.html"));
    messages_->clear();
    showDdeHelp();
    EXPECT_TRUE(messages_->boxes().isEmpty());
    EXPECT_EQ(openedFiles(), QStringList{hlp() + QStringLiteral("DDE.html")});
}

TEST_F(LawTextsTest, HelpErrorsAreReportedByNumber) {
    // Codes 0 and 5 give an empty text, while 1 and 4 each have a fixed message.
    EXPECT_EQ(MYHELP::errorText(0), QString());
    EXPECT_EQ(MYHELP::errorText(1), QStringLiteral("The help operation could not open the help database."));
    EXPECT_EQ(MYHELP::errorText(4),
              QStringLiteral("It was not possible TO determine why the last operation failed."));
    EXPECT_EQ(MYHELP::errorText(5), QString());

    MYHELP missing(sys() + QStringLiteral("NONE.HLP"));
    EXPECT_FALSE(missing.Show());
    EXPECT_EQ(missing.HELPERROR(), MYHELP::CannotOpen);
    ASSERT_EQ(messages_->boxes().size(), 1);
    EXPECT_EQ(messages_->boxes().front().caption, QStringLiteral("Fehler"));

    write(sys() + QStringLiteral("BauGB.HLP"));
    MYHELP present(sys() + QStringLiteral("BauGB.HLP"));
    EXPECT_TRUE(present.Show());
    EXPECT_EQ(present.HELPERROR(), MYHELP::NoError);
    // The count is still the one box from the missing file, so showing a file that exists adds no
    // box.
    EXPECT_EQ(messages_->boxes().size(), 1);
}

} // namespace
} // namespace tessarin::base
