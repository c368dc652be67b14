// One day's scan stepped minute by minute over a scripted chart: which hits are reported,
// when, and how the report reads.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/settings.h"
#include "scan/day_scan.h"
#include "scripted_chart.h"

namespace kelvaronde::scantest {
namespace {

using engine::kAscendant, engine::kMars, engine::kMidheaven, engine::kMoon,
    engine::kPartOfFortune, engine::kSun;
using scan::DayScan;
using scan::FixedOffsetDay;

// Orb 0 15 with the default aspect switches.
scan::ScanSetup DefaultSetup() {
    // Switches on five aspects and sets the custom angle to 72. ScanOrb(0, 15) is 0.25 degree.
    engine::SettingsSnapshot s;
    for (const char* on : {"ShowCon", "ShowSex", "ShowSqu", "ShowTri", "ShowOpp"}) s.Set(on, true);
    s.Set("CustDeg", 72);
    return scan::ScanSetupFrom(s, scan::ScanOrb(0, 15));
}

// Runs a whole day; returns the non-empty blocks by minute index.
std::map<int, std::string> RunDay(DayScan& scan) {
    // Steps until Done, checks after each step that Progress equals the steps taken, and keeps
    // only non-empty blocks. Exactly kMinutesPerDay steps must run.
    std::map<int, std::string> blocks;
    int index = 0;
    while (!scan.Done()) {
        std::string block = scan.Step();
        EXPECT_EQ(scan.Progress(), index + 1);
        if (!block.empty()) blocks[index] = std::move(block);
        ++index;
    }
    EXPECT_EQ(index, scan::kMinutesPerDay);
    return blocks;
}

TEST(DayScan, ReportsEachPairAndAspectOnceAtItsFirstMinute) {
    // Minute 425 is 7.05 (7 × 60 + 5). The second conjunction at minutes 100 to 109 is not
    // reported, because its key was already reported at minute 0.
    ScriptedChart chart([](int m, engine::ChartEngine& c) {
        // Sun-Moon conjunct during 0.00-0.09 and again 1.40-1.49; square at 7.05-7.07.
        if (m < 10 || (m >= 100 && m < 110)) Place(c, kMoon, kSun, 0.0);
        if (m >= 425 && m < 428) Place(c, kMoon, kSun, 90.0);
    });
    DayScan scan(FixedOffsetDay(2026, 2, 10, 2.0), "D", DefaultSetup(), chart);
    const std::map<int, std::string> blocks = RunDay(scan);

    const std::map<int, std::string> expected = {
        {0, "D-0.00  QqW  00;00=  \r"},
        {425, "D-7.05  QrW  00;00=  \r"},
    };
    EXPECT_EQ(blocks, expected);
    EXPECT_EQ(scan.ReportedKeys(), (std::vector<std::string>{"QqW", "QrW"}));
    // Every minute still computes a chart, including minutes after a hit has been reported.
    EXPECT_EQ(chart.Seen().size(), 1440u) << "every minute computes its chart";
}

TEST(DayScan, SeveralNewHitsOfOneMinuteMakeOneBlockInPairOrder) {
    ScriptedChart chart([](int m, engine::ChartEngine& c) {
        if (m == 3) {
            Place(c, kAscendant, kMars, 180.0);  // pair (5, 13), tested after (1, 2)
            Place(c, kMoon, kSun, 0.1);          // conjunction, 6 minutes wide,
            c.TransitSpeeds[kMoon] = -13.0;      // closing: the Moon runs back to the Sun
        }
    });
    DayScan scan(FixedOffsetDay(2026, 2, 10, 0.0), "10 Feb 2026", DefaultSetup(), chart);
    const std::map<int, std::string> blocks = RunDay(scan);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks.begin()->first, 3);
    EXPECT_EQ(blocks.begin()->second,
              "10 Feb 2026-0.03  QqW  00;06+  \r  TwZ  00;00=  \r");
}

// The last minute, 1439, reads 23.59. A step after Done returns an empty block and computes no
// further chart, so Seen stays at 1440.
TEST(DayScan, AHitInTheLastMinuteIsTheLastStepsBlock) {
    ScriptedChart chart([](int m, engine::ChartEngine& c) {
        if (m == 1439) Place(c, kSun, kMars, 120.0);
    });
    DayScan scan(FixedOffsetDay(2026, 2, 10, 0.0), "D", DefaultSetup(), chart);
    for (int m = 0; m < 1439; ++m) EXPECT_EQ(scan.Step(), "") << "minute " << m;
    EXPECT_FALSE(scan.Done());
    EXPECT_EQ(scan.Step(), "D-23.59  QeT  00;00=  \r");
    EXPECT_TRUE(scan.Done());
    EXPECT_EQ(scan.Progress(), 1440);
    EXPECT_EQ(scan.Step(), "") << "a finished scan steps no further";
    EXPECT_EQ(chart.Seen().size(), 1440u);
}

// The Moon is switched off, so Sun-Moon is not reported. The Part of Fortune's switch is on but it
// is still not scanned, and only the Sun-Midheaven opposition appears.
TEST(DayScan, OnlyScannedBodiesTakePartAndNeverThePartOfFortune) {
    ScriptedChart chart([](int m, engine::ChartEngine& c) {
        if (m == 0) {
            Place(c, kMoon, kSun, 0.0);           // the Moon is switched off
            Place(c, kPartOfFortune, kSun, 90.0);  // never scanned, switch or not
            Place(c, kMidheaven, kSun, 180.0);     // the angles take part
        }
    });
    chart.Base().ScanFlags[kMoon] = false;
    chart.Base().ScanFlags[kPartOfFortune] = true;
    DayScan scan(FixedOffsetDay(2026, 2, 10, 0.0), "D", DefaultSetup(), chart);
    const std::map<int, std::string> blocks = RunDay(scan);
    const std::map<int, std::string> expected = {{0, "D-0.00  QwX  00;00=  \r"}};
    EXPECT_EQ(blocks, expected);
}

// Clearing all switches and turning on only the Sun leaves no pair to test, yet all 1440 minutes
// are still handed to the source.
TEST(DayScan, WithOneBodyOnlyEveryMinuteIsStillComputedAndNothingReported) {
    ScriptedChart chart([](int, engine::ChartEngine& c) { Place(c, kMoon, kSun, 0.0); });
    chart.Base().ScanFlags = {};
    chart.Base().ScanFlags[kSun] = true;
    DayScan scan(FixedOffsetDay(2026, 2, 10, 0.0), "D", DefaultSetup(), chart);
    EXPECT_TRUE(RunDay(scan).empty());
    EXPECT_EQ(chart.Seen().size(), 1440u);
}

// From minute 180 the offset changes to 2.0, and the source must receive every minute with its own
// offset, in order.
TEST(DayScan, HandsEachMinuteWithItsOffsetToTheChartSource) {
    std::vector<engine::LocalDateTime> minutes = FixedOffsetDay(2026, 3, 29, 1.0);
    for (std::size_t m = 180; m < minutes.size(); ++m) minutes[m].utcOffsetHours = 2.0;
    ScriptedChart chart;
    DayScan scan(minutes, "D", DefaultSetup(), chart);
    RunDay(scan);
    EXPECT_EQ(chart.Seen(), minutes);
}

// The hour has no leading zero and the minutes always have two digits: 7:05 gives 7.05, 10:00
// gives 10.00.
TEST(DayScan, ReportTimesHaveTheHourBareAndTwoDigitMinutes) {
    const struct {
        int hour, minute;
        const char* text;
    } cases[] = {{0, 0, "0.00"},  {7, 5, "7.05"},    {9, 59, "9.59"},
                 {10, 0, "10.00"}, {12, 30, "12.30"}, {23, 59, "23.59"}};
    for (const auto& c : cases)
        EXPECT_EQ(scan::MinuteTimeText(c.hour, c.minute), c.text) << c.hour << ":" << c.minute;
}

// The orb is degrees plus minutes over 60, and negatives pass through: 0 -15 gives -0.25. Zero
// gives 0.0083334 rather than 0, about half an arc-minute (0.0083334 × 60 ≈ 0.5).
TEST(DayScan, OrbOfTheTwoBoxes) {
    const struct {
        double degrees, minutes;
        float orb;
    } cases[] = {{0, 0, 0.0083334f}, {0, 15, 0.25f}, {1, 30, 1.5f},
                 {10, 45, 10.75f},   {-1, 0, -1.0f}, {0, -15, -0.25f}};
    for (const auto& c : cases)
        EXPECT_EQ(scan::ScanOrb(c.degrees, c.minutes), c.orb) << c.degrees << " " << c.minutes;
}

// A switch is on for true, 1 or "1", and off for false. The custom angle is read from the text
// "40". The first 12 orbs take the given orb, and index 12 stays 0.
TEST(DayScan, SetupReadsTheSwitchesByAspectNumberAndTheCustomAngle) {
    engine::SettingsSnapshot s;
    s.Set("ShowSsq", true);
    s.Set("ShowQqx", 1);
    s.Set("ShowCust", "1");
    s.Set("ShowOpp", false);
    s.Set("CustDeg", "40");
    const scan::ScanSetup setup = scan::ScanSetupFrom(s, 1.5f);
    scan::ScanAspectSwitches expected{};
    expected[engine::kSemiSquare] = true;
    expected[engine::kQuincunx] = true;
    expected[engine::kCustomAspect] = true;
    EXPECT_EQ(setup.AspectSwitches, expected);
    EXPECT_EQ(setup.CustomAngle, 40.0);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(setup.Orbs[k], 1.5f) << k;
    EXPECT_EQ(setup.Orbs[12], 0.0f);
}

}  // namespace
}  // namespace kelvaronde::scantest
