// The information windows on a real desktop: titles exactly as the windows set them, every
// heading, label and caption whole at the common desktop font sizes, the controls clear of each
// other.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QTableWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "info/about_window.h"
#include "info/info_window.h"
#include "info/user_guide_window.h"
#include "info_fixture.h"
#include "support/settle.h"
#include "support/text_fit_check.h"

namespace kelvaronde::info {
namespace {

struct WindowCase {
    const char* title;
    std::function<std::unique_ptr<QWidget>()> make;
};

const WindowCase kWindows[] = {
    {"Houses", [] { return std::make_unique<wHInfo>(); }},
    {"Positions of the planets", [] { return std::make_unique<wInfo>(); }},
    {"Aspects > Transits", [] { return std::make_unique<wAspects>(); }},
    {"Aspects > Natal", [] { return std::make_unique<wAspectsToNatal>(); }},
    {"About Kelvaronde",
     [] {
         auto about = std::make_unique<wAbout>();
         about->Event_Open();
         return about;
     }},
    {"Kelvaronde Instructions",
     [] {
         auto guide = std::make_unique<wUserGuide>();
         guide->Event_Open();
         return guide;
     }},
};

class InfoTextFit : public infotest::InfoWindowFixture {
protected:
    void TearDown() override {
        app::OverrideProgramWebHost(std::nullopt);
        InfoWindowFixture::TearDown();
    }
};

TEST_F(InfoTextFit, TitlesAreExactlyTheWindowsOwn) {
    // Qt appends the application's display name to every title once one is set; the program
    // sets none, so the display name is still just the application's name.
    const QString saved = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("probe"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("probe"));
    QCoreApplication::setApplicationName(saved);

    for (const WindowCase& c : kWindows) {
        const std::unique_ptr<QWidget> w = c.make();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
    }
}

TEST_F(InfoTextFit, EveryTextFitsItsBoxAtCommonDesktopFonts) {
    for (const char* webHost : {"", "https://www.example.org"}) {
        app::OverrideProgramWebHost(QString::fromLatin1(webHost));
        for (int points : {9, 11, 14}) {
            test::ScopedDesktopFont font(points);
            for (const WindowCase& c : kWindows) {
                SCOPED_TRACE(std::string(c.title) + " at " + std::to_string(points) + " points, web site \"" +
                             webHost + "\"");
                const std::unique_ptr<QWidget> w = c.make();
                EXPECT_EQ(test::TextsThatDoNotFit(w.get()), std::vector<std::string>{});
                EXPECT_EQ(test::ControlsNotClear(w.get()), std::vector<std::string>{});
                // Wide enough for the frame to show the whole title: the title in the bold
                // desktop font with room for the frame's icon and buttons.
                QFont bold = QApplication::font();
                bold.setBold(true);
                const QFontMetrics fm(bold);
                EXPECT_GE(w->width(), fm.horizontalAdvance(w->windowTitle()) + 2 * fm.height() + 100);
            }
        }
    }
}

TEST_F(InfoTextFit, HeadingsStayOverTheirColumnsAndTheDesignIsTheMinimum) {
    struct Case {
        const char* label;
        QRect design;
        int column;
    };
    const Case positions[] = {{"Label1", QRect(33, 14, 75, 20), 1},
                              {"Label3", QRect(168, 14, 75, 20), 2},
                              {"Label4", QRect(287, 14, 63, 20), 3}};
    for (int points : {9, 11, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        test::ScopedDesktopFont font(points);
        wInfo w;
        w.show();
        test::Settle();
        EXPECT_GE(w.width(), 387);
        EXPECT_GE(w.height(), 385);
        const QTableWidget* list = w.List();
        const int inner = list->x() + list->viewport()->x();
        for (const Case& c : positions) {
            auto* label = w.findChild<QLabel*>(QString::fromLatin1(c.label));
            ASSERT_NE(label, nullptr);
            EXPECT_GE(label->width(), c.design.width()) << c.label;
            EXPECT_GE(label->height(), c.design.height()) << c.label;
            // The heading's middle stands over its column.
            const int left = inner + list->columnViewportPosition(c.column);
            const int middle = label->geometry().center().x();
            EXPECT_GE(middle, left) << c.label;
            EXPECT_LT(middle, left + list->columnWidth(c.column)) << c.label;
        }
        w.close();
    }
}

}  // namespace
}  // namespace kelvaronde::info
