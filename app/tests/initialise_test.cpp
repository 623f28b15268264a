#include "shell/initialise.h"

#include "base/shell_icons.h"
#include "catalogue/table_classes.h"
#include "gui/class_factory.h"
#include "harrowin/my_server.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

using tessarin::harrowin::MyServer;

TEST(Initialise, InstallsWhatTheProgramNeeds) {
    MyServer::SetDictionary(nullptr);
    for (const QString& name : tessarin::catalogue::tableClassNames()) {
        tessarin::gui::ClassFactory::unregisterClass(name);
    }

    tessarin::shell::initialise(*QCoreApplication::instance());

    EXPECT_NE(MyServer::Dictionary(), nullptr);
    const QStringList names = tessarin::catalogue::tableClassNames();
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        EXPECT_TRUE(tessarin::gui::ClassFactory::isRegistered(name)) << name.toStdString();
    }
    // A window without an icon of its own shows the program's.
    QWidget window;
    EXPECT_EQ(window.windowIcon().pixmap(16).toImage(),
              tessarin::base::shellIcon(QStringLiteral("AAAAPPICO")).pixmap(16).toImage());
    // A window put partly off the screen opens wholly on it.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    window.resize(300, 200);
    window.move(screen.bottomRight() - QPoint(100, 100));
    window.show();
    EXPECT_TRUE(screen.contains(window.frameGeometry()));
}

// Qt's own texts (dialog buttons, context menus) are German because the
// program's start installs them, not because a test main did.
TEST(Initialise, InstallsQtsGermanTexts) {
    QCoreApplication& application = *QCoreApplication::instance();
    for (QTranslator* translator : application.findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    ASSERT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

    tessarin::shell::initialise(application);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    tessarin::shell::initialise(application);
    EXPECT_EQ(application.findChildren<QTranslator*>().size(), 1);
}
