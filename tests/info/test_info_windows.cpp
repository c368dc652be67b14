// The information windows: shared instances, stored places, list filling, Tab out of the lists,
// the menu commands' behaviour, the About window and the user guide.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QRegularExpression>
#include <QTextBrowser>

#include <functional>
#include <optional>
#include <string>

#include "app/default_settings.h"
#include "app/preferences.h"
#include "engine/chart_cycle.h"
#include "engine/tables.h"
#include "engine/texts.h"
#include "info/about_window.h"
#include "info/info_commands.h"
#include "info/info_rows.h"
#include "info/info_window.h"
#include "info/user_guide_window.h"
#include "app/window_place.h"
#include "info_fixture.h"
#include "platform/glyphs.h"
#include "support/focus_mark_check.h"
#include "support/settle.h"

namespace kelvaronde::info {
namespace {

using app::PreferencesModule::Preferences;
using infotest::InfoWindowFixture;
using test::Settle;

// One list window as the tests drive it.
struct ListWindowCase {
    const char* name;
    // Returns the shared window, building and filling it when none is open.
    std::function<InfoListWindow*()> instance;
    // Returns the open window, or nullptr once it has closed and Qt has deleted it.
    std::function<InfoListWindow*()> open;
    // The menu command returns true when it has handled the request, even when it refuses, as the
    // natal case does.
    std::function<bool()> command;
    const char* title;
    const char* listName;
    // These are the settings keys under which closing stores the window's top and left edges.
    const char* topKey;
    const char* leftKey;
    // These are the places on a fresh settings file; QPoint takes the left edge first, so the
    // tests build QPoint(defaultLeft, defaultTop).
    int defaultTop;
    int defaultLeft;
};

// Both aspect windows name their list lstAspects and differ by title and keys; the default left
// edges step by 20, from 50 to 110.
const ListWindowCase kListWindows[] = {
    {"houses", [] { return wHInfoInstance(); }, [] { return OpenHInfo(); }, ShowHousesWindow,
     "Houses", "lstHouses", "HWindowTop", "HWindowLeft", 100, 50},
    {"positions", [] { return wInfoInstance(); }, [] { return OpenInfo(); }, ShowPositionsWindow,
     "Positions of the planets", "lstPlanets", "IWindowTop", "IWindowLeft", 100, 70},
    {"transit aspects", [] { return wAspectsInstance(); }, [] { return OpenAspects(); },
     ShowTransitAspectsWindow, "Aspects > Transits", "lstAspects", "AWindowTop", "AWindowLeft", 100, 90},
    {"natal aspects", [] { return wAspectsToNatalInstance(); }, [] { return OpenAspectsToNatal(); },
     ShowNatalAspectsWindow, "Aspects > Natal", "lstAspects", "NWindowTop", "NWindowLeft", 100, 110},
};

class InfoWindowsTest : public InfoWindowFixture {
protected:
    void SetUp() override {
        InfoWindowFixture::SetUp();
        // Every test starts with a natal chart, so the natal aspects window opens; the natal test
        // takes the chart away itself.
        GiveNatalChart();
    }

    // A natal Sun at 0.0 counts as a natal chart, while -1 means there is none.
    static void GiveNatalChart() { app::SharedEngine().NatalPositions[1] = 0.0; }

    static void Close(QWidget* w) {
        w->close();
        // Settle lets Qt delete the closed window, so the window's Open function returns nullptr
        // right after.
        Settle();
    }

    // The cell texts of a list, row by row.
    static std::vector<QStringList> Cells(const QTableWidget* list) {
        std::vector<QStringList> rows;
        for (int r = 0; r < list->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < list->columnCount(); ++c) {
                const QTableWidgetItem* item = list->item(r, c);
                // A missing item counts as an empty cell, so a list with fewer items still
                // compares with Shown.
                row << (item ? item->text() : QString());
            }
            rows.push_back(row);
        }
        return rows;
    }

    // Builds the cells a list should show from the row builders: each text goes through
    // DisplayText, and rows shorter than the column count are padded with empty cells.
    static std::vector<QStringList> Shown(const InfoRows& rows, int columns) {
        std::vector<QStringList> shown;
        for (const InfoRow& row : rows) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << (c < static_cast<int>(row.size()) ? platform::DisplayText(row[c]) : QString());
            shown.push_back(cells);
        }
        return shown;
    }
};

