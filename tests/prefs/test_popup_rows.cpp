// The rows the preferences window's pop-up menus receive when they open, and the conversions
// between a row and its value.

#include <gtest/gtest.h>

#include <QComboBox>

#include <cmath>
#include <limits>

#include "app/list_rows.h"
#include "prefs/popup_rows.h"

namespace kelvaronde::prefstest {
namespace {

TEST(PopupRows, EachOpenHandlerFillsItsList) {
    const struct {
        const char* control;
        int count;
        const char* first;
        const char* last;
    } cases[] = {
        {"popLatD", 90, "0", "89"},     {"popNLatD", 90, "0", "89"},
        {"popLatM", 60, "0", "59"},     {"popLongM", 60, "0", "59"},
        {"popNLatM", 60, "0", "59"},    {"popNLongM", 60, "0", "59"},
        {"popNTimeM", 60, "0", "59"},   {"popLongD", 180, "0", "179"},
        {"popNLongD", 180, "0", "179"}, {"popNDay", 31, "1", "31"},
        {"popNDay1", 31, "1", "31"},    {"popNTimeH", 12, "1", "12"},
        {"popNYear", 200, "1900", "2099"}, {"popNYear1", 200, "1900", "2099"},
        {"popNTZone", 105, "-12", "14"}, {"popMaxHours", 24, "1", "24"},
    };
    for (const auto& c : cases) {
        const QStringList rows = prefs::OpenRows(c.control);
        ASSERT_EQ(rows.size(), c.count) << c.control;
        EXPECT_EQ(rows.front(), c.first) << c.control;
        EXPECT_EQ(rows.back(), c.last) << c.control;
    }
    // Lists of whole numbers: the row index is the number shown minus the first number.
    const QStringList years = prefs::YearRows();
    for (int r = 0; r < years.size(); ++r) ASSERT_EQ(years[r].toInt(), 1900 + r);
    // Pop-ups that hold their rows from the design, and other controls, get none.
    for (const char* control : {"popNMonth", "popOrbTr", "popNS1", "popHouse", "txtPlace", ""}) {
        EXPECT_TRUE(prefs::OpenRows(control).isEmpty()) << control;
    }
}

TEST(PopupRows, DayListIsTheOneTheScanWindowUses) {
    EXPECT_EQ(prefs::DayRows(), app::DayOfMonthRows());
    EXPECT_EQ(app::NumberRows(3, 2), QStringList());
    EXPECT_EQ(app::NumberRows(-2, 1), (QStringList{"-2", "-1", "0", "1"}));
}

TEST(PopupRows, TimeZoneRowsArePlainDecimalsInQuarterHours) {
    const QStringList rows = prefs::TimeZoneRows();
    ASSERT_EQ(rows.size(), 105);
    const struct {
        int row;
        const char* text;
    } cases[] = {{0, "-12"}, {1, "-11.75"}, {2, "-11.5"}, {3, "-11.25"}, {4, "-11"},
                 {34, "-3.5"}, {47, "-0.25"}, {48, "0"}, {49, "0.25"}, {56, "2"},
                 {70, "5.5"}, {71, "5.75"}, {95, "11.75"}, {96, "12"},
                 {99, "12.75"}, {100, "13"}, {104, "14"}};
    for (const auto& c : cases) EXPECT_EQ(rows[c.row], c.text) << c.row;
    for (int k = 0; k < rows.size(); ++k) {
        EXPECT_EQ(rows[k].toDouble(), prefs::TimeZoneOfRow(k)) << k;
        EXPECT_EQ(prefs::TimeZoneRowOf(rows[k].toDouble()), k) << k;
    }
}

TEST(PopupRows, StoredTimeZoneFindsItsRowOrNone) {
    const struct {
        double hours;
        std::optional<int> row;
    } cases[] = {
        {5.5, 70},   {-12, 0},   {12, 96},    {0, 48},  {-0.0, 48}, {-3.5, 34},
        // The civil zones run to +14 (Chatham +12.75, Tonga +13, Kiribati +14).
        {12.75, 99}, {13, 100}, {14, 104},
        {5.3, std::nullopt},  {14.25, std::nullopt}, {-12.25, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        // Single precision: a value within a float's rounding of a quarter hour is that row.
        {5.5 + 1e-9, 70},
        // A raw offset one second off the quarter hour is not.
        {19801.0 / 3600.0, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(prefs::TimeZoneRowOf(c.hours), c.row) << c.hours;
}

// A zone off the quarter-hour grid shows in its own row as hours and minutes, short enough
// for the menu; the row holds the exact hours.
TEST(PopupRows, ZoneOffTheGridShowsHoursAndMinutes) {
    const struct {
        double hours;
        const char* text;
    } cases[] = {
        {0.3427777, "0:21"}, {3700.0 / 3600.0, "1:02"}, {-3.2, "-3:12"}, {5.999, "6:00"},
        {-0.001, "0:00"},    {-0.01, "-0:01"},          {13.7625, "13:46"}, {-11.99, "-11:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(prefs::ZoneRowText(c.hours), QString::fromLatin1(c.text)) << c.hours;

    QComboBox box;
    box.addItems(prefs::TimeZoneRows());
    ASSERT_TRUE(prefs::SelectTimeZone(box, 0.3427777));
    EXPECT_EQ(box.currentText(), QStringLiteral("0:21"));
    EXPECT_EQ(prefs::SelectedTimeZone(box), 0.3427777);
    ASSERT_TRUE(prefs::SelectTimeZone(box, -3.2));
    EXPECT_EQ(box.count(), prefs::kTimeZoneRowCount + 1) << "one row of its own, taken over";
    EXPECT_EQ(box.currentText(), QStringLiteral("-3:12"));
    EXPECT_EQ(prefs::SelectedTimeZone(box), -3.2);
}

TEST(PopupRows, YearRows) {
    EXPECT_EQ(prefs::YearRowOf(1970), 70);
    EXPECT_EQ(prefs::YearRowOf(1900), 0);
    EXPECT_EQ(prefs::YearRowOf(1850), 0);  // before the first row: the first row
    EXPECT_EQ(prefs::YearRowOf(-5), 0);
    EXPECT_EQ(prefs::YearRowOf(2099), 199);
    EXPECT_EQ(prefs::YearRowOf(2100), std::nullopt);
    EXPECT_EQ(prefs::YearOfRow(0), 1900);
    EXPECT_EQ(prefs::YearOfRow(199), 2099);
}

TEST(PopupRows, HourOfTheDayFromTheTwelveHourList) {
    const struct {
        int hourShown;
        bool pm;
        int hourOfDay;
    } cases[] = {{12, true, 12}, {12, false, 0}, {1, true, 13}, {11, false, 11},
                 {1, false, 1},  {11, true, 23}, {6, true, 18}};
    for (const auto& c : cases) {
        EXPECT_EQ(app::HourOfDay(c.hourShown - 1, c.pm), c.hourOfDay)
            << c.hourShown << (c.pm ? " PM" : " AM");
    }
}

}  // namespace
}  // namespace kelvaronde::prefstest
