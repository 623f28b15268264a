#pragma once
// What the tests of the floors above the platform share when they run the
// program's code in a folder of its own: what the program installs at start
// (as far as the floor under test reaches), a private registry file, a
// program folder and current folder of their own, the scripted message
// service, and the desktop's "open" caught instead of launching anything.
#include "base/initialise_base.h"
#include "fennick/named_globals.h"
#include "gui/alt_letters_type_nothing.h"
#include "gui/desktop_opener.h"
#include "gui/dialog_focus_return.h"
#include "gui/scripted_message_service.h"
#include "gui/window_placement.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace tessarin::base::testing {

// Receives what would have gone to the desktop's file manager, viewers or
// mail program.
class DesktopRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

// The desktop's opener, passing every file to the recorder; every file is
// taken.
class RecordingOpener : public gui::DesktopOpener {
public:
    explicit RecordingOpener(DesktopRecorder& recorder) : recorder_(recorder) {}
    bool open(const QString& file, Refusal) override {
        recorder_.open(QUrl::fromLocalFile(file));
        return true;
    }

private:
    DesktopRecorder& recorder_;
};

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        applicationObjects_ = QCoreApplication::instance()->children();
        initialiseProgram(*QCoreApplication::instance());
        previousFolder_ = QDir::currentPath();
        qputenv("TESSARIN_REGISTRY", QFile::encodeName(temp_.filePath(QStringLiteral("registry.db"))));
        QDir(temp_.path()).mkpath(QStringLiteral("VUV"));
        qputenv("TESSARIN_HOME", QFile::encodeName(programFolder()));
        QDir::setCurrent(programFolder());
        for (const char* scheme : {"file", "mailto"}) {
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &desktop_, "open");
        }
        gui::DesktopOpener::install(std::make_unique<RecordingOpener>(desktop_));
    }
    void TearDown() override {
        gui::DesktopOpener::install(nullptr);
        for (const char* scheme : {"file", "mailto"}) {
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        }
        QDir::setCurrent(previousFolder_);
        qunsetenv("TESSARIN_HOME");
        qunsetenv("TESSARIN_REGISTRY");
        removeGuardsOfTheStart();
    }

    // What the program installs at start; the floors above install their
    // own part after the base's.
    virtual void initialiseProgram(QCoreApplication& application) { initialiseBase(application); }

    // The guards that the start hangs on the application for the program's
    // run (every window kept on the screen, the keys given back after a
    // dialog, Alt letters that type nothing) are taken back when this start
    // added them: a test after this one in the same process finds the
    // application as it was, with windows of the size it gives them.
    void removeGuardsOfTheStart() {
        const QObjectList objects = QCoreApplication::instance()->children();
        for (QObject* object : objects) {
            if (!applicationObjects_.contains(object) && (qobject_cast<gui::WindowPlacementGuard*>(object) ||
                                                          qobject_cast<gui::DialogFocusReturn*>(object) ||
                                                          qobject_cast<gui::AltLettersTypeNothing*>(object)))
                delete object;
        }
    }

    QString programFolder() const { return temp_.filePath(QStringLiteral("VUV")); }
    QString path(const QString& name) const { return temp_.filePath(name); }

    QTemporaryDir temp_;
    QString previousFolder_;
    QObjectList applicationObjects_;
    gui::ScopedScriptedMessages messages_;
    DesktopRecorder desktop_;
};

// A folder test whose program folder is published as the start-up publishes
// it, so that every routine that asks for the program folder gets this one.
template <class FolderTest> class PublishedFolder : public FolderTest {
protected:
    void SetUp() override {
        FolderTest::SetUp();
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), vuv());
    }
    void TearDown() override {
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), QVariant());
        FolderTest::TearDown();
    }
    QString vuv() const { return this->programFolder() + QLatin1Char('/'); }
    QString sibling(const QString& name) const { return this->path(name) + QLatin1Char('/'); }
};

} // namespace tessarin::base::testing
