/*
 * Tests that toLocalTime converts a UTC instant with the offset its zone has at that instant, that
 * localNow takes its instant from the injectable clock, and that messageBeep reaches only an
 * installed sink. The fixture tests pin both the zone and the clock. TearDown restores the system
 * zone and real time so nothing leaks into later tests.
 */
#include "core/clock.h"
#include "win/local_time.h"
#include "win/message_beep.h"

#include <gtest/gtest.h>
#include <vector>

using namespace tessarin::win;

namespace {

// Seconds default to 0, so most cases leave them out.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0) {
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

class LocalTime : public ::testing::Test {
protected:
    // Runs after every fixture test, a failing one too, so a fixed zone or clock never reaches
    // another test.
    void TearDown() override {
        LocalTimeZone::useSystem();
        tessarin::Clock::useRealTime();
    }
};

TEST_F(LocalTime, UsesTheOffsetInForceAtTheInstant) {
    struct Case {
        const char* zone;
        QDateTime instant;
        QDate date;
        QTime time;
    };
    const Case cases[] = {
        // One hour east in winter: the date moves across midnight.
        {"Europe/Berlin", utc(2000, 12, 31, 23, 30), QDate(2001, 1, 1), QTime(0, 30)},
        // Half-hour zones keep their half hour.
        {"Asia/Kolkata", utc(2000, 12, 31, 23, 30), QDate(2001, 1, 1), QTime(5, 0)},
        {"Australia/Adelaide", utc(2026, 6, 1, 12, 15, 9), QDate(2026, 6, 1), QTime(21, 45, 9)},
        {"America/St_Johns", utc(2026, 1, 10, 2, 0), QDate(2026, 1, 9), QTime(22, 30)},
        // Each side of the change to summer time (29 March 2026, 01:00 UTC).
        {"Europe/Berlin", utc(2026, 3, 29, 0, 59, 59), QDate(2026, 3, 29), QTime(1, 59, 59)},
        {"Europe/Berlin", utc(2026, 3, 29, 1, 0), QDate(2026, 3, 29), QTime(3, 0)},
        // A winter file keeps its winter offset whatever today is.
        {"Europe/Berlin", utc(2026, 1, 15, 10, 0), QDate(2026, 1, 15), QTime(11, 0)},
        {"Europe/Berlin", utc(2026, 7, 15, 10, 0), QDate(2026, 7, 15), QTime(12, 0)},
    };
    // The clock is pinned to a summer instant, 1 July 2026 12:00 UTC, for every case. The January
    // Berlin case still expects 11:00, which is +1, so the offset must come from the converted
    // instant and not from the clock.
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        // ASSERT ends the test if the zone database lacks the name, so no case is checked against
        // an invalid zone.
        ASSERT_TRUE(zone.isValid()) << c.zone;
        LocalTimeZone::setFixed(zone);
        tessarin::Clock::setFixed(
            std::chrono::system_clock::from_time_t(utc(2026, 7, 1, 12, 0).toSecsSinceEpoch()));
        // At 2026-03-29 00:59:59 UTC Berlin reads 01:59:59 (+1). One second later, at 01:00 UTC,
        // it reads 03:00 (+2), so the local hour 02 never occurs.
        const QDateTime local = toLocalTime(c.instant);
        EXPECT_EQ(local.date(), c.date) << c.zone << " " << c.instant.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(local.time(), c.time) << c.zone << " " << c.instant.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(LocalTime, NowComesFromTheInjectableClock) {
    LocalTimeZone::setFixed(QTimeZone("Europe/Berlin"));
    tessarin::Clock::setFixed(
        std::chrono::system_clock::from_time_t(utc(2000, 12, 13, 8, 5, 7).toSecsSinceEpoch()));
    EXPECT_EQ(localNow().date(), QDate(2000, 12, 13));
    // 08:05:07 UTC in December is 09:05:07 in Berlin, at +1.
    EXPECT_EQ(localNow().time(), QTime(9, 5, 7));
}

// Not a fixture test: the sink is global, so the test removes it again before it ends.
TEST(MessageBeep, GoesToTheInstalledSink) {
    std::vector<BeepSound> heard;
    messageBeep(BeepSound::Error); // no sink: nothing happens
    setBeepSink([&](BeepSound s) { heard.push_back(s); });
    messageBeep(BeepSound::Warning);
    messageBeep(BeepSound::Information);
    // An empty function removes the sink, so the last Error beep is dropped like the first one.
    setBeepSink({});
    messageBeep(BeepSound::Error);
    EXPECT_EQ(heard, (std::vector<BeepSound>{BeepSound::Warning, BeepSound::Information}));
}

} // namespace