// ---------------------------------------------------------------------------------------------
// Frame

TEST_F(InfoWindowsTest, OpenAtTheirDefaultPlacesOnAFreshSettingsFile) {
    for (const ListWindowCase& c : kListWindows) {
        SCOPED_TRACE(c.name);
        InfoListWindow* w = c.instance();
        // On a fresh file each window opens at its default place, for example the houses window at
        // left 50, top 100.
        EXPECT_EQ(w->pos(), QPoint(c.defaultLeft, c.defaultTop));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_TRUE(w->isWindow());
        EXPECT_EQ(w->parentWidget(), nullptr) << "a list keeps the program running on its own";
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << "not resizable";
        EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_NE(w->findChild<QTableWidget*>(QString::fromUtf8(c.listName)), nullptr);
        auto* button = w->findChild<QPushButton*>(QStringLiteral("PushButton1"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QStringLiteral("Close"));
        // Unlike About's OK button, the Close button is not the default button.
        EXPECT_FALSE(button->isDefault());
    }
    // The fixture captures message boxes into messages_; opening at the default places must raise
    // none.
    EXPECT_TRUE(messages_.Texts().isEmpty())
        << messages_.Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(InfoWindowsTest, MovedPlaceIsStoredOnCloseAndUsedAtTheNextOpening) {
    for (const ListWindowCase& c : kListWindows) {
        SCOPED_TRACE(c.name);
        InfoListWindow* w = c.instance();
        w->show();
        // Closing stores the window's current place, here left 210 and top 140.
        w->move(QPoint(210, 140));
        w->PushButton1()->click();
        Settle();
        EXPECT_EQ(c.open(), nullptr) << "the Close button closes the window";

        // The place is held in the store in memory and written to the file on disk at the same
        // time.
        EXPECT_EQ(Preferences().Get(c.topKey).toInt(), 140);
        EXPECT_EQ(Preferences().Get(c.leftKey).toInt(), 210);
        const QJsonObject file = SettingsFile();
        EXPECT_EQ(file.value(QString::fromLatin1(c.topKey)).toInt(), 140) << "saved to the file";
        EXPECT_EQ(file.value(QString::fromLatin1(c.leftKey)).toInt(), 210);

        // A restart reads the file afresh.
        app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
        // Recreating the store and loading the file makes the place come from disk rather than
        // memory; Load must succeed, or the check below would see defaults.
        ASSERT_TRUE(Preferences().Load());
        // No window is open at this point, so this builds a new one at the place read from the
        // file.
        InfoListWindow* again = c.instance();
        EXPECT_NE(again, nullptr);
        EXPECT_EQ(again->pos(), QPoint(210, 140));
        Close(again);
    }
    EXPECT_TRUE(messages_.Texts().isEmpty())
        << messages_.Texts().join(QStringLiteral(" | ")).toStdString();
}

TEST_F(InfoWindowsTest, FailedSaveTellsTheUserAndTheWindowStillCloses) {
    // The settings file's place is taken by a folder after loading: the save fails.
    const QString file = Preferences().FilePath();
    // Removing the file and making a folder at its path leaves the loaded store unable to write.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkpath(file));
    InfoListWindow* w = wHInfoInstance();
    w->show();
    w->move(QPoint(60, 70));
    // Closing the window in any way stores its place, not only closing through the Close button.
    w->close();
    Settle();
    EXPECT_EQ(OpenHInfo(), nullptr);
    // The failure raises exactly one message box with the fixed text, and the window still closes.
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(app::kSavePositionsFailedMessage)});
    EXPECT_EQ(Preferences().Get("HWindowTop").toInt(), 70) << "kept in memory for the next save";
    EXPECT_EQ(Preferences().Get("HWindowLeft").toInt(), 60);
}

TEST_F(InfoWindowsTest, AStoreWithoutAFileKeepsThePlaceInMemoryAndSaysNothingMore) {
    // A store that has no usable file (the user was told at start-up) refuses to save.
    app::PreferencesModule::InitPreferences(QStringLiteral("Kelvaronde4"));
    ASSERT_FALSE(Preferences().CanSave());
    InfoListWindow* w = wHInfoInstance();
    w->show();
    w->move(QPoint(60, 70));
    w->close();
    Settle();
    // A refused save raises no message box, unlike the failed save above.
    EXPECT_TRUE(messages_.Texts().isEmpty());
    EXPECT_EQ(Preferences().Get("HWindowTop").toInt(), 70);
    EXPECT_EQ(Preferences().Get("HWindowLeft").toInt(), 60);
}

