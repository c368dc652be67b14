// Where a window opens: stored edges and sizes read as outside input, sizes held within the
// screen the window opens on, and places off every screen brought back on one.

#include <gtest/gtest.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <limits>
#include <string>

#include "app/window_place.h"
#include "engine/settings.h"

namespace kelvaronde::app {
namespace {

// Checks the window_place helpers against two screens side by side: a 1920×1040 primary at the
// origin and a 1280×1024 screen to its right. KeepOnScreen keeps a place that leaves enough of a
// 164-wide window showing and otherwise moves it onto a screen. At x −140, 24 pixels still show
// and the place stays; at −150, only 14 show and x becomes 0. At x 3300 the window lands against
// the primary's right edge, 1920 − 164 = 1756. A window larger than the primary goes to its
// top-left corner.
TEST(KeepOnScreenTest, KeepsVisiblePlacesAndBringsLostOnesBack) {
    const QRect left(0, 0, 1920, 1040);
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> screens{left, right};
    const QSize size(164, 314);
    struct Case {
        const char* name;
        QPoint stored;
        QPoint expected;
    };
    const Case cases[] = {
        {"inside the primary screen", {50, 100}, {50, 100}},
        {"on the second screen", {2500, 300}, {2500, 300}},
        {"straddling both screens", {1850, 10}, {1850, 10}},
        {"mostly off to the left", {-140, 100}, {-140, 100}},
        {"only a sliver visible", {-150, 100}, {0, 100}},
        {"beyond the second screen", {3300, 500}, {1920 - 164, 500}},
        {"below every screen", {400, 1200}, {400, 1040 - 314}},
        {"far above and left", {-32000, -32000}, {0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepOnScreen(c.stored, size, screens, left), c.expected) << c.name;
    }
    EXPECT_EQ(KeepOnScreen({5000, 5000}, QSize(3000, 2000), screens, left), QPoint(0, 0))
        << "a window larger than the screen goes to its top-left corner";
}

// Width and height are cut to the chosen screen and the place is moved inside it. A 1500-wide
// window at x 2000 on the 1280-wide second screen becomes x 1920, width 1280, keeping y 100.
TEST(FitOnScreenTest, HoldsTheSizeWithinTheScreenTheWindowOpensOn) {
    const QRect left(0, 0, 1920, 1040);
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> screens{left, right};
    struct Case {
        const char* name;
        QPoint stored;
        QSize size;
        QRect expected;
    };
    // In the between-screens case, 580 of the 600 pixels lie on the second screen, so it is
    // chosen: height 2000 is cut to 1024 and y −10 becomes 0. A place on no screen falls back to
    // the primary, where x −30000 becomes 0 and width 32000 becomes 1920.
    const Case cases[] = {
        {"fits as stored", {50, 60}, {768, 768}, {50, 60, 768, 768}},
        {"the largest stored size", {50, 60}, {32000, 32000}, {0, 0, 1920, 1040}},
        {"too wide for the second screen", {2000, 100}, {1500, 500}, {1920, 100, 1280, 500}},
        {"too tall for the second screen", {2000, 100}, {500, 30000}, {2000, 0, 500, 1024}},
        {"corner between the screens, mostly on the second", {1900, -10}, {600, 2000},
         {1900, 0, 600, 1024}},
        {"off every screen: the primary", {-30000, 50}, {32000, 500}, {0, 50, 1920, 500}},
        {"exactly a screen", {1920, 0}, {1280, 1024}, {1920, 0, 1280, 1024}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FitOnScreen(c.stored, c.size, screens, left), c.expected) << c.name;
    }
    // Without screens the place is taken as it is.
    EXPECT_EQ(FitOnScreen({5, 6}, QSize(32000, 40), {}, QRect()), QRect(5, 6, 32000, 40));
}

// Every kind of huge stored value must read as kPositionLimit for both width and height. This
// covers a whole number, a huge double, the number written as text and a double beyond the 64-bit
// range.
TEST(ReadStoredSizeTest, ReadsHugeAndForeignValuesWithinLimits) {
    engine::SettingsSnapshot s;
    const struct {
        const char* name;
        engine::SettingValue stored;
    } huge[] = {{"32000", std::int64_t{32000}},
                {"1e308", 1e308},
                {"\"1e308\"", std::string("1e308")},
                {"2^64", 18446744073709551616.0},
                {"int64 max", std::numeric_limits<std::int64_t>::max()}};
    for (const auto& c : huge) {
        s.Set("W", c.stored);
        s.Set("H", c.stored);
        EXPECT_EQ(ReadStoredSize(s, "W", "H"), QSize(kPositionLimit, kPositionLimit)) << c.name;
    }
}

// The top key is read first, but the result is QPoint(left, top). Text that is no number reads as
// 0. A fraction is cut toward zero, so 250.9 reads as 250. Both signs of 1e12 clamp to
// ±kPositionLimit, and absent keys give the origin.
TEST(ReadStoredPositionTest, ReadsTopThenLeftAsWholeNumbersWithinLimits) {
    engine::SettingsSnapshot s;
    s.Set("T", 1e12);
    s.Set("L", std::string("not a number"));
    EXPECT_EQ(ReadStoredPosition(s, "T", "L"), QPoint(0, kPositionLimit));
    s.Set("T", -1e12);
    s.Set("L", 250.9);
    EXPECT_EQ(ReadStoredPosition(s, "T", "L"), QPoint(250, -kPositionLimit));
    EXPECT_EQ(ReadStoredPosition(s, "missing", "absent"), QPoint(0, 0));
}

}  // namespace
}  // namespace kelvaronde::app
