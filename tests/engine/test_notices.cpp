// Transit notices: which pairs give one, and when each is posted.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/aspects.h"
#include "engine/notices.h"
#include "engine/tables.h"

namespace kelvaronde::engine {
namespace {

class TransitNoticesTest : public ::testing::Test {
protected:
    // Every test starts from the same state: tables filled, notices on, and the previous list
    // holding only the start marker.
    void SetUp() override {
        FillGlyphAndNameTables(engine);
        // Aspect-list flags for bodies 1..12; the pair-selection rows show that clearing the first
        // body's flag blocks a notice, while clearing the second body's flag does not.
        for (int b = 1; b <= 12; ++b) engine.AspectListFlags[b] = true;
        engine.DoNotifications = true;
        // With only the marker in the list, the next computation records what it finds and posts
        // nothing.
        engine.PreviousNoticeList = {std::string(kNoticeStartMarker)};
        ClearAspects();
    }

    void ClearAspects() {
        // "_" is the glyph for a pair with no aspect; ClearAspects fills every pair entry with it.
        for (int n = 1; n <= kTransitPairCount; ++n) engine.TransitAspectGlyphs[n] = "_";
    }
    void SetAspect(int i, int j, const char* glyph) {
        engine.TransitAspectGlyphs[TransitPairEntry(i, j)] = glyph;
    }
    void NotifyBodies(std::initializer_list<int> bodies) {
        // Body numbers start at 1, but this array is indexed from 0.
        for (int b : bodies) engine.TransitTransitNotifyFlags[b - 1] = true;
    }
    // One computation for now with the given aspects; returns the texts posted.
    std::vector<std::string> Compute(std::initializer_list<std::tuple<int, int, const char*>> aspects) {
        // Each computation starts from a cleared table, so any aspect not listed counts as ended.
        ClearAspects();
        for (const auto& [i, j, g] : aspects) SetAspect(i, j, g);
        std::vector<std::string> posted;
        // Each posted notice must carry this title and an empty subtitle; only its text is
        // collected, in posting order.
        TransitNotifications(engine, [&](const Notice& n) {
            EXPECT_EQ(n.title, "Transit to Transit");
            EXPECT_EQ(n.subtitle, "");
            posted.push_back(n.informativeText);
        });
        return posted;
    }