TEST_F(InfoWindowsTest, StoredPlacesAreReadAsOutsideInput) {
    // A place that is brought back must fit inside the available area of the primary screen.
    const QRect primary = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        engine::SettingValue top;
        engine::SettingValue left;
        bool broughtBack;
        QPoint expected;  // when kept
    };
    // A place is kept while part of the window stays visible, with number strings read as numbers
    // and reals cut toward zero (99.7 gives 99). A place where the window can't be seen is moved
    // into view, even when the left edge lies just 5 pixels past the right edge.
    const Case cases[] = {
        {"negative but partly visible", -30, -40, false, QPoint(-40, -30)},
        {"text numbers", "120", "33", false, QPoint(33, 120)},
        {"reals cut toward zero", 99.7, 12.2, false, QPoint(12, 99)},
        {"far below and right", 90000, 90000, true, {}},
        {"far above and left", -5000, -5000, true, {}},
        {"just beyond the right edge", 10, primary.right() + 5, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Preferences().Set("IWindowTop", c.top);
        Preferences().Set("IWindowLeft", c.left);
        InfoListWindow* w = wInfoInstance();
        if (c.broughtBack) {
            // Being brought back means the whole window rectangle lies inside the area, not just
            // its corner.
            EXPECT_TRUE(primary.contains(QRect(w->pos(), w->size())))
                << w->pos().x() << "," << w->pos().y();
        } else {
            EXPECT_EQ(w->pos(), c.expected);
        }
        // Closing between cases makes the next instance call build a new window from the new
        // values.
        Close(w);
    }
}

TEST_F(InfoWindowsTest, ShownWindowIsNotRebuiltUntilItClosed) {
    engine::ChartEngine& e = app::SharedEngine();
    e.TransitCuspTexts[1] = "10 a 00";
    ASSERT_TRUE(ShowHousesWindow());
    wHInfo* first = OpenHInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());

    // The engine changes while the window is open; showing it again reuses the same window and
    // keeps the old cell.
    e.TransitCuspTexts[1] = "20 s 00";
    ASSERT_TRUE(ShowHousesWindow());
    EXPECT_EQ(OpenHInfo(), first) << "one shared window";
    EXPECT_EQ(first->lstHouses()->item(0, 1)->text(), platform::DisplayText("10 a 00"))
        << "an open list is a snapshot";

    Close(first);
    // Once the window is closed, the next command builds the list afresh from the changed engine.
    ASSERT_TRUE(ShowHousesWindow());
    ASSERT_NE(OpenHInfo(), nullptr);
    EXPECT_EQ(OpenHInfo()->lstHouses()->item(0, 1)->text(), platform::DisplayText("20 s 00"));
}

TEST_F(InfoWindowsTest, ListsShowTheRowsThroughTheGlyphLayer) {
    engine::ChartEngine& e = app::SharedEngine();
    // Each house gets its own cusp text, for example 01 g 30 for house 1 and 00 g 30 for house 10
    // (10 % 10 = 0).
    for (int h = 1; h <= 12; ++h) e.TransitCuspTexts[h] = "0" + std::to_string(h % 10) + " g 30";
    for (int i = 1; i <= 15; ++i) {
        // Body 3 is off, so the positions list skips its row, and body 5 gets a trailing > and a
        // negative speed.
        e.WheelFlags[i] = i != 3;
        e.TransitPositionTexts[i] = "15 c 0" + std::to_string(i % 10) + (i == 5 ? ">" : "");
        e.TransitDeclinations[i] = i % 2 ? 23.44 : -5.05;
        e.TransitSpeeds[i] = i == 5 ? -1.125 : 0.5;
    }
    for (int n = 1; n <= 200; ++n) {
        // Two in three transit entries and three in four natal entries get the underscore glyph
        // with a blank orb, and the rest get a glyph and an orb, so the aspect lists mix both
        // kinds.
        e.TransitAspectGlyphs[n] = n % 3 ? "_" : "r";
        e.TransitAspectOrbs[n] = n % 3 ? "      " : "01;02+";
        e.NatalAspectGlyphs[n] = n % 4 ? "_" : "e";
        e.NatalAspectOrbs[n] = n % 4 ? "      " : "05;06-";
    }
    struct Case {
        InfoListWindow* window;
        InfoRows rows;
    };
    // The rows are built from the same engine the windows read, so the lists must match them cell
    // for cell after DisplayText.
    const Case cases[] = {
        {wHInfoInstance(), HouseRows(e)},
        {wInfoInstance(), PositionRows(e)},
        {wAspectsInstance(), TransitAspectRows(e)},
        {wAspectsToNatalInstance(), NatalAspectRows(e)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window->objectName().toStdString());
        QTableWidget* list = c.window->List();
        ASSERT_FALSE(c.rows.empty());
        EXPECT_EQ(Cells(list), Shown(c.rows, list->columnCount()));
        EXPECT_TRUE(list->horizontalHeader()->isHidden()) << "no heading row";
        EXPECT_EQ(list->gridStyle(), Qt::DotLine);
        // The list font is the glyph font at the fixed pixel size kListFontSize.
        EXPECT_EQ(list->font().families(), platform::GlyphFont(QFont()).families());
        EXPECT_EQ(list->font().pixelSize(), kListFontSize);
        EXPECT_EQ(list->item(0, 0)->textAlignment(), Qt::AlignCenter);
        EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    }
}

