// The second design table of the preferences window, and the two tables together: controls
// per creation step, array members in their creation order,
// parents before children, parked controls, and every handler the rows bind.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "prefs/design_rows.h"

namespace kelvaronde::prefstest {
namespace {

using prefs::ControlKind;
using prefs::ControlRow;

std::vector<ControlRow> AllRows() {
    std::vector<ControlRow> rows(prefs::FirstDesignRows().begin(), prefs::FirstDesignRows().end());
    rows.insert(rows.end(), prefs::SecondDesignRows().begin(), prefs::SecondDesignRows().end());
    return rows;
}

bool FirstTableFilled() { return !prefs::FirstDesignRows().empty(); }

bool NonVisual(const ControlRow& row) {
    return row.kind == ControlKind::Socket || row.kind == ControlKind::ColorPicker;
}

// The handler names that a row binds: control name, underscore, event name.
std::vector<std::string> Handlers(const ControlRow& row) {
    static const std::pair<prefs::ControlEvent, const char*> kEvents[] = {
        {prefs::kOpen, "Open"},
        {prefs::kAction, "Action"},
        {prefs::kChange, "Change"},
        {prefs::kMouseDown, "MouseDown"},
        {prefs::kKeyDown, "KeyDown"},
        {prefs::kValueChanged, "ValueChanged"},
        {prefs::kPageReceived, "PageReceived"},
        {prefs::kError, "Error"},
        {prefs::kDownloadComplete, "DownloadComplete"},
        {prefs::kReceiveProgress, "ReceiveProgress"},
        {prefs::kColorSelected, "ColorSelected"},
    };
    std::vector<std::string> names;
    for (const auto& [bit, event] : kEvents) {
        if (row.events & bit) names.push_back(std::string(row.name) + "_" + event);
    }
    return names;
}

// The indexes of an array's members in creation order.
std::vector<int> Members(const std::vector<ControlRow>& rows, std::string_view name) {
    std::vector<int> indexes;
    for (const ControlRow& row : rows) {
        if (row.name == name) indexes.push_back(row.index);
    }
    return indexes;
}

const ControlRow* Find(const std::vector<ControlRow>& rows, std::string_view name, int index = -1) {
    for (const ControlRow& row : rows) {
        if (row.name == name && row.index == index) return &row;
    }
    return nullptr;
}

std::vector<ControlRow> SecondRows() {
    return {prefs::SecondDesignRows().begin(), prefs::SecondDesignRows().end()};
}

TEST(SecondDesignRows, ControlsPerCreationStep) {
    std::map<int, int> perStep;
    for (const ControlRow& row : prefs::SecondDesignRows()) ++perStep[row.step];
    // Step 5 is shared with the first table, which ends it with rcAspColor 5..8 and Label51.
    const std::map<int, int> expected = {{5, 25}, {6, 30}, {7, 30}, {8, 30},
                                         {9, 30}, {10, 30}, {11, 16}};
    EXPECT_EQ(perStep, expected);
    // Steps never go back.
    int step = 0;
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        EXPECT_GE(row.step, step) << row.name << " " << row.index;
        step = row.step;
    }
    EXPECT_EQ(prefs::SecondDesignRows().front().name, "GroupBox2");
    EXPECT_EQ(prefs::SecondDesignRows().back().name, "Label58");
}

TEST(SecondDesignRows, ArrayMembersInCreationOrder) {
    const std::vector<ControlRow> rows = SecondRows();
    const struct {
        const char* name;
        std::vector<int> members;
    } cases[] = {
        {"rDAP", {0, 1}},
        {"optSPlanets", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12, 13}},
        {"rcAspColor", {1}},
        {"optOWPlanets", {0, 1, 11, 14, 10, 9, 8, 7, 5, 4, 3, 2, 12, 6, 13}},
        {"rcPlanetCustumColor", {15, 16, 17, 18, 19, 20, 21, 22, 23, 25, 26, 29, 24, 27, 28}},
        {"optANotify", {0, 1, 8, 7, 6, 5, 4, 3, 2, 9}},
        {"optTTTNotify", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12, 13}},
        {"optTNNNotify", {11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 12, 13}},
        {"optTTNNotify", {0, 1, 11, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) EXPECT_EQ(Members(rows, c.name), c.members) << c.name;
}

TEST(SecondDesignRows, EachControlOnceAndSingleControlsWithoutIndex) {
    std::set<std::pair<std::string, int>> seen;
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        EXPECT_TRUE(seen.emplace(std::string(row.name), row.index).second)
            << row.name << " " << row.index << " twice";
        EXPECT_FALSE(row.name.empty());
    }
    const std::set<std::string> arrays = {"rDAP", "optSPlanets", "rcAspColor", "optOWPlanets",
                                          "rcPlanetCustumColor", "optANotify", "optTTTNotify",
                                          "optTNNNotify", "optTTNNotify"};
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        EXPECT_EQ(row.index >= 0, arrays.contains(std::string(row.name))) << row.name;
    }
}

