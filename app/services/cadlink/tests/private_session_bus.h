#pragma once
// A session bus of the test program's own: the stand-in CAD program serves
// fixed bus names (its class ids, the release-14 DDE service), so test
// programs that run at the same time must not share a bus. Installed as a
// test environment; the bus and every program still on it end with it.
#include <QProcess>
#include <gtest/gtest.h>

namespace tessarin::cadlink::test {

class PrivateSessionBus : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Ends every program that holds a name on the bus (the stand-ins the
    // tests started), so the next test starts from nothing.
    static void endServers();

private:
    QProcess daemon_;
};

} // namespace tessarin::cadlink::test