    ChartEngine engine;
    using Texts = std::vector<std::string>;
};

TEST_F(TransitNoticesTest, AspectsThatAppearArePostedOnce) {
    NotifyBodies({kMoon, kVenus, kSaturn});
    engine.NotifyAspectFlags[kTrine] = true;
    engine.NotifyAspectFlags[kSquare] = true;
    const std::tuple<int, int, const char*> trine{kMoon, kVenus, "e"};
    const std::tuple<int, int, const char*> square{kMoon, kSaturn, "r"};

    EXPECT_EQ(Compute({trine}), Texts{}) << "first computation only records";
    // The marker is replaced by the texts in force, so the next computation compares against them.
    EXPECT_EQ(engine.PreviousNoticeList, Texts{"Moon trine Venus"});
    EXPECT_EQ(Compute({trine, square}), Texts{"Moon square Saturn"});
    EXPECT_EQ(Compute({trine, square}), Texts{}) << "aspect still in force";
    // Ending an aspect posts nothing, but it drops the aspect from the list, so its return at the
    // next step counts as new.
    EXPECT_EQ(Compute({trine}), Texts{}) << "aspect ended";
    EXPECT_EQ(Compute({trine, square}), Texts{"Moon square Saturn"}) << "aspect returned";
}

TEST_F(TransitNoticesTest, AspectReturningAfterAQuietComputationIsPosted) {
    NotifyBodies({kMoon, kSaturn});
    engine.NotifyAspectFlags[kSquare] = true;
    const std::tuple<int, int, const char*> square{kMoon, kSaturn, "r"};
    EXPECT_EQ(Compute({square}), Texts{});
    EXPECT_EQ(Compute({square}), Texts{});
    EXPECT_EQ(Compute({}), Texts{});
    // A quiet computation empties the list, so the square that follows is new again.
    EXPECT_TRUE(engine.PreviousNoticeList.empty());
    EXPECT_EQ(Compute({square}), Texts{"Moon square Saturn"});
}

TEST_F(TransitNoticesTest, GivenDateAndSwitchedOffLeaveTheListsAlone) {
    NotifyBodies({kMoon, kSaturn});
    engine.NotifyAspectFlags[kSquare] = true;
    const std::tuple<int, int, const char*> square{kMoon, kSaturn, "r"};
    // Uses up the start marker, leaving an empty list for the switched-off computations to leave
    // unchanged.
    EXPECT_EQ(Compute({}), Texts{});

    engine.GivenDateMode = true;
    EXPECT_EQ(Compute({square}), Texts{});
    EXPECT_TRUE(engine.PreviousNoticeList.empty());
    engine.GivenDateMode = false;

    engine.DoNotifications = false;
    EXPECT_EQ(Compute({square}), Texts{});
    EXPECT_TRUE(engine.PreviousNoticeList.empty());
    engine.DoNotifications = true;

    // The list is still empty from the quiet computation, so the square is new here.
    EXPECT_EQ(Compute({square}), Texts{"Moon square Saturn"}) << "compared with the lists as left";
}

TEST_F(TransitNoticesTest, TwoNewAspectsComeInPairOrder) {
    NotifyBodies({kSun, kMoon, kMars});
    engine.NotifyAspectFlags[kConjunction] = true;
    engine.NotifyAspectFlags[kOpposition] = true;
    Compute({});
    // The Moon–Mars aspect is given first, but the Sun–Moon pair is posted first.
    EXPECT_EQ(Compute({{kMoon, kMars, "w"}, {kSun, kMoon, "q"}}),
              (Texts{"Sun conjunct Moon", "Moon opposition Mars"}));
}

TEST_F(TransitNoticesTest, SwitchesThatSelectPairs) {
    engine.NotifyAspectFlags.fill(true);
    // Indices 0..13 are bodies 1..14.
    for (int b = 0; b < 14; ++b) engine.TransitTransitNotifyFlags[b] = true;  // Sun .. Midheaven
    struct Row {
        const char* name;
        int i, j;
        const char* glyph;
        std::function<void(ChartEngine&)> change;
        std::vector<std::string> texts;
    };
    const Row rows[] = {
        {"custom aspect", kSun, kMoon, "?", nullptr, {"Sun custom aspect Moon"}},
        {"quincunx", kSun, kMoon, "o", nullptr, {"Sun quincunx Moon"}},
        {"sesquiquadrate", kMars, kSaturn, "u", nullptr, {"Mars sesquare Saturn"}},
        {"semi-sextile", kMars, kSaturn, "i", nullptr, {"Mars semi-sextile Saturn"}},
        {"semi-square", kMars, kSaturn, "y", nullptr, {"Mars semi-square Saturn"}},
        {"sextile to the Midheaven", kVenus, kMidheaven, "t", nullptr, {"Venus sextile Midheaven"}},
        {"first body off in the aspect lists", kSun, kMoon, "q",
         [](ChartEngine& e) { e.AspectListFlags[kSun] = false; }, {}},
        {"second body off in the aspect lists", kSun, kMoon, "q",
         [](ChartEngine& e) { e.AspectListFlags[kMoon] = false; }, {"Sun conjunct Moon"}},
        {"second body's notice switch off", kSun, kMoon, "q",
         [](ChartEngine& e) { e.TransitTransitNotifyFlags[kMoon - 1] = false; }, {}},
        {"aspect's notice switch off", kSun, kMoon, "q",
         [](ChartEngine& e) { e.NotifyAspectFlags[kConjunction] = false; }, {}},
        {"Part of Fortune never", kSun, kPartOfFortune, "q", nullptr, {}},
        {"Ascendant first never", kAscendant, kMidheaven, "q", nullptr, {}},
    };
    for (const auto& r : rows) {
        // Each row works on a copy, so its glyph and switch change do not carry into later rows;
        // GatherTransitNotices returns the texts instead of posting them.
        ChartEngine e = engine;
        e.TransitAspectGlyphs[TransitPairEntry(r.i, r.j)] = r.glyph;
        if (r.change) r.change(e);
        EXPECT_EQ(GatherTransitNotices(e), r.texts) << r.name;
    }
}

TEST_F(TransitNoticesTest, DefaultSwitchesGiveNoNotice) {
    // Of the body switches only the Moon's is on by default.
    engine.TransitTransitNotifyFlags[kMoon - 1] = true;
    engine.NotifyAspectFlags[kConjunction] = true;
    // Every pair among bodies 1..15 is conjunct, yet nothing is returned: with only the Moon's
    // body switch on, no pair has both of its bodies switched on.
    for (int i = 1; i <= 13; ++i)
        for (int j = i + 1; j <= 15; ++j) SetAspect(i, j, "q");
    EXPECT_TRUE(GatherTransitNotices(engine).empty());
}

TEST_F(TransitNoticesTest, AComputationThatCannotPostLeavesTheListsForTheNextOne) {
    // A redraw of the present moment while the clock's tick is stopped (a daily scan runs)
    // passes no poster: an aspect that appears then is posted, once, by the next computation
    // that can post.
    NotifyBodies({kSun, kMoon});
    engine.NotifyAspectFlags[kConjunction] = true;
    const std::tuple<int, int, const char*> conjunction{kSun, kMoon, "q"};
    EXPECT_EQ(Compute({}), Texts{}) << "first computation only records";

    SetAspect(kSun, kMoon, "q");
    // With no poster, the computation leaves both the previous list and the notice list as the
    // last posting computation left them.
    TransitNotifications(engine, nullptr);
    EXPECT_TRUE(engine.PreviousNoticeList.empty()) << "the lists stay as the last post left them";
    EXPECT_TRUE(engine.NoticeList.empty());

    // Compared with the empty list, the conjunction is new, so it is posted now and recorded.
    EXPECT_EQ(Compute({conjunction}), Texts{"Sun conjunct Moon"});
    EXPECT_EQ(Compute({conjunction}), Texts{}) << "posted once";
}

}  // namespace
}  // namespace kelvaronde::engine