TEST(SecondDesignRows, ParentsCreatedBeforeTheirControlsOnTheSamePage) {
    // The first table's group boxes count as created before every row of this one.
    std::map<std::string, const ControlRow*> groups;
    for (const ControlRow& row : prefs::FirstDesignRows()) {
        if (row.kind == ControlKind::GroupBox) groups[std::string(row.name)] = &row;
    }
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        const std::string label = std::string(row.name) + " " + std::to_string(row.index);
        if (row.parent.empty()) {
            EXPECT_EQ(row.page, 0) << label;
        } else if (row.parent == "TabPanel1") {
            EXPECT_GE(row.page, 1) << label;
            EXPECT_LE(row.page, 6) << label;
        } else {
            const auto group = groups.find(std::string(row.parent));
            ASSERT_NE(group, groups.end()) << label << ": parent " << row.parent << " not yet created";
            EXPECT_EQ(group->second->page, row.page) << label;
            EXPECT_EQ((group->second->flags & prefs::kParked) != 0, (row.flags & prefs::kParked) != 0)
                << label;
        }
        if (row.kind == ControlKind::GroupBox) groups[std::string(row.name)] = &row;
    }
}

TEST(SecondDesignRows, ParkedControlsLieWhollyOutsideTheWindowAndTheOthersOnTheirPage) {
    const int windowWidth = 615, windowHeight = 428;
    int parked = 0;
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        const std::string label = std::string(row.name) + " " + std::to_string(row.index);
        if (NonVisual(row)) {
            EXPECT_EQ(row.page, 0) << label;
            EXPECT_TRUE(row.parent.empty()) << label;
            EXPECT_EQ(row.width, 0) << label;
            EXPECT_EQ(row.flags & prefs::kParked, 0u) << label;
            continue;
        }
        EXPECT_GT(row.width, 0) << label;
        EXPECT_GT(row.height, 0) << label;
        const bool outside = row.top + row.height <= 0 || row.left + row.width <= 0 ||
                             row.left >= windowWidth || row.top >= windowHeight;
        EXPECT_EQ(outside, (row.flags & prefs::kParked) != 0) << label;
        if (outside) {
            ++parked;
            EXPECT_EQ(row.page, 0) << label;
        } else if (row.page != 0) {
            // Inside the tab panel at 21, 17, 575 by 366.
            EXPECT_GE(row.left, 21) << label;
            EXPECT_GE(row.top, 17) << label;
            EXPECT_LE(row.left + row.width, 21 + 575) << label;
            EXPECT_LE(row.top + row.height, 17 + 366) << label;
        }
    }
    // The date row copy (4), the notice groups and switches (4 + 10 + 3 + 14 + 14 + 12), the
    // time-slider pop-up and its label (2).
    EXPECT_EQ(parked, 63);
}

TEST(SecondDesignRows, HandlersOfTheRows) {
    std::multiset<std::string> bound;
    for (const ControlRow& row : prefs::SecondDesignRows()) {
        for (const std::string& handler : Handlers(row)) bound.insert(handler);
    }
    const std::set<std::string> expected = {
        "popNDay_Open", "popNLatD_Open", "popNLatM_Open", "popNLongD_Open", "popNLongM_Open",
        "popNTimeH_Open", "popNTimeM_Open", "popNYear_Open", "btnNGet_Action",
        "btnGetData_Action", "popNTZone_Open", "rcAspColor_MouseDown",
        "rcNPlanetColor_KeyDown", "rcNPlanetColor_MouseDown", "rcNNumberColor_KeyDown",
        "rcNNumberColor_MouseDown", "rcPlanetCustumColor_KeyDown",
        "rcPlanetCustumColor_MouseDown", "cbShowOuter_MouseDown", "DataSocket_PageReceived",
        "DataSocket_Error", "DataSocket_DownloadComplete", "DataSocket_ReceiveProgress",
        "btnCancel_Action", "DataSocket1_PageReceived", "DataSocket1_Error",
        "DataSocket1_DownloadComplete", "DataSocket1_ReceiveProgress",
        "HTTPSSocket1_ReceiveProgress", "HTTPSSocket1_PageReceived", "HTTPSSocket1_Error",
        "HTTPSSocket1_DownloadComplete", "popNYear1_Open", "popNDay1_Open",
        "ColorPicker1_ColorSelected", "popMaxHours_Open", "btnCheckNow_Action"};
    EXPECT_EQ(std::set<std::string>(bound.begin(), bound.end()), expected);
    // Bindings: 34 single controls, rcAspColor 1, and two events on each of 15 natal swatches.
    EXPECT_EQ(bound.size(), 34u + 1u + 30u);
    EXPECT_EQ(bound.count("rcPlanetCustumColor_KeyDown"), 15u);
}