// A computed chart with Chiron switched on: Chiron's row shows its own declination and daily
// motion. The expected cells come from the engine's numbers, not from the row builders.
TEST_F(InfoWindowsTest, PositionsListShowsChironsDeclinationAndMotion) {
    engine::ChartEngine& e = app::SharedEngine();
    engine::ComputeChart(e, Preferences(), engine::ChartMoment::At({2024, 3, 20, 12, 0, 2.0}));
    // With every switch on, every body gets a row, so row kChiron - 1 is Chiron's row.
    for (int i = 1; i <= engine::kBodyCount; ++i) e.WheelFlags[i] = true;
    ASSERT_NE(e.TransitSpeeds[engine::kChiron], 0.0);

    QTableWidget* list = wInfoInstance()->List();
    ASSERT_EQ(list->rowCount(), engine::kBodyCount);
    const int row = engine::kChiron - 1;
    EXPECT_EQ(list->item(row, 0)->text(), platform::DisplayText(std::string(engine::kBodyGlyphs[engine::kChiron])));
    EXPECT_EQ(list->item(row, 1)->text(), platform::DisplayText(e.TransitPositionTexts[engine::kChiron]));
    // Both items are checked first, so a missing cell fails here instead of crashing on the text
    // read.
    ASSERT_NE(list->item(row, 2), nullptr);
    ASSERT_NE(list->item(row, 3), nullptr);
    EXPECT_FALSE(list->item(row, 2)->text().isEmpty()) << "Chiron's declination";
    EXPECT_FALSE(list->item(row, 3)->text().isEmpty()) << "Chiron's daily motion";
    EXPECT_EQ(list->item(row, 2)->text(),
              platform::DisplayText(engine::DeclinationText(e.TransitDeclinations[engine::kChiron])));
    EXPECT_EQ(list->item(row, 3)->text(), platform::DisplayText(engine::SpeedText(e.TransitSpeeds[engine::kChiron])));
    // The Ascendant's row below it has no motion cells.
    const QTableWidgetItem* ascendantSpeed = list->item(engine::kAscendant - 1, 3);
    EXPECT_TRUE(ascendantSpeed == nullptr || ascendantSpeed->text().isEmpty());
}

// Rows for each of the four lists: cusps, every body shown, and aspects both ways.
void FillEveryList(engine::ChartEngine& e) {
    // Every list gets rows: cusps for the houses, all fifteen bodies for the positions, and an
    // aspect glyph in every transit and natal entry.
    for (int h = 1; h <= 12; ++h) e.TransitCuspTexts[h] = "01 a 02";
    for (int i = 1; i <= 15; ++i) e.WheelFlags[i] = true;
    for (int n = 1; n <= 200; ++n) {
        e.TransitAspectGlyphs[n] = "r";
        e.NatalAspectGlyphs[n] = "e";
    }
}

