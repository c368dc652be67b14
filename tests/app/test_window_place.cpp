// Where a window opens: stored edges read as outside input, and places off every screen
// brought back on one.

#include <gtest/gtest.h>

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <string>

#include "app/window_place.h"
#include "engine/settings.h"

namespace kelvaronde::app {
namespace {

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
