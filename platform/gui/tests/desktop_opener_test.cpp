// Files handed to the desktop's real opener on a desktop of the test's own:
// a program associated with the file gets it; no program, a program that is
// not there, and an opener that is not installed, are each told to the
// caller.
#include "gui/desktop_opener.h"
#include "support/private_desktop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using tessarin::gui::XdgOpener;
using tessarin::testing::PrivateDesktop;

namespace {

// Runs the event loop until the opener has its answers, within a bound.
bool answered(const XdgOpener& opener) {
    QDeadlineTimer deadline(30000);
    while (opener.underWay() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    QCoreApplication::processEvents();
    return opener.underWay() == 0;
}

QString read(const QString& file) {
    QFile in(file);
    return in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString();
}

} // namespace

TEST(DesktopOpener, SaysWhenNoProgramTookTheFile) {
    PrivateDesktop desktop;
    const QString file = desktop.path(QStringLiteral("BauNVO.HLP"));
    {
        // A help file as Windows wrote them, for which a Linux desktop has
        // no program.
        QFile help(file);
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
        help.write(QByteArray("?_\x03\x00", 4) + "Baunutzungsverordnung");
    }
    const QString type = PrivateDesktop::typeOf(file);
    ASSERT_FALSE(type.isEmpty());
    // A viewer that notes what it was given.
    const QString viewer = desktop.path(QStringLiteral("betrachter.sh"));
    const QString viewed = desktop.path(QStringLiteral("angezeigt.txt"));
    {
        QFile script(viewer);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(viewed).toUtf8());
    }
    ASSERT_TRUE(QFile::setPermissions(viewer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    struct Case {
        const char* what;
        QString command; // "" for none associated
        bool taken;
    };
    const Case cases[] = {
        {"no program", QString(), false},
        {"a program that is not there", desktop.path(QStringLiteral("fehlt")) + QStringLiteral(" %f"), false},
        {"a program that shows it", viewer + QStringLiteral(" %f"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.command.isEmpty())
            desktop.associate(type, c.command);
        XdgOpener opener;
        int refusals = 0;
        EXPECT_TRUE(opener.open(file, [&refusals] { ++refusals; }));
        ASSERT_TRUE(answered(opener));
        EXPECT_EQ(refusals, c.taken ? 0 : 1);
    }
    EXPECT_EQ(read(viewed), file + QLatin1Char('\n'));
}

TEST(DesktopOpener, AnOpenerThatIsNotInstalledRefusesAtOnce) {
    XdgOpener opener(QStringLiteral("tessarin-no-such-opener"));
    int refusals = 0;
    EXPECT_FALSE(opener.open(QStringLiteral("/tmp/x.HLP"), [&refusals] { ++refusals; }));
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(opener.underWay(), 0);
}