TEST_F(InfoWindowsTest, ListsOpenWithNoRowSelected) {
    FillEveryList(app::SharedEngine());
    for (const ListWindowCase& c : kListWindows) {
        SCOPED_TRACE(c.name);
        // Opened as the menu command opens it: shown, raised and given the focus.
        ASSERT_TRUE(c.command());
        InfoListWindow* w = c.open();
        ASSERT_NE(w, nullptr);
        // The window must become active before focus and selection are checked.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        Settle();
        QTableWidget* list = w->List();
        ASSERT_GT(list->rowCount(), 0);
        // Giving the list the focus is the point where a first row could become current, so the
        // three checks cover selected items, the selection model and the current index.
        list->setFocus();
        Settle();
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_FALSE(list->selectionModel()->hasSelection());
        EXPECT_FALSE(list->currentIndex().isValid()) << "no row is the current one either";
        Close(w);
    }
}

// A list with the keyboard focus shows a ring that stands out from the window and from the
// list's ground, in the light and the dark palette; without the focus the ring goes.
TEST_F(InfoWindowsTest, AFocusedListShowsAMarkInLightAndDarkPalettes) {
    FillEveryList(app::SharedEngine());
    for (bool dark : {false, true}) {
        // The palette holds only for this loop body, light in the first round and dark in the
        // second.
        test::ScopedPalette palette(dark);
        for (const ListWindowCase& c : kListWindows) {
            SCOPED_TRACE(std::string(c.name) + (dark ? ", dark" : ", light"));
            ASSERT_TRUE(c.command());
            InfoListWindow* w = c.open();
            ASSERT_NE(w, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            EXPECT_TRUE(test::ShowsFocusMark(w->List(), w->findChild<QPushButton*>(QStringLiteral("PushButton1"))));
            Close(w);
        }
    }
}

// Tab and Shift+Tab leave a list for the window's other control, its "Close" button, and the
// button's Tab comes back to the list; the list never walks its cells on Tab.
TEST_F(InfoWindowsTest, TabLeavesEveryListForTheCloseButton) {
    FillEveryList(app::SharedEngine());
    for (const ListWindowCase& c : kListWindows) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.command());
        InfoListWindow* w = c.open();
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTableWidget* list = w->List();
        ASSERT_GT(list->rowCount(), 0);
        for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
            const Qt::KeyboardModifiers modifiers = key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier;
            // The focus is set back on the list each round, so both Tab and Shift+Tab start from
            // it.
            list->setFocus(Qt::TabFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), list);
            // The key goes to whichever widget has the focus, as a real key press would.
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>(QStringLiteral("PushButton1")))
                << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            EXPECT_EQ(QApplication::focusWidget(), list) << (key == Qt::Key_Tab ? "Tab" : "Shift+Tab") << " back";
        }
        // Tab must only move the focus and never move the current cell.
        EXPECT_FALSE(list->currentIndex().isValid()) << "no cell was walked";
        Close(w);
    }
}

TEST_F(InfoWindowsTest, EmptyListsStillOpenWithHeadingsAndButton) {
    engine::ChartEngine& e = app::SharedEngine();
    for (int i = 1; i <= 15; ++i) e.WheelFlags[i] = false;
    // With every wheel and aspect switch off, the three body-based lists get no rows; the houses
    // list always has twelve, so it is left out.
    for (int i = 1; i <= 15; ++i) e.AspectListFlags[i] = false;
    InfoListWindow* windows[] = {wInfoInstance(), wAspectsInstance(), wAspectsToNatalInstance()};
    for (InfoListWindow* w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        EXPECT_EQ(w->List()->rowCount(), 0);
        // Label1 is the first heading; headings and the button stay even with no rows.
        EXPECT_NE(w->findChild<QLabel*>(QStringLiteral("Label1")), nullptr);
        EXPECT_NE(w->PushButton1(), nullptr);
    }
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(InfoWindowsTest, QuittingStoresThePlaceOfEveryOpenList) {
    int shift = 0;
    for (const ListWindowCase& c : kListWindows) {
        InfoListWindow* w = c.instance();
        w->show();
        // Each window gets its own place, 10 pixels apart: left 300 and top 200, then 310 and 210,
        // and so on.
        w->move(QPoint(300 + shift, 200 + shift));
        shift += 10;
    }
    // Closing every window at once, as quitting does, makes each window store its place as it
    // closes.
    QApplication::closeAllWindows();
    Settle();
    shift = 0;
    // The file is read once after all windows have closed, so it must hold every window's place
    // and not just the last one written.
    const QJsonObject file = SettingsFile();
    for (const ListWindowCase& c : kListWindows) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.open(), nullptr);
        EXPECT_EQ(file.value(QString::fromLatin1(c.topKey)).toInt(), 200 + shift);
        EXPECT_EQ(file.value(QString::fromLatin1(c.leftKey)).toInt(), 300 + shift);
        shift += 10;
    }
}

