#pragma once
// A test's world for the CAD link: a private registry with the stand-in CAD
// program registered in one release, an installation (program folder with
// "Kardune.INI" and its siblings) in a temporary folder, the stand-in's
// journal, scripted message boxes and a fixed clock. The stand-in itself is
// started by the code under test, through the registry.
#include "gui/scripted_message_service.h"
#include "support/private_registry.h"
#include "utility/ini_filespec.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessarin::cadlink::test {

class CadFixture {
public:
    // release: "14" or "15".
    explicit CadFixture(const QString& release);
    ~CadFixture();

    // A failure plan for the next stand-in started ("TESSARIN_CADHOST_" + name).
    void setStandInOption(const QString& name, const QString& value);
    void writeIni(const QString& section, const QString& key, const QString& value);
    QString folder(const QString& sibling) const; // "VUV", "SYS", ... with trailing separator
    QString path(const QString& name) const { return dir_.filePath(name); }

    QStringList journal() const;
    // Journal lines that begin with `prefix`.
    QStringList journal(const QString& prefix) const;
    // The commands the stand-in has run, once it has run at least `expected`
    // of them: it runs a sent command after the call has returned, so the
    // journal line may come a moment after the sender went on.
    QStringList commandsRun(qsizetype expected) const;
    void clearJournal();

    // A user profile of the stand-in, in its registry keys of the release.
    void addCadProfile(const QString& name);

    // Attaches the link to a started stand-in, as ACADSTART does, without its checks.
    void attach();

    gui::ScriptedMessageService& boxes() { return *messages_; }
    const QString release;

private:
    QTemporaryDir dir_;
    tessarin::testing::PrivateRegistry registry_;
    gui::ScopedScriptedMessages messages_;
    utility::IniFileSpec ini_;
    QStringList options_;
};

// The stand-in program built beside the tests.
QString standInProgram();

} // namespace tessarin::cadlink::test