TEST(SecondDesignRows, TextsWhereTheyMatter) {
    const std::vector<ControlRow> rows = SecondRows();
    const std::string tipDate =
        "Enter your date, town and time of birth and press Get then check that your location "
        "details are retrieved.";
    const std::string tipPlace =
        "You do NOT need to enter Latitude, Longitude, Time Zone or Daylight time details unless "
        "Kelvaronde gives you a warning that it can\u2019t find them.";
    const std::string tipGetData = "If your details are correct press the \u201CGet your data\u201D button. ";
    EXPECT_EQ(Find(rows, "GroupBox2")->tooltip,
              tipDate + "\r\n\r\n" + tipPlace + "\r\n\r\n" + tipGetData + "\r\n");
    EXPECT_EQ(Find(rows, "btnGetData")->tooltip, tipGetData);
    for (const char* name : {"popNMonth", "popNDay", "popNYear", "txtNPlace", "btnNGet",
                             "popNYear1", "popNDay1", "popNMonth1"}) {
        EXPECT_EQ(Find(rows, name)->tooltip, tipDate) << name;
    }
    for (const char* name : {"popNLatD", "popNLatM", "popNLongD", "popNLongM", "popNS1", "popEW1",
                             "popNTZone", "cbNDST"}) {
        EXPECT_EQ(Find(rows, name)->tooltip, tipPlace) << name;
    }
    for (const char* name : {"popNTimeH", "popNTimeM", "Label68"}) {
        EXPECT_TRUE(Find(rows, name)->tooltip.empty()) << name;
    }
    EXPECT_NE(Find(rows, "Label65")->text.find("\u2018Override\u2019"), std::string_view::npos);
    const std::string_view help = Find(rows, "Label68")->text;
    EXPECT_NE(help.find("addresses.\r\n\r\nThese settings"), std::string_view::npos);
    // Captions that keep their trailing blanks.
    EXPECT_EQ(Find(rows, "GroupBox11")->text, "Transit scan        ");
    EXPECT_EQ(Find(rows, "GroupBox13")->text, "to Natal    ");
    EXPECT_EQ(Find(rows, "GroupBox14")->text, "to Transit  ");
    EXPECT_EQ(Find(rows, "GroupBox15")->text, "Aspects     ");
    EXPECT_EQ(Find(rows, "GroupBox9")->text, "Check for Updates        ");
    EXPECT_EQ(Find(rows, "Label74")->text.back(), ' ');
    // Rows held from the design.
    EXPECT_EQ(Find(rows, "popOrbTr")->rows, "0\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12");
    EXPECT_EQ(Find(rows, "popNMonth")->rows, Find(rows, "popNMonth1")->rows);
    EXPECT_EQ(Find(rows, "popMaxHours")->rows, "2");
    for (const char* name : {"popNDay", "popNYear", "popNTZone", "popNTimeH", "popNDay1"}) {
        EXPECT_TRUE(Find(rows, name)->rows.empty()) << name;
        EXPECT_EQ(Find(rows, name)->selectedRow, -1) << name;
    }
}

TEST(SecondDesignRows, FontsColoursAndStates) {
    const std::vector<ControlRow> rows = SecondRows();
    // Help and instruction labels are dark blue; other text follows the palette.
    const std::set<std::string> blue = {"Label59", "Label60", "Label61", "Label62", "Label64",
                                        "Label65", "Label68", "Label71", "Label72", "Label73",
                                        "Label74", "Label75", "Label76", "Label77", "Label90",
                                        "Label91", "Label92", "Label98"};
    for (const ControlRow& row : rows) {
        if (row.kind == ControlKind::Label) {
            EXPECT_EQ(row.color, blue.contains(std::string(row.name)) ? 0x004080u : prefs::kDefaultColor)
                << row.name;
        }
        if (row.kind == ControlKind::Swatch) {
            EXPECT_EQ(row.color, row.name == "rcNNumberColor" ? 0x000080u : 0x000000u) << row.name;
        }
    }
    // Glyph texts in the symbol font.
    for (const char* name : {"Label56", "Label81", "Label96", "Label102", "Label103"}) {
        EXPECT_EQ(Find(rows, name)->fontName, "HamburgSymbols") << name;
    }
    EXPECT_EQ(Find(rows, "Label56")->fontSize, 22);
    EXPECT_EQ(Find(rows, "optANotify", 9)->text, "?");
    EXPECT_EQ(Find(rows, "optANotify", 9)->fontSize, 20);
    EXPECT_EQ(Find(rows, "Label98")->fontName, "Wingdings 3");
    // Initial states.
    EXPECT_TRUE(Find(rows, "rDAP", 0)->flags & prefs::kChecked);
    EXPECT_FALSE(Find(rows, "rDAP", 1)->flags & prefs::kChecked);
    EXPECT_TRUE(Find(rows, "DataProgress1")->flags & prefs::kHidden);
    EXPECT_TRUE(Find(rows, "lblProg2")->flags & prefs::kHidden);
    EXPECT_TRUE(Find(rows, "btnNGet")->flags & prefs::kNoFocus);
    EXPECT_TRUE(Find(rows, "btnCancel")->flags & prefs::kCancel);
    EXPECT_TRUE(Find(rows, "optNoNotify")->flags & prefs::kBold);
    for (const ControlRow& row : rows) {
        EXPECT_FALSE(row.flags & prefs::kDefault) << row.name << ": only OK is the default button";
    }
}

