/*
 * Tests that the registry classes can be created from a name and that their operations answer by
 * name, both through callByName and through Qt's own invokeMethod. Results come back as QVariants,
 * and both their type and their value are checked. Tests that store values first set up a
 * PrivateRegistry.
 */
#include "core/class_name.h"
#include "registry/call_by_name.h"
#include "registry/class_hkcu.h"
#include "registry/registry_classes.h"
#include "support/private_registry.h"

#include <QMetaObject>
#include <gtest/gtest.h>
#include <memory>

using namespace tessarin::registry;
using tessarin::testing::PrivateRegistry;
using tessarin::win::RegistryRoot;

namespace {

// Key shared by the writes and reads of the tests below.
const QString kExtras = QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Extras");

// By the names the system spells, though the classes live in the library's
// namespace.
TEST(RegistryClasses, AreCreatedByClassName) {
    // Each case gives a spelling to look up, the unqualified class name it must yield and the root
    // the new object reports; the base class reports the local machine root.
    const struct {
        const char* name;
        const char* className;
        RegistryRoot root;
    } cases[] = {
        {"Class_HKCU", "Class_HKCU", tessarin::win::RootCurrentUser},
        {"class_hklm", "Class_HKLM", tessarin::win::RootLocalMachine},
        {"CLASS_HKCR", "Class_HKCR", tessarin::win::RootClassesRoot},
        {"_Class_Registry", "_Class_Registry", tessarin::win::RootLocalMachine},
    };
    for (const auto& c : cases) {
        // createRegistryClass hands ownership to the caller, so the object goes straight into a
        // unique_ptr.
        std::unique_ptr<_Class_Registry> object(createRegistryClass(QString::fromUtf8(c.name)));
        ASSERT_TRUE(object) << c.name;
        EXPECT_EQ(tessarin::unqualifiedClassName(object->metaObject()->className()), c.className);
        EXPECT_EQ(object->hKey(), c.root);
    }
    // A name that matches none of the four classes gives nullptr, not a base object.
    EXPECT_EQ(createRegistryClass(QStringLiteral("Class_HKU")), nullptr);
}

TEST(RegistryClasses, OperationsAnswerByNameWithTheirOwnTypes) {
    PrivateRegistry registry;
    std::unique_ptr<_Class_Registry> hkcu(createRegistryClass(QStringLiteral("Class_HKCU")));
    QVariant result;

    // Numbers and logicals arrive as texts or doubles from the callers' dynamic values.
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("WriteInt"),
                           {kExtras, QStringLiteral("Allgemein-Beenden_Bestätigen"), 1.0}, &result));
    // The double 1.0 was converted for the int parameter, and the call answers its Win32 status as
    // an int, 0 for success.
    EXPECT_EQ(result.metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(result.toInt(), 0);
    // The method name matches without regard to case, and the int 2 is taken as the text argument,
    // stored as "2".
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("writestring"),
                           {kExtras, QStringLiteral("Allgemein-EditFont"), 2}, &result));
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("GetString"),
                           {kExtras, QStringLiteral("allgemein-editfont")}, &result));
    EXPECT_EQ(result.metaType(), QMetaType::fromType<QString>());
    // Value names also match without regard to case: "allgemein-editfont" finds the value written
    // as "Allgemein-EditFont".
    EXPECT_EQ(result.toString(), QStringLiteral("2"));
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("GetInt"),
                           {kExtras, QStringLiteral("Allgemein-Beenden_Bestätigen")}, &result));
    EXPECT_EQ(result.toInt(), 1);
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("Get_SubKey_ValueNames"),
                           {QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000")}, &result));
    EXPECT_EQ(result.metaType(), QMetaType::fromType<QStringList>());
    // The list holds the subkey Extras, created by the writes above, and no value names.
    EXPECT_EQ(result.toStringList(), QStringList{QStringLiteral("Extras")});
    ASSERT_TRUE(
        callByName(hkcu.get(), QStringLiteral("GetString"), {kExtras, QStringLiteral("Fehlt")}, &result));
    // The read of the missing value "Fehlt" left 2, the Win32 not-found status, which LastError
    // gives when called by name with no arguments.
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("LastError"), {}, &result));
    EXPECT_EQ(result.toInt(), 2);

    // The replaced root assignment of the subclass answers by name, too.
    ASSERT_TRUE(callByName(hkcu.get(), QStringLiteral("hKey"),
                           {QVariant::fromValue(tessarin::win::RootLocalMachine)}, &result));
    // Class_HKCU keeps its own root: the assignment of the local machine root has no effect, and
    // the current user root is answered.
    EXPECT_EQ(result.value<RegistryRoot>(), tessarin::win::RootCurrentUser);
    // A root handle given as a plain number, as a dynamic value holds it.
    std::unique_ptr<_Class_Registry> any(createRegistryClass(QStringLiteral("_Class_Registry")));
    // 0x80000001 is the Win32 handle value of HKEY_CURRENT_USER; the qint64 is converted to the
    // root type, and the base class accepts it.
    ASSERT_TRUE(callByName(any.get(), QStringLiteral("hKey"), {qint64(0x80000001)}, &result));
    EXPECT_EQ(result.value<RegistryRoot>(), tessarin::win::RootCurrentUser);
    EXPECT_EQ(any->hKey(), tessarin::win::RootCurrentUser);
    ASSERT_TRUE(
        callByName(hkcu.get(), QStringLiteral("Working_SubKey"), {QStringLiteral("\\SOFTWARE\\")}, &result));
    EXPECT_EQ(result.toString(), QStringLiteral("SOFTWARE"));
    ASSERT_TRUE(
        callByName(hkcu.get(), QStringLiteral("Build_Full_SubKey"), {QStringLiteral("Ostrel")}, &result));
    // Build_Full_SubKey joins the working subkey set just above and the given part with one
    // backslash.
    EXPECT_EQ(result.toString(), QStringLiteral("SOFTWARE\\Ostrel"));
}