// ---------------------------------------------------------------------------------------------
// "to Natal"

TEST_F(InfoWindowsTest, ToNatalRefusesWithoutANatalChart) {
    app::SharedEngine().NatalPositions[1] = -1;
    // The refusal raises a message box, and no window opens.
    EXPECT_TRUE(ShowNatalAspectsWindow()) << "the command counts as handled";
    EXPECT_EQ(OpenAspectsToNatal(), nullptr);
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(kNoNatalChartMessage)});

    messages_.Clear();
    app::SharedEngine().NatalPositions[1] = 0.0;  // a natal Sun at 0 degrees is a natal chart
    EXPECT_TRUE(ShowNatalAspectsWindow());
    ASSERT_NE(OpenAspectsToNatal(), nullptr);
    EXPECT_TRUE(OpenAspectsToNatal()->isVisible());
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// About

TEST(VersionLineTest, PlainDecimalNumbers) {
    // The parts are joined with dots and no zero padding: 4, 4, 0, 7 gives 4.4.0.
    EXPECT_EQ(VersionLine(4, 4, 17, 235), QStringLiteral("version 4.4.17 build 235"));
    EXPECT_EQ(VersionLine(4, 4, 0, 7), QStringLiteral("version 4.4.0 build 7"));
    EXPECT_EQ(VersionLine(10, 0, 3, 1000), QStringLiteral("version 10.0.3 build 1000"));
}

TEST_F(InfoWindowsTest, AboutShowsTheVersionAndStoresNothing) {
    // Read before About opens, to show that the window writes nothing to the settings file.
    const QJsonObject before = SettingsFile();
    ASSERT_TRUE(ShowAboutWindow());
    wAbout* about = OpenAbout();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->windowTitle(), QStringLiteral("About Kelvaronde"));
    // These are the version numbers of the program's own application object, the same text
    // VersionLine(4, 4, 17, 235) gives.
    EXPECT_EQ(about->lblVer()->text(), QStringLiteral("version 4.4.17 build 235"));
    EXPECT_EQ(about->parentWidget(), nullptr);
    EXPECT_FALSE(about->isModal());
    // OK is the default button, which is why Return closes the window below.
    EXPECT_TRUE(about->PushButton1()->isDefault());

    ASSERT_TRUE(ShowAboutWindow());
    EXPECT_EQ(OpenAbout(), about) << "one shared window";

    // Escape isn't bound to closing About, unlike in the user guide.
    QTest::keyClick(about, Qt::Key_Escape);
    EXPECT_EQ(OpenAbout(), about) << "Escape does not close it";
    QTest::keyClick(about, Qt::Key_Return);
    Settle();
    EXPECT_EQ(OpenAbout(), nullptr) << "Return presses OK";
    EXPECT_EQ(SettingsFile(), before);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

}  // namespace
}  // namespace kelvaronde::info

