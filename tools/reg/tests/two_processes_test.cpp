/*
 * Runs tessarin-reg from several processes at once against a PrivateRegistry. Concurrent writers
 * to the same key must lose no values, a reader running alongside them must never fail, and
 * several processes creating a new key at once must all succeed. Each loop is one /bin/sh process
 * that calls the tool repeatedly. The test waits for every process and then inspects the result
 * through registry.store().
 */
#include "support/private_registry.h"
#include "support/test_process.h"
#include "win/registry_store.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace tessarin::win;
using tessarin::testing::PrivateRegistry;

namespace {

const QString kTool = tessarin::testing::binPath(QStringLiteral("tessarin-reg"));

// A shell loop that runs tessarin-reg (its $0) `count` times, each a process
// of its own.
std::unique_ptr<QProcess> startLoop(const QString& body, int count) {
    // The loop forwards its standard error, so messages from the tool show up in the test's
    // output.
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString script =
        QStringLiteral("i=0; while [ $i -lt %1 ]; do %2 || exit 1; i=$((i+1)); done").arg(count).arg(body);
    // The argument after the script becomes $0 of `sh -c`, which is why the body calls the tool as
    // "$0".
    process->start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, kTool});
    return process;
}

TEST(TwoProcesses, WritingTheSameKeyAtOnceLoseNothing) {
    PrivateRegistry registry;
    constexpr int kCount = 12;
    const QString key = QStringLiteral("HKCU\\SOFTWARE\\Ostrel\\Tessarin2000\\Projekte");
    // SOFTWARE exists before the loops start, so the reader's `query 'HKCU\SOFTWARE'` has a key to
    // find from its first call.
    ASSERT_EQ(registry.store().createKey(RootCurrentUser, QStringLiteral("SOFTWARE")), 0);
    std::vector<std::unique_ptr<QProcess>> loops;
    for (const char* writer : {"A", "B"}) {
        // Each writes its own values and, all of them, the same shared one.
        loops.push_back(startLoop(QStringLiteral("\"$0\" add '%1' /v %2$i /d wert$i && "
                                                 "\"$0\" add '%1' /v Gemeinsam /t REG_DWORD /d $i")
                                      .arg(key, QString::fromUtf8(writer)),
                                  kCount));
    }
    // A reader at the same time never sees a failure.
    loops.push_back(startLoop(QStringLiteral("\"$0\" query 'HKCU\\SOFTWARE' >/dev/null"), kCount));
    for (auto& loop : loops) {
        // -1 waits without a time limit.
        ASSERT_TRUE(loop->waitForFinished(-1));
        EXPECT_EQ(loop->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(loop->exitCode(), 0);
    }

    auto store = registry.store();
    QList<NamedRegistryValue> values;
    ASSERT_EQ(
        store.values(RootCurrentUser, QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekte"), values), 0);
    // Each writer leaves 12 values of its own, and both share one value: 2 × 12 + 1 = 25.
    EXPECT_EQ(values.size(), 2 * kCount + 1);
    for (const char* writer : {"A", "B"}) {
        for (int i = 0; i < kCount; ++i) {
            RegistryValue value;
            ASSERT_EQ(store.queryValue(RootCurrentUser,
                                       QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekte"),
                                       QString::fromUtf8(writer) + QString::number(i), value),
                      0)
                << writer << i;
            EXPECT_EQ(value.text, QStringLiteral("wert%1").arg(i));
        }
    }
    // The last write of the shared value wins; it is one that was written.
    RegistryValue shared;
    // The value was written as "Gemeinsam" and is looked up as "gemeinsam", so value names must
    // match regardless of case.
    ASSERT_EQ(store.queryValue(RootCurrentUser, QStringLiteral("SOFTWARE\\Ostrel\\Tessarin2000\\Projekte"),
                               QStringLiteral("gemeinsam"), shared),
              0);
    EXPECT_EQ(shared.type, RegistryType::DWord);
    // Every write of the shared value stores a loop index from 0 to 11, so whichever write came
    // last, the stored value is below 12.
    EXPECT_LT(shared.number, std::uint32_t(kCount));
}

// Four tool processes start without waiting for each other, so they race to create the store in a
// fresh PrivateRegistry. Each adds its own value W0 to W3 under HKCU\Neu, and all four values must
// be there at the end.
TEST(TwoProcesses, SeveralCreatingANewFileAtOnceAllSucceed) {
    PrivateRegistry registry;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (int i = 0; i < 4; ++i) {
        writers.push_back(std::make_unique<QProcess>());
        writers.back()->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        writers.back()->start(kTool,
                              {QStringLiteral("add"), QStringLiteral("HKCU\\Neu"), QStringLiteral("/v"),
                               QStringLiteral("W%1").arg(i), QStringLiteral("/d"), QStringLiteral("x")});
    }
    for (auto& writer : writers) {
        ASSERT_TRUE(writer->waitForFinished(-1));
        EXPECT_EQ(writer->exitCode(), 0);
    }
    QList<NamedRegistryValue> values;
    ASSERT_EQ(registry.store().values(RootCurrentUser, QStringLiteral("Neu"), values), 0);
    EXPECT_EQ(values.size(), 4);
}

} // namespace