TEST(RegistryClasses, UnknownOperationsAndWrongArgumentsAreRefused) {
    Class_HKCU hkcu;
    QVariant result = QStringLiteral("unverändert");
    // The four refusals are an unknown operation, too few arguments, a text that is no number, and
    // a null object; none of them touches the result.
    EXPECT_FALSE(callByName(&hkcu, QStringLiteral("GetDouble"), {QString(), QString()}, &result));
    EXPECT_FALSE(callByName(&hkcu, QStringLiteral("GetString"), {QString()}, &result));
    EXPECT_FALSE(callByName(&hkcu, QStringLiteral("WriteInt"), {QString(), QString(), QStringLiteral("eins")},
                            &result));
    EXPECT_FALSE(callByName(nullptr, QStringLiteral("Flush"), {}, &result));
    EXPECT_EQ(result.toString(), QStringLiteral("unverändert"));
}

TEST(RegistryClasses, QtsOwnInvokeMethodReachesTheOperations) {
    PrivateRegistry registry;
    Class_HKCU hkcu;
    int status = -1;
    // invokeMethod needs the exact argument types, with no conversion, and the return type named
    // as int.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &hkcu, "WriteString", Q_RETURN_ARG(int, status), Q_ARG(QString, kExtras),
        Q_ARG(QString, QStringLiteral("ACAD-Profil")), Q_ARG(QString, QStringLiteral("Kardune"))));
    EXPECT_EQ(status, 0);
    QString text;
    ASSERT_TRUE(QMetaObject::invokeMethod(&hkcu, "GetString", Q_RETURN_ARG(QString, text),
                                          Q_ARG(QString, kExtras),
                                          Q_ARG(QString, QStringLiteral("ACAD-Profil"))));
    EXPECT_EQ(text, QStringLiteral("Kardune"));
}

} // namespace
