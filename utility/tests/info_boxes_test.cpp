// The about box, the contact box and the value viewer.
#include "gui/scripted_message_service.h"
#include "testing/widget_assertions.h"
#include "utility/orlo_info.h"
#include "utility/value_viewer.h"
#include "utility/wdlg_info.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace tessarin::utility {

using namespace tessarin::gui;

namespace {

// The box's title is "Über " plus the owner's title. The version line comes from the given file,
// and a missing file gives version 999.
TEST(ORLO_INFO, VersionFromTheFileOrNineNineNine) {
    QTemporaryDir dir;
    QWidget owner;
    owner.setWindowTitle("Tessarin 2000");
    QFile version(QDir(dir.path()).filePath("VERSION.DAT"));
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("3.1.7");
    version.close();

    ORLO_INFO box(&owner, version.fileName(), "1991");
    EXPECT_EQ(box.windowTitle(), "Über Tessarin 2000");
    EXPECT_EQ(box.VersionLine(), "Version 3.1.7");
    EXPECT_TRUE(box.CopyrightLine().startsWith("© 1991-"));
    EXPECT_EQ(box.Address(1), "Tessarin");
    EXPECT_TRUE(box.Address(2).startsWith("Herkunft: "));
    EXPECT_TRUE(box.Address(3).startsWith("Lizenz: "));
    EXPECT_TRUE(box.isModal());

    ORLO_INFO missing(&owner, QDir(dir.path()).filePath("FEHLT.DAT"), "1991");
    EXPECT_EQ(missing.VersionLine(), "Version 999");
}

TEST(ORLO_INFO, ShownWithDefaultsFromTheProgramFolder) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // ORLOINFO looks for its version file in the current folder. The test therefore switches into
    // the temporary folder, and it puts the old folder back afterwards.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile version(QDir(dir.path()).filePath("version.dat")); // found without regard to case
    ASSERT_TRUE(version.open(QIODevice::WriteOnly));
    version.write("2.0");
    version.close();
    QWidget owner;
    owner.setWindowTitle("Tessarin");
    QString version_line;
    // ORLOINFO shows the box modally and does not return until the box closes. The checks are
    // queued so they run inside its event loop, where the box is the active modal widget.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<ORLO_INFO*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        version_line = box->VersionLine();
        tessarin::testing::saveScreenshot(*box, QStringLiteral("orlo_info"));
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*box));
        // Pressing OK ends the modal loop, which lets ORLOINFO return.
        box->PB_Ok();
    });
    ORLOINFO(&owner);
    QDir::setCurrent(before);
    EXPECT_EQ(version_line, "Version 2.0");
}

// info shows the contact box modally and returns its dialog result. Without a name the caption
// ends in dots; with a name, the name follows "Über ".
TEST(wdlgInfo, CaptionAndContactLines) {
    QWidget owner;
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<wdlgInfo*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        caption = box->windowTitle();
        // The program's own data; no address or telephone number.
        EXPECT_TRUE(
            QRegularExpression("^Tessarin\nVersion \\d+\\.\\d+\\.\\d+$").match(box->ProgramText()).hasMatch())
            << box->ProgramText().toStdString();
        // The origin text holds exactly two lines: the origin first and the licence second.
        const QStringList origin = box->OriginText().split('\n');
        ASSERT_EQ(origin.size(), 2);
        EXPECT_TRUE(origin[0].startsWith("Herkunft: ")) << origin[0].toStdString();
        EXPECT_TRUE(origin[1].startsWith("Lizenz: ")) << origin[1].toStdString();
        tessarin::testing::saveScreenshot(*box, QStringLiteral("info_kontakt"));
        EXPECT_TRUE(tessarin::testing::nothingSqueezed(*box));
        // Accepting here, and rejecting in the second run, checks that info passes either dialog
        // result through.
        box->accept();
    });
    EXPECT_EQ(info(&owner), QDialog::Accepted);
    EXPECT_EQ(caption, "Über...");
    QTimer::singleShot(0, [&] {
        caption = QApplication::activeModalWidget()->windowTitle();
        qobject_cast<QDialog*>(QApplication::activeModalWidget())->reject();
    });
    EXPECT_EQ(info(&owner, "Tessarin"), QDialog::Rejected);
    EXPECT_EQ(caption, "Über Tessarin");
}

// debug shows one information box per call, with no parent. The caption carries a type name
// derived from the value, and the text is the value as shown.
TEST(debug, ShowsTheValueWithItsTypeName) {
    // The scripted service records boxes instead of showing them, so no dialog blocks the test.
    ScopedScriptedMessages messages;
    QObject object;
    // This object only serves as a QObject of a derived class. The box names the most-derived
    // class.
    wdlgInfo dialog(nullptr); // a class of ours, shown without its namespace
    int runs = 0;
    // The bool caption is split into two literals so that its question marks and parenthesis
    // cannot form a trigraph.
    const struct {
        std::function<void()> show;
        const char* caption;
        const char* text;
    } cases[] = {
        {[] { debug(QVariant(QString("A;B"))); }, "Debug (STRING)", "A\nB"},
        {[] { debug(QVariant(true)); },
         "Debug (?"
         "?)",
         ""},
        {[&] {
             // The block is evaluated and its result is shown. runs counts the evaluations, and
             // the end of the test requires exactly one.
             debug(CodeBlock([&] {
                 ++runs;
                 return QVariant(42);
             }));
         },
         "Debug (CODEBLOCK)", "42"},
        {[] { debug(QVariant(2.5)); }, "Debug (FLOAT)", "2.5"},
        {[] { debug(QVariant(7)); }, "Debug (LONGINT)", "7"},
        {[] { debug(QVariant()); }, "Debug (VOID)", "VOID"},
        {[] {
             // For a list only the first element is shown, and an empty list shows nothing.
             debug(QVariant(QStringList{"erstes", "zweites"}));
         },
         "Debug (ARRAY)", "erstes"},
        {[] { debug(QVariant(QVariantList{})); }, "Debug (ARRAY)", ""},
        {[] { debug(QVariant(QDate(2026, 12, 14))); }, "Debug (DATUM)", "14.12.2026"},
        {[&] { debug(QVariant::fromValue(&object)); }, "Debug (OBJCECT)", "QObject"},
        {[&] { debug(QVariant::fromValue(static_cast<QObject*>(&dialog))); }, "Debug (OBJCECT)", "wdlgInfo"},
        {[] { debug("PROJEKTLADEN"); }, "Debug (PSZ)", "PROJEKTLADEN"},
        {[] { debug(QVariant::fromValue(Symbol{"DS_NEU"})); }, "Debug (SYMBOL)", "DS_NEU"},
        {[&] { debug(static_cast<const void*>(&runs)); }, "Debug (PTR)", "PTR"},
    };
    // Each case starts from a cleared record, so the single box expected must come from that call
    // alone.
    for (const auto& c : cases) {
        messages->clear();
        c.show();
        ASSERT_EQ(messages->boxes().size(), 1) << c.caption;
        EXPECT_EQ(messages->boxes().first().caption, c.caption);
        EXPECT_EQ(messages->boxes().first().text, c.text) << c.caption;
        EXPECT_EQ(messages->boxes().first().kind, BoxKind::Information);
        EXPECT_EQ(messages->boxes().first().parent, nullptr);
    }
    EXPECT_EQ(runs, 1) << "the block runs once";
}

} // namespace

} // namespace tessarin::utility
