// The information windows rendered offscreen from a computed chart: every list shows its
// rows inside its columns. With KELVARONDE_INFO_SNAPSHOTS set to a folder, the pictures are
// also written there for a look by eye.

#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QPixmap>
#include <QTableWidget>

#include <string>

#include "app/app.h"
#include "engine/chart_cycle.h"
#include "info/about_window.h"
#include "info/info_window.h"
#include "info_fixture.h"
#include "platform/glyphs.h"

namespace kelvaronde::info {
namespace {

using app::PreferencesModule::Preferences;

class InfoRenderTest : public infotest::InfoWindowFixture {
protected:
    void SetUp() override {
        InfoWindowFixture::SetUp();
        // Every body on the wheel.
        for (const char* key : {"Chiron", "Fortune"}) Preferences().Set(key, 1);
        app::LoadEngineSettings(app::SharedEngine(), Preferences());
        Compute(engine::kPlacidus);
    }

    // A chart of the default place at a fixed moment, with a natal chart, in a house system.
    static void Compute(int houseSystem) {
        Preferences().Set("House", houseSystem);
        engine::ChartEngine& e = app::SharedEngine();
        engine::ComputeChart(e, Preferences(), engine::ChartMoment::At({2024, 6, 21, 14, 30, 2.0}));
        engine::ComputeNatalChart(e, Preferences(), 12, 8, 1985, 6, 45, 18, 22, 33, 55, 2.0, -1, -1);
    }

    // Saves the picture when asked to.
    static void Keep(const QPixmap& picture, const QString& name) {
        const QString folder = qEnvironmentVariable("KELVARONDE_INFO_SNAPSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    // Dark pixels (text) in a rectangle of the picture.
    static int InkIn(const QImage& image, const QRect& area) {
        int ink = 0;
        const QRect r = area.intersected(image.rect());
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (qGray(image.pixel(x, y)) < 100) ++ink;
        return ink;
    }
};

TEST_F(InfoRenderTest, ListsDrawEveryCellWithinItsColumn) {
    InfoListWindow* windows[] = {wHInfoInstance(), wAspectsInstance(), wAspectsToNatalInstance(),
                                 nullptr};
    // With Whole-sign houses every body has a row: fifteen in all.
    Compute(engine::kWhole);
    windows[3] = wInfoInstance();
    EXPECT_EQ(windows[3]->List()->rowCount(), 15);
    for (InfoListWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->show();
        const QPixmap picture = w->grab();
        Keep(picture, w->objectName());
        QTableWidget* list = w->List();
        ASSERT_GT(list->rowCount(), 0);
        const QImage image = picture.toImage();
        const QFontMetrics metrics(list->font());
        for (int c = 0; c < list->columnCount(); ++c) {
            const int width = list->horizontalHeader()->sectionSize(c);
            for (int r = 0; r < list->rowCount(); ++r) {
                const QTableWidgetItem* item = list->item(r, c);
                if (item == nullptr || item->text().isEmpty()) continue;
                EXPECT_LE(metrics.horizontalAdvance(item->text()), width - 2)
                    << "row " << r << " column " << c << ": " << item->text().toStdString();
            }
        }
        // The first visible row carries ink in its first cell.
        const QRect cell = list->visualItemRect(list->item(0, 0));
        const QPoint origin = list->viewport()->mapTo(w, cell.topLeft());
        EXPECT_GT(InkIn(image, QRect(origin, cell.size())), 10);
    }
}

TEST_F(InfoRenderTest, AboutWindowDrawsItsTexts) {
    wAbout* about = wAboutInstance();
    about->show();
    const QPixmap picture = about->grab();
    Keep(picture, QStringLiteral("wAbout"));
    const QImage image = picture.toImage();
    EXPECT_GT(InkIn(image, QRect(20, 7, 266, 55)), 200) << "product name";
    EXPECT_GT(InkIn(image, QRect(20, 74, 266, 20)), 50) << "version line";
}

}  // namespace
}  // namespace kelvaronde::info
