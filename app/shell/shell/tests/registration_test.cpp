// The command-line switches and the automation server's entries in the
// emulated HKEY_CLASSES_ROOT.
#include "shell/automation_registration.h"
#include "shell/clsid_jop2000.h"
#include "shell/command_line_switches.h"
#include "support/private_registry.h"
#include "win/win_status.h"

#include <gtest/gtest.h>

using tessarin::shell::AutomationRegistration;
using tessarin::shell::ClassesRootEntry;
using tessarin::shell::CLSID_JOP2000;
using tessarin::shell::parseRegistrationSwitches;
using tessarin::shell::RegistrationSwitch;
using tessarin::shell::SwitchOutcome;
using tessarin::testing::PrivateRegistry;
using tessarin::win::RegistryValue;
using tessarin::win::RootClassesRoot;

// Each case gives the arguments, the switches expected in found and the message left at the end; a
// leading "/" or "-" and any case of letters count, as the cases show. found is compared as an
// ordered list, and for "/REGSERVER /REGISTER" it lists Register first, so its order is not the
// order of the arguments.
TEST(CommandLineSwitches, CountOnlyAsWholeArgumentsInAnyCase) {
    using S = RegistrationSwitch;
    const struct {
        QStringList arguments;
        QList<S> found;
        const char* message;
    } cases[] = {
        {{}, {}, ""},
        {{"/register"}, {S::Register}, "Server successfully registered!"},
        {{"-RegServer"}, {S::RegServer}, ""},
        {{"/UNREGISTER"}, {S::Unregister}, "Server successfully unregistered!"},
        {{"-unregserver"}, {S::UnregServer}, ""},
        // A later switch's outcome replaces the message of an earlier one.
        {{"/REGSERVER", "/REGISTER"}, {S::Register, S::RegServer}, ""},
        {{"/REGISTER", "/UNREGISTER"}, {S::Register, S::Unregister}, "Server successfully unregistered!"},
        // Not switches: a path holding one, a switch inside a word, the
        // automation start.
        {{"/home/plan/-REGISTER/projekt.dbf"}, {}, ""},
        {{"/REGISTERED"}, {}, ""},
        {{"REGISTER"}, {}, ""},
        {{"/Automation"}, {}, ""},
    };
    // The joined arguments are streamed with each failure so a broken case can be told from the
    // others.
    for (const auto& c : cases) {
        const SwitchOutcome outcome = parseRegistrationSwitches(c.arguments);
        EXPECT_EQ(outcome.found, c.found) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message)) << c.arguments.join(' ').toStdString();
    }
}

