#include "initialise.h"

#include "catalogue/table_classes.h"
#include "gui/class_factory.h"
#include "harrowin/my_server.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

TEST(Initialise, InstallsWhatTheProgramNeeds) {
    MyServer::SetDictionary(nullptr);
    for (const QString& name : tessarin::catalogue::tableClassNames()) {
        tessarin::gui::ClassFactory::unregisterClass(name);
    }

    tessarin::initialise(*QCoreApplication::instance());

    EXPECT_NE(MyServer::Dictionary(), nullptr);
    const QStringList names = tessarin::catalogue::tableClassNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        EXPECT_TRUE(tessarin::gui::ClassFactory::isRegistered(name)) << name.toStdString();
    }
}
