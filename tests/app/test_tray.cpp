// The notification-area icon and its thirteen pictures.

#include "app/app.h"
#include "app/tray.h"
#include "app/tray_pictures.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

using namespace kelvaronde;
using app::AppTrayItem;
using app::DrawTrayPicture;

// Tests the notification-area item and the pictures it shows. A new item carries its tooltip and
// no icon, and UpdateIcon shows picture n for 1 to 13 and clears the icon for any other number.
// Activation fetches the clock window through the provider set on the app instance. Each picture
// is checked pixel by pixel for colour, soft edges, size, centring and being unlike the others.
// Shown renders the item's current icon at 44×44 in ARGB32, the same size and format as
// DrawTrayPicture's converted output, so the two compare as equal images.
QImage Shown(const AppTrayItem& tray) {
    return tray.icon().pixmap(QSize(44, 44)).toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(TrayItem, StartsWithItsTooltipAndNoPicture) {
    AppTrayItem tray;
    EXPECT_EQ(tray.toolTip(), QStringLiteral("Kelvaronde"));
    EXPECT_TRUE(tray.icon().isNull());
    tray.AddToNotificationArea();  // no notification area on the offscreen platform
    EXPECT_FALSE(tray.isVisible());
}

// All steps run on one item in order, so each clearing case follows a shown picture and proves the
// icon really goes back to null. The repeated 5 checks that showing the same picture twice keeps
// it. The 2^40 and most-negative 64-bit steps must clear as well.
TEST(TrayItem, UpdateIconShowsPicturesOneToThirteenAndClearsForAnyOtherNumber) {
    const struct {
        std::int64_t n;
        bool picture;
    } steps[] = {
        {1, true},   {0, false},  {12, true}, {13, true}, {14, false},
        {5, true},   {5, true},   {99, false}, {-1, false}, {7, true},
        {std::int64_t{1} << 40, false}, {std::numeric_limits<std::int64_t>::min(), false},
    };
    AppTrayItem tray;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.n);
        tray.UpdateIcon(step.n);
        EXPECT_EQ(!tray.icon().isNull(), step.picture);
        if (step.picture) {
            // Picture steps all lie in 1 to 13, so the cast to int keeps the value.
            EXPECT_EQ(Shown(tray), DrawTrayPicture(static_cast<int>(step.n)));
        }
    }
}

TEST(TrayItem, ActivationBringsUpTheClockWindowAndNothingElseDoes) {
    QWidget clock;
    int asked = 0;
    app::AppInstance().SetClockWindowInstance([&] {
        ++asked;
        return &clock;
    });
    AppTrayItem tray;
    // None of these causes may reach the provider or show the clock; only kActivateCause does.
    for (std::int64_t cause : {0, 1, 2, 3, 4, 99, 101}) tray.Event_Action(cause);
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(clock.isVisible());

    tray.Event_Action(AppTrayItem::kActivateCause);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(clock.isVisible());

    clock.hide();
    // Emitting the Qt signal directly: DoubleClick leaves the clock hidden and Trigger shows it,
    // so of these two reasons only Trigger counts as activation.
    emit tray.activated(QSystemTrayIcon::DoubleClick);
    EXPECT_FALSE(clock.isVisible());
    emit tray.activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(clock.isVisible());

    // A minimised clock comes back up, not just "shown" while staying minimised.
    clock.showMinimized();
    tray.Event_Action(AppTrayItem::kActivateCause);
    EXPECT_FALSE(clock.windowState() & Qt::WindowMinimized);
    clock.hide();

    // With the provider emptied, asked stays at 3: once for the first kActivateCause, once for
    // Trigger and once for the minimised case.
    app::AppInstance().SetClockWindowInstance({});
    tray.Event_Action(AppTrayItem::kActivateCause);  // no clock window yet: nothing happens
    EXPECT_EQ(asked, 3);
}

// Bounding box of covered pixels. It starts inverted (left and top 44, right and bottom −1) so
// that the first covered pixel sets all four edges. An image with nothing covered yields width and
// height of −1 − 44 + 1 = −44.
struct Extent {
    int left = 44, top = 44, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};