namespace kelvaronde::info {
namespace {

// ---------------------------------------------------------------------------------------------
// The build's web site in About, and the built-in user guide

class WebSiteTest : public infotest::InfoWindowFixture {
protected:
    void TearDown() override {
        // Clears the host override so that later tests see the build's own web site again.
        app::OverrideProgramWebHost(std::nullopt);
        InfoWindowFixture::TearDown();
    }
};

TEST_F(WebSiteTest, AboutShowsTheWebSitesHostOrNoAddressAtAll) {
    struct Case {
        const char* configured;
        const char* shown;  // empty: no address
    };
    // The shown host drops the scheme and any path, a host given without a scheme shows as it is,
    // and an empty setting hides the label.
    const Case cases[] = {
        {"", ""},
        {"https://www.example.org", "www.example.org"},
        {"https://www.example.org/help/", "www.example.org"},
        {"www.example.org", "www.example.org"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        app::OverrideProgramWebHost(QString::fromLatin1(c.configured));
        ASSERT_TRUE(ShowAboutWindow());
        wAbout* about = OpenAbout();
        ASSERT_NE(about, nullptr);
        auto* web = about->findChild<QLabel*>(QStringLiteral("Label4"));
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->text(), QString::fromLatin1(c.shown));
        // The label is visible only when there is a host to show.
        EXPECT_EQ(web->isVisible(), *c.shown != '\0');
        // The window is closed each round so that the next round opens it afresh with the new
        // host.
        about->close();
        Settle();
    }
}

// The notices have no controls in the preferences window: the guide names the settings keys the
// program reads for them, and every key it names exists.
TEST_F(WebSiteTest, TheUserGuideNamesTheSettingsThatSwitchNotices) {
    const QString guide = UserGuideText();
    const qsizetype start = guide.indexOf(QStringLiteral("## Transit notices"));
    ASSERT_GE(start, 0) << "the guide has a section on the notices";
    const qsizetype end = guide.indexOf(QStringLiteral("\n## "), start + 1);
    // The section runs to the next second-level heading; when none follows, mid with -1 takes the
    // rest of the text.
    const QString section = guide.mid(start, end < 0 ? -1 : end - start);
    // These are all the keys the program reads for notices: the main switch and both key lists.
    std::vector<std::string_view> read{"DoNotifications"};
    for (std::string_view key : app::kTttKeys) read.push_back(key);
    for (std::string_view key : app::kNotifyAspectKeys) read.push_back(key);
    for (std::string_view key : read) {
        // Each key must stand in backticks as code, not just appear somewhere in the text.
        const QString quoted = QLatin1Char('`') + QString::fromLatin1(key.data(), key.size()) + QLatin1Char('`');
        EXPECT_TRUE(section.contains(quoted)) << key;
    }
    // Every backtick word that starts with a capital is taken as a key name, and each must exist
    // as a default setting.
    const QRegularExpression word(QStringLiteral("`([A-Z][A-Za-z]+)`"));
    int named = 0;
    for (auto m = word.globalMatch(section); m.hasNext();) {
        const std::string key = m.next().captured(1).toStdString();
        ++named;
        EXPECT_NE(app::FindDefaultSetting(key), nullptr) << key << " is no setting";
    }
    // At least as many named words as required keys, so a pattern that matched nothing can't pass.
    EXPECT_GE(named, static_cast<int>(read.size()));
}

TEST_F(WebSiteTest, TheUserGuideIsBuiltInAndShownReadOnly) {
    const QString guide = UserGuideText();
    ASSERT_FALSE(guide.isEmpty()) << "the guide is built into the program";
    // The top heading and each main section must be in the built-in text.
    for (const char* heading : {"# Kelvaronde user guide", "## The clock", "## The double wheel",
                                "## The lists", "## The daily transit scan", "## The tray icon",
                                "## Settings", "## Starting afresh"}) {
        EXPECT_TRUE(guide.contains(QString::fromLatin1(heading))) << heading;
    }

    ASSERT_TRUE(ShowUserGuideWindow());
    wUserGuide* w = OpenUserGuide();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kelvaronde Instructions"));
    EXPECT_TRUE(w->txtGuide()->isReadOnly());
    // Links in the guide don't open outside the window.
    EXPECT_FALSE(w->txtGuide()->openExternalLinks());
    const QString shown = w->txtGuide()->toPlainText();
    // The formatted display drops the heading marks, so the text begins with the title and no
    // leading #.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Kelvaronde user guide"))) << shown.left(80).toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Hold down the R key")));
    EXPECT_FALSE(shown.contains(QStringLiteral("## "))) << "shown formatted, not as source";

    ASSERT_TRUE(ShowUserGuideWindow());
    EXPECT_EQ(OpenUserGuide(), w) << "one shared window";
    w->PushButton1()->click();
    Settle();
    EXPECT_EQ(OpenUserGuide(), nullptr);
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

// Escape closes the guide wherever the focus stands in it, as its "Close" button does; a
// shortcut with Escape does not.
TEST_F(WebSiteTest, EscapeClosesTheUserGuide) {
    ASSERT_TRUE(ShowUserGuideWindow());
    wUserGuide* w = OpenUserGuide();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    // Both widgets of the guide that can hold the focus are tried.
    for (QWidget* focus : std::initializer_list<QWidget*>{w->PushButton1(), w->txtGuide()}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        // Shift+Escape must leave the guide open, so only a plain Escape closes it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape, Qt::ShiftModifier);
        Settle();
        ASSERT_EQ(OpenUserGuide(), w) << "Shift+Escape leaves it open";
    }
    // A plain Escape from where the focus stands, the text view after the loop, closes the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(OpenUserGuide(), nullptr);
}

}  // namespace
}  // namespace kelvaronde::info