// Twelve keys are checked for their default value, and APPID\TESSARIN only for being there;
// entries() must hold thirteen.
TEST(AutomationRegistration, WritesTheThirteenEntriesWithThisExecutable) {
    PrivateRegistry registry;
    auto store = registry.store();
    const QString clsid = CLSID_JOP2000().toString();
    // The keys below embed this text as it stands, so its form is pinned here: braces around it
    // and no lower-case letters.
    EXPECT_TRUE(clsid.startsWith('{') && clsid.endsWith('}') && clsid == clsid.toUpper());
    // Both LocalServer and LocalServer32 must become this path followed by " /Automation".
    const AutomationRegistration registration("/opt/plan/VUV/tessarin", clsid);
    ASSERT_TRUE(registration.write(store));

    const QList<QPair<QString, QString>> expected = {
        {"Tessarin2000.Application.15", "Tessarin2000-ActiveXServer"},
        {"Tessarin2000.Application.15\\CLSID", clsid},
        {"Tessarin2000.Application", "Tessarin2000-ActiveXServer"},
        {"Tessarin2000.Application\\CLSID", clsid},
        {"Tessarin2000.Application\\CurVer", "Tessarin2000.Application.15"},
        {"CLSID\\" + clsid, "Tessarin2000-ActiveXServer"},
        {"CLSID\\" + clsid + "\\LocalServer", "/opt/plan/VUV/tessarin /Automation"},
        {"CLSID\\" + clsid + "\\LocalServer32", "/opt/plan/VUV/tessarin /Automation"},
        {"CLSID\\" + clsid + "\\ProgID", "Tessarin2000.Application.15"},
        {"CLSID\\" + clsid + "\\VersionIndependentProgID", "Tessarin2000.Application"},
        {"APPID\\" + clsid, "Tessarin2000-ActiveXServer"},
        {"APPID\\TESSARIN\\APPID", clsid},
    };
    for (const auto& [key, value] : expected) {
        RegistryValue stored;
        // An empty value name reads the key's default value, which is what each expected pair
        // names.
        ASSERT_EQ(store.queryValue(RootClassesRoot, key, QString(), stored), tessarin::win::StatusSuccess)
            << key.toStdString();
        EXPECT_EQ(stored.text, value) << key.toStdString();
    }
    EXPECT_EQ(store.openKey(RootClassesRoot, "APPID\\TESSARIN"), tessarin::win::StatusSuccess);
    // The count catches an entry added to or dropped from entries() that the list above does not
    // name.
    EXPECT_EQ(registration.entries().size(), 13);

    // A later start from another folder rewrites the command.
    ASSERT_TRUE(AutomationRegistration("/srv/VUV/tessarin", clsid).write(store));
    // Writing again from "/srv/VUV" replaces the command rather than keeping the first one or
    // failing.
    RegistryValue command;
    store.queryValue(RootClassesRoot, "CLSID\\" + clsid + "\\LocalServer32", QString(), command);
    EXPECT_EQ(command.text, "/srv/VUV/tessarin /Automation");
}

// keysToRemove() must name every entry's key, and every key below it earlier, so a removal in that
// order meets each key after its children.
TEST(AutomationRegistration, RemovesChildrenBeforeParentsAndLeavesNothing) {
    PrivateRegistry registry;
    auto store = registry.store();
    const QString clsid = CLSID_JOP2000().toString();
    const AutomationRegistration registration("/opt/plan/VUV/tessarin", clsid);
    const QStringList order = registration.keysToRemove();
    for (const ClassesRootEntry& entry : registration.entries()) {
        const qsizetype own = order.indexOf(entry.key);
        ASSERT_GE(own, 0) << entry.key.toStdString();
        for (qsizetype i = 0; i < order.size(); ++i) {
            // The trailing backslash keeps "Tessarin2000.Application.15" from being taken as a
            // child of "Tessarin2000.Application".
            if (order[i].startsWith(entry.key + "\\")) {
                EXPECT_LT(i, own) << order[i].toStdString() << " after " << entry.key.toStdString();
            }
        }
    }

    ASSERT_TRUE(registration.write(store));
    registration.remove(store);
    // After remove() no key of any entry can be opened.
    for (const ClassesRootEntry& entry : registration.entries())
        EXPECT_EQ(store.openKey(RootClassesRoot, entry.key), tessarin::win::StatusFileNotFound)
            << entry.key.toStdString();
    // A second remove on a store already emptied must not fail or assert; its result is not
    // checked.
    registration.remove(store); // nothing left to remove: harmless
}

// A path ending in ".dbg" marks the debug build here: write() still answers true but leaves no key
// of its own, and the release entries written before stay until the release registration removes
// them.
TEST(AutomationRegistration, ADebugBuildNeverWritesButStillUnregisters) {
    PrivateRegistry registry;
    auto store = registry.store();
    const QString clsid = CLSID_JOP2000().toString();
    ASSERT_TRUE(AutomationRegistration("/opt/VUV/tessarin", clsid).write(store));
    const AutomationRegistration debug("/opt/VUV/tessarin.dbg", clsid);
    EXPECT_TRUE(debug.write(store));
    EXPECT_EQ(store.openKey(RootClassesRoot, "APPID\\TESSARIN.DBG"), tessarin::win::StatusFileNotFound);
    AutomationRegistration("/opt/VUV/tessarin", clsid).remove(store);
    EXPECT_EQ(store.openKey(RootClassesRoot, "Tessarin2000.Application"), tessarin::win::StatusFileNotFound);
}