TEST(SecondDesignRows, UpdateGroupOnTheGeneralPageOverlapsNothing) {
    const std::vector<ControlRow> rows = AllRows();
    const ControlRow* group = Find(rows, "GroupBox9");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->page, 1);
    EXPECT_EQ(group->parent, "TabPanel1");
    const auto overlaps = [](const ControlRow& a, const ControlRow& b) {
        return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
               b.top < a.top + a.height;
    };
    const auto inside = [](const ControlRow& inner, const ControlRow& outer) {
        return inner.left >= outer.left && inner.top >= outer.top &&
               inner.left + inner.width <= outer.left + outer.width &&
               inner.top + inner.height <= outer.top + outer.height;
    };
    std::vector<const ControlRow*> members;
    for (const ControlRow& row : rows) {
        if (row.parent == "GroupBox9") {
            members.push_back(&row);
            EXPECT_TRUE(inside(row, *group)) << row.name;
        }
    }
    EXPECT_EQ(members.size(), 3u);
    for (const ControlRow& row : rows) {
        if (row.page != 1 || &row == group || row.parent == "GroupBox9" || row.parent == "") continue;
        EXPECT_FALSE(overlaps(row, *group)) << row.name;
    }
    for (std::size_t i = 0; i < members.size(); ++i) {
        for (std::size_t j = i + 1; j < members.size(); ++j) {
            EXPECT_FALSE(overlaps(*members[i], *members[j])) << members[i]->name << " " << members[j]->name;
        }
    }
    EXPECT_GT(group->top, Find(rows, "Label68")->top + Find(rows, "Label68")->height - 1);
}

// The whole window: both tables together.
TEST(DesignRows, TheWholeWindow) {
    if (!FirstTableFilled()) GTEST_SKIP() << "the first table is empty";
    const std::vector<ControlRow> rows = AllRows();
    EXPECT_EQ(rows.size(), 346u);
    std::set<std::string> names;
    for (const ControlRow& row : rows) names.insert(std::string(row.name));
    EXPECT_EQ(names.size(), 193u);

    std::map<int, int> perStep;
    for (const ControlRow& row : rows) ++perStep[row.step];
    for (int step = 0; step <= 10; ++step) EXPECT_EQ(perStep[step], 30) << "step " << step;
    EXPECT_EQ(perStep[11], 16);

    std::set<std::pair<std::string, int>> seen;
    for (const ControlRow& row : rows) {
        EXPECT_TRUE(seen.emplace(std::string(row.name), row.index).second) << row.name << " " << row.index;
    }
    const auto sorted = [&](std::string_view name) {
        std::vector<int> members = Members(rows, name);
        std::sort(members.begin(), members.end());
        return members;
    };
    const auto range = [](int first, int last) {
        std::vector<int> v;
        for (int i = first; i <= last; ++i) v.push_back(i);
        return v;
    };
    std::vector<int> planets = range(0, 11);
    planets.push_back(14);
    EXPECT_EQ(sorted("optPlanets"), planets);
    EXPECT_EQ(sorted("rcPlanetCustumColor"), range(0, 29));
    EXPECT_EQ(sorted("rcAspColor"), range(0, 9));
    EXPECT_EQ(sorted("optNPlanets"), range(0, 11));
    EXPECT_EQ(sorted("optAspects"), range(0, 9));
    EXPECT_EQ(sorted("popOrbD"), range(0, 9));

    std::multiset<std::string> bound;
    for (const ControlRow& row : rows) {
        for (const std::string& handler : Handlers(row)) bound.insert(handler);
    }
    EXPECT_EQ(std::set<std::string>(bound.begin(), bound.end()).size(), 54u);
    EXPECT_EQ(bound.size(), 121u);
    // Step 5 ends the first table with the four aspect swatches and Label51.
    EXPECT_EQ(prefs::FirstDesignRows().back().name, "Label51");
}

}  // namespace
}  // namespace kelvaronde::prefstest