// Every pixel with alpha above zero widens the box, so faint smoothed edge pixels count toward the
// extent.
Extent GlyphExtent(const QImage& image) {
    Extent e;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) {
                e.left = std::min(e.left, x);
                e.right = std::max(e.right, x);
                e.top = std::min(e.top, y);
                e.bottom = std::max(e.bottom, y);
            }
    return e;
}

// Each covered pixel must be near white, every channel at least 247. More than 50 partly
// transparent pixels show smoothing. The left and right margins may differ by at most 2: right 39
// gives a right margin of 43 − 39 = 4, which matches left 4.
TEST(TrayPictures, AreWhiteSmoothedGlyphsOnTransparentOfTheirExpectedSize) {
    // Width and height ranges in pixels of each picture, give or take a pixel; the tallest
    // signs reach from edge to edge.
    const struct {
        int n;
        const char* name;
        int minWidth, maxWidth, minHeight, maxHeight;
    } pictures[] = {
        {1, "Aries", 33, 38, 36, 41},       {2, "Taurus", 33, 38, 36, 41},
        {3, "Gemini", 33, 38, 36, 41},      {4, "Cancer", 33, 38, 36, 41},
        {5, "Leo", 33, 38, 44, 44},         {6, "Virgo", 33, 38, 44, 44},
        {7, "Libra", 33, 38, 23, 28},       {8, "Scorpio", 33, 38, 44, 44},
        {9, "Sagittarius", 33, 38, 36, 41}, {10, "Capricorn", 33, 38, 36, 41},
        {11, "Aquarius", 33, 38, 28, 34},   {12, "Pisces", 33, 38, 36, 41},
        {13, "Moon void of course", 44, 44, 44, 44},
    };
    // Every earlier picture is kept, so each new one is compared with all before it and the
    // thirteen must differ pairwise.
    std::vector<QImage> drawn;
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        const QImage image = DrawTrayPicture(p.n).convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(image.size(), QSize(44, 44));
        int smoothed = 0;
        bool white = true;
        for (int y = 0; y < 44; ++y)
            for (int x = 0; x < 44; ++x) {
                const QRgb c = image.pixel(x, y);
                if (qAlpha(c) == 0) continue;
                if (qAlpha(c) < 255) ++smoothed;
                white = white && qRed(c) >= 247 && qGreen(c) >= 247 && qBlue(c) >= 247;
            }
        EXPECT_TRUE(white);
        EXPECT_GT(smoothed, 50);
        const Extent e = GlyphExtent(image);
        EXPECT_GE(e.width(), p.minWidth);
        EXPECT_LE(e.width(), p.maxWidth);
        EXPECT_GE(e.height(), p.minHeight);
        EXPECT_LE(e.height(), p.maxHeight);
        EXPECT_LE(std::abs(e.left - (43 - e.right)), 2) << "roughly centred";
        for (const QImage& other : drawn) EXPECT_NE(image, other);
        drawn.push_back(image);
    }
    // Numbers outside 1 to 13 draw nothing: the result is a null image.
    for (int n : {0, 14, -1}) EXPECT_TRUE(DrawTrayPicture(n).isNull()) << n;
}

// Covered corners show the stroke reaching all four corners. Fully opaque points at the lower
// right and empty points at the upper left fix which way the crescent opens.
TEST(TrayPictures, VoidOfCourseIsACrescentOpenToTheUpperLeftStruckCornerToCorner) {
    const QImage moon = DrawTrayPicture(13).convertToFormat(QImage::Format_ARGB32);
    for (QPoint corner : {QPoint(0, 0), QPoint(43, 0), QPoint(0, 43), QPoint(43, 43)})
        EXPECT_GT(qAlpha(moon.pixel(corner)), 0) << corner.x() << "," << corner.y();
    // The lit body lies to the lower right, the hollow between the horns to the upper left.
    for (QPoint lit : {QPoint(34, 26), QPoint(26, 34)})
        EXPECT_GT(qAlpha(moon.pixel(lit)), 200) << lit.x() << "," << lit.y();
    for (QPoint hollow : {QPoint(12, 22), QPoint(22, 12)})
        EXPECT_EQ(qAlpha(moon.pixel(hollow)), 0) << hollow.x() << "," << hollow.y();
}

}  // namespace
