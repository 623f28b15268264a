#pragma once
// What the shell's tests share: what the program installs at start
// (initialise()), a private registry file, a program folder and current
// folder of their own, the scripted message service, and the desktop's
// "open" caught instead of launching anything.
#include "fennick/named_globals.h"
#include "gui/desktop_opener.h"
#include "gui/scripted_message_service.h"
#include "shell/initialise.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>
#include <memory>

namespace tessarin::shell::testing {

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

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        initialise(*QCoreApplication::instance());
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
    }

    QString programFolder() const { return temp_.filePath(QStringLiteral("VUV")); }
    QString path(const QString& name) const { return temp_.filePath(name); }

    QTemporaryDir temp_;
    QString previousFolder_;
    gui::ScopedScriptedMessages messages_;
    DesktopRecorder desktop_;
};

// A ShellTest whose program folder is published as the start-up publishes
// it, so that every routine that asks for the program folder gets this one.
class PublishedFolderTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), programFolder() + QLatin1Char('/'));
    }
    void TearDown() override {
        fennick::SetGlobal(QStringLiteral("CDBKPATH"), QVariant());
        ShellTest::TearDown();
    }
    QString vuv() const { return programFolder() + QLatin1Char('/'); }
    QString sibling(const QString& name) const { return path(name) + QLatin1Char('/'); }
};

} // namespace tessarin::shell::testing
