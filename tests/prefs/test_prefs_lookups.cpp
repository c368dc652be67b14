// The birth-data road through the preferences window, against a loopback geocoding and
// time-zone service: "Get" fills the coordinate pop-ups, "Get your data" selects the zone and
// computes the natal chart into the shared engine; every failure shows its message with the
// indicators hidden.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QSignalSpy>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include "app/app.h"
#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "engine/chart_cycle.h"
#include "platform/glyphs.h"
#include "lookup_fixture.h"
#include "prefs/place_lookup.h"
#include "prefs/zone_lookup.h"
#include "prefs_fixture.h"
#include "support/text_fit_check.h"

namespace kelvaronde::prefstest {
namespace {

using app::PreferencesModule::Preferences;
using test::CannedReply;
using test::GeocodeReply;
using test::kGeocodePath;
using test::kZonePath;
using test::ZoneReplyXml;

// Fixture for the look-up tests: each test gets a window whose geocoding and time-zone settings
// point at the loopback server, with a service key set, so every look-up goes to canned replies.
// Helpers enter birth data, press buttons and wait for the look-up sockets to go idle. Other
// helpers restart the program from the settings file and compute the chart a given set of
// calculation settings should give, for comparison with the shared engine.
class PrefsLookups : public PrefsFixture {
protected:
    void SetUp() override {
        PrefsFixture::SetUp();
        // Both services share one base address; the server tells the requests apart by path
        // (kGeocodePath, kZonePath).
        Preferences().Set("GeocodeURL", server.Base().toStdString());
        Preferences().Set("TimeZoneURL", server.Base().toStdString());
        Preferences().Set("ServiceKey", std::string(test::kTestKey));
        // The settings are written before the window is opened, so the window reads the loopback
        // addresses and key.
        w = Window();
        w->show();
    }

    QComboBox* Pop(const char* name) { return w->Get<QComboBox>(name); }
    QWidget* Widget(const char* name) { return w->Get<QWidget>(name); }
    bool Shown(const char* name) { return !Widget(name)->isHidden(); }

    // Presses a button and waits until the look-up on socket has finished (if one started).
    void Press(const char* button, const char* socket) {
        // The click starts the look-up at once; the wait below only returns once no HttpClient
        // child of the named socket is busy, and it returns at once when the press sent nothing.
        w->Get<QPushButton>(button)->click();
        ASSERT_TRUE(test::WaitUntil([&] {
            auto* s = w->Get<prefs::LookupSocket>(socket);
            for (auto* client : s->findChildren<net::HttpClient*>())
                if (client->isBusy()) return false;
            return true;
        }));
        // Lets the queued signals that follow the finished reply (filling pop-ups, computing the
        // chart) run before the test checks the window.
        test::Settle();
    }

    // The birth date 14 March 1975, 9:30 PM.
    void EnterBirthTime() {
        // Rows are zero-based: index 13 gives day 14, index 2 gives March, index 75 gives 1975,
        // and index 8 gives hour 9, which the second rDAP button makes 9 PM, i.e. the 21:30 that
        // Expected passes.
        Pop("popNDay")->setCurrentIndex(13);
        Pop("popNMonth")->setCurrentIndex(2);
        Pop("popNYear")->setCurrentIndex(75);
        Pop("popNTimeH")->setCurrentIndex(8);
        Pop("popNTimeM")->setCurrentIndex(30);
        w->Get<QRadioButton>("rDAP", 1)->setChecked(true);
    }

    // What ComputeNatalChart gives for the window's birth data at zone hours, from before.
    engine::ChartEngine Expected(const engine::ChartEngine& before, double zone) {
        // The computation runs on a copy of before, so the shared engine is left untouched and its
        // own result can be compared with this one.
        engine::ChartEngine e = before;
        // The hemispheres map to signs: row 1 of popEW1 gives +1 and any other row -1; row 1 of
        // popNS1 gives -1 and any other row +1.
        engine::ComputeNatalChart(e, Preferences(), 14, 3, 1975, 21, 30, Pop("popNLongD")->currentIndex(),
                                  Pop("popNLongM")->currentIndex(), Pop("popNLatD")->currentIndex(),
                                  Pop("popNLatM")->currentIndex(), zone,
                                  Pop("popEW1")->currentIndex() == 1 ? 1 : -1,
                                  Pop("popNS1")->currentIndex() == 1 ? -1 : 1);
        return e;
    }

    // The natal list shows the positions and cusps of chart.
    void ExpectNatalListShows(const engine::ChartEngine& chart, const char* name) {
        auto* list = w->Get<QTableWidget>("lstNatalPos");
        // ASSERT stops only this helper, not the calling test, when the list has the wrong number
        // of rows or a missing item.
        ASSERT_EQ(list->rowCount(), engine::kBodyCount) << name;
        // The text arrays are indexed from 1, so body i is compared with table row i-1, column 1.
        for (int i = 1; i <= engine::kBodyCount; ++i) {
            const auto* item = list->item(i - 1, 1);
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->text(), platform::DisplayText(chart.NatalPositionTexts[static_cast<std::size_t>(i)]))
                << name << " body " << i;
        }
        // The twelve cusps fill rows 0 to 11 of column 3, beside the bodies.
        for (int h = 1; h <= 12; ++h) {
            EXPECT_EQ(list->item(h - 1, 3)->text(),
                      platform::DisplayText(chart.NatalCuspTexts[static_cast<std::size_t>(h)]))
                << name << " house " << h;
        }
    }

    // A birth in London: 14 March 1975, 12:00 noon UT, 51°30' N 0°07' W.
    void EnterLondonBirth() {
        EnterBirthTime();
        // Hour index 11 gives 12; with the PM button still set by EnterBirthTime this is 12:00
        // noon.
        Pop("popNTimeH")->setCurrentIndex(11);
        Pop("popNTimeM")->setCurrentIndex(0);
        Pop("popNLatD")->setCurrentIndex(51);
        Pop("popNLatM")->setCurrentIndex(30);
        Pop("popNS1")->setCurrentIndex(0);
        Pop("popNLongD")->setCurrentIndex(0);
        Pop("popNLongM")->setCurrentIndex(7);
        // Row 1 of popEW1 is west, which Expected turns into +1; LondonBirth below carries the
        // same +1.
        Pop("popEW1")->setCurrentIndex(1);
    }
    // The same birth as EnterLondonBirth, given as engine data so ChartWith can compute it without
    // the window.
    static engine::NatalBirthData LondonBirth() { return {14, 3, 1975, 12, 0, 0, 7, 51, 30, 0.0, +1, +1}; }

    // Presses a button that closes the window, then opens a new one.
    void CloseWithAndReopen(const char* button) {
        w->Get<QPushButton>(button)->click();
        test::Settle();
        // CloseWindow runs after the click has settled, so whatever the button stored is already
        // in the preferences and the shared engine when the new window reads them.
        CloseWindow();
        w = Window();
        w->show();
    }

    // The natal chart of the shared engine is that of want.
    static void ExpectNatalChart(const engine::ChartEngine& want, const std::string& name) {
        // Compares positions, cusps, their texts and the speeds, so a chart that only matches in
        // position but lost its speeds (and so its retrograde marks) fails.
        const engine::ChartEngine& e = app::SharedEngine();
        EXPECT_EQ(e.NatalPositions, want.NatalPositions) << name;
        EXPECT_EQ(e.NatalCusps, want.NatalCusps) << name;
        EXPECT_EQ(e.NatalPositionTexts, want.NatalPositionTexts) << name;
        EXPECT_EQ(e.NatalCuspTexts, want.NatalCuspTexts) << name;
        EXPECT_EQ(e.NatalSpeeds, want.NatalSpeeds) << name;
    }

    // The night birth of the examples below: 14 March 1975, 11 PM at London, zone 0; the Part
    // of Fortune's rule decides its Part of Fortune.
    void EnterNightBirth() {
        EnterLondonBirth();
        // Hour index 10 gives 11; with PM this is 23:00, the hour NightBirth carries.
        Pop("popNTimeH")->setCurrentIndex(10);
    }
    static engine::NatalBirthData NightBirth() { return {14, 3, 1975, 23, 0, 0, 7, 51, 30, 0.0, +1, +1}; }

    // Picks a row of a pop-up menu as the user does.
    void Pick(const char* name, int row) {
        // setCurrentIndex alone does not emit activated, which Qt emits only for user choices; the
        // explicit emit runs the window's handler as a real pick would.
        Pop(name)->setCurrentIndex(row);
        emit Pop(name)->activated(row);
        test::Settle();
    }

    // "Get your data" with the zone chosen by hand: 0, no daylight saving.
    void GetDataByHand() {
        // With the override ticked, "Get your data" uses the zone pop-up instead of asking the
        // time-zone service.
        w->Get<QCheckBox>("cbOverride")->setChecked(true);
        // Zone rows run in quarter hours from row 48 for zone 0: row = 48 + 4 × zone, so zone -5
        // is row 28 and zone 5.75 is row 71.
        Pop("popNTZone")->setCurrentIndex(48);
        w->Get<QCheckBox>("cbNDST")->setChecked(false);
        Press("btnGetData", "HTTPSSocket1");
    }

    // A window of its own on the default calculation settings (tropical, Placidus,
    // geocentric, the night rule) with no natal chart; the settings file holds every key, as
    // after a first start.
    void StartAfresh() {
        CloseWindow();
        // The SunPos key is only checked as a sign that the file already holds the natal keys; if
        // it is missing, the missing defaults are written first.
        if (!Preferences().Contains("SunPos")) {
            Preferences().WriteDefaults(app::PreferencesModule::Prefs::Defaults::Missing);
            // Writing the defaults posts a message; clearing it keeps the final checks on an empty
            // message list meaningful.
            messages_.Clear();
        }
        // These five keys are put back to their defaults, so each case starts from tropical,
        // Placidus, geocentric, the night rule and a Sun position from the default table.
        for (const std::string_view key : {"Zodiac", "House", "Ephemeris", "PFDay", "SunPos"}) {
            Preferences().Set(key, app::FindDefaultSetting(key)->Value());
        }
        // A Sun position of -1 is what these tests treat as "no natal chart" in the shared engine.
        app::SharedEngine().NatalPositions[engine::kSun] = -1;
        w = Window();
        w->show();
    }

    // The program ends and starts again: the settings file is read anew and the engine starts
    // from it; then the window opens.
    void Restart() {
        CloseWindow();
        // The preferences are set up again from the settings file name, so nothing held in memory
        // from the earlier run reaches the new one.
        app::PreferencesModule::InitPreferences(QString::fromLatin1(app::App::kSettingsName));
        ASSERT_TRUE(Preferences().Load());
        // The engine is emptied before startup, so any natal chart after the restart can only come
        // from the file just loaded.
        app::SharedEngine() = engine::ChartEngine{};
        app::EngineStartup({});
        w = Window();
        w->show();
    }

    // The settings file as it is on disk.
    static QJsonObject SettingsFile() {
        QFile file(Preferences().FilePath());
        // An unreadable file gives an empty object, whose values then fail the checks instead of
        // the test crashing.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }

    // What "Get your data" gives for birth with the calculation settings own (House,
    // Ephemeris, PFDay) in zodiac, the other settings at their defaults.
    static engine::ChartEngine ChartWith(const engine::NatalBirthData& birth, const engine::NatalChartSettings& own,
                                         int zodiac) {
        // Starts from the default snapshot, not the live preferences, so the window's own
        // unconfirmed changes cannot leak into the expected chart.
        engine::SettingsSnapshot settings = app::DefaultSettingsSnapshot();
        for (std::size_t k = 0; k < own.size(); ++k) settings.Set(std::string(engine::kNatalChartSettingKeys[k]), own[k]);
        settings.Set("Zodiac", zodiac);
        // Copying the shared engine keeps whatever the computation needs from the running engine
        // while the shared one stays as it is.
        engine::ChartEngine e = app::SharedEngine();
        engine::ComputeNatalChart(e, settings, birth);
        return e;
    }

    // A '>' in any body text counts as a retrograde mark; the night birth's chart has one, so
    // losing the speeds shows up as no mark.
    static bool AnyRetrogradeMark(const engine::BodyTexts& texts) {
        for (const std::string& t : texts) {
            if (t.find('>') != std::string::npos) return true;
        }
        return false;
    }

    // The window's control of each natal calculation setting, in the order of
    // engine::kNatalChartSettingKeys.
    static constexpr std::array<const char*, 3> kCalculationControls = {"popHouse", "popEph", "cbPF"};
    // Placidus, geocentric (0) and the night rule (0): the values StartAfresh restores.
    static constexpr engine::NatalChartSettings kDefaultCalculation = {engine::kPlacidus, 0, 0};

    // When the user changes a calculation setting of a natal chart computed in the window.
    enum class ChangeWhen { BeforeGetData, AfterGetData, LaterOpening };
    struct ChangeCase {
        std::string name;
        // 0 for the house system, 1 for the ephemeris, 2 for the Part of Fortune rule.
        std::size_t setting;  // index into kNatalChartSettingKeys
        int computedWith;     // the value shown when "Get your data" is pressed (but BeforeGetData)
        int changedTo;
        ChangeWhen when;
    };

    // The user computes the night birth's chart under c.computedWith, changes the setting to
    // c.changedTo and confirms, the program restarts, and the user picks "Sidereal" and
    // confirms; the program restarts once more. At each stage the natal chart is that of the
    // birth data with the calculation settings shown when it was computed, in the zodiac of the
    // moment, retrograde marks included.
    void ChangeRestartAndPickSidereal(const ChangeCase& c) {
        StartAfresh();
        // own tracks the settings the chart is really computed with; it is the chart's settings,
        // not the window's, that must survive the restart.
        engine::NatalChartSettings own = kDefaultCalculation;
        own[c.setting] = c.computedWith;
        const char* control = kCalculationControls[c.setting];
        Pick(control, c.computedWith);
        EnterNightBirth();
        // A change before "Get your data" is part of the computation, so own takes the new value;
        // the later changes leave own as it was.
        if (c.when == ChangeWhen::BeforeGetData) {
            Pick(control, c.changedTo);
            own[c.setting] = c.changedTo;
        }
        GetDataByHand();
        // The pick after the computation changes the window's setting only; the computed chart
        // must keep the old value.
        if (c.when == ChangeWhen::AfterGetData) Pick(control, c.changedTo);
        CloseWithAndReopen("btnOK");
        // In a later opening the chart is already stored, so the change is confirmed with a second
        // "OK".
        if (c.when == ChangeWhen::LaterOpening) {
            Pick(control, c.changedTo);
            CloseWithAndReopen("btnOK");
        }
        // Every case ends with the general setting at changedTo, so the chart's own value can only
        // come from its separate store.
        ASSERT_EQ(Preferences().Get(engine::kNatalChartSettingKeys[c.setting]).toInt(), c.changedTo) << c.name;

        Restart();
        // The tropical chart with the chart's own settings; the window now shows c.changedTo,
        // which must not be used.
        const engine::ChartEngine tropical = ChartWith(NightBirth(), own, 0);
        // Ensures the comparison would catch lost speeds: this chart has at least one retrograde
        // mark to lose.
        ASSERT_TRUE(AnyRetrogradeMark(tropical.NatalPositionTexts)) << c.name;
        ExpectNatalChart(tropical, c.name + ": restarted");
        // After the restart the engine still knows both the birth data and the settings that gave
        // the chart.
        EXPECT_EQ(app::SharedEngine().NatalBirth, std::optional(NightBirth())) << c.name;
        EXPECT_EQ(app::SharedEngine().NatalSettings, std::optional(own)) << c.name;

        // The sidereal pick must recompute the chart with own, not with the general setting
        // changed to c.changedTo.
        Pick("popZod", 1);
        const engine::ChartEngine sidereal = ChartWith(NightBirth(), own, 1);
        ExpectNatalChart(sidereal, c.name + ": sidereal picked");
        ExpectNatalListShows(sidereal, c.name.c_str());
        w->Get<QPushButton>("btnOK")->click();
        test::Settle();
        CloseWindow();
        // Read from disk after the window closed, so this checks what "OK" wrote, not what is held
        // in memory.
        const QJsonObject file = SettingsFile();
        EXPECT_EQ(file.value("Zodiac").toInt(), 1) << c.name;
        // The stored Sun and the second cusp are the sidereal ones, so the next start needs no
        // recomputation to find them.
        EXPECT_EQ(file.value("SunPos").toDouble(), sidereal.NatalPositions[engine::kSun]) << c.name;
        EXPECT_EQ(file.value("House2").toDouble(), sidereal.NatalCusps[2]) << c.name;

        Restart();
        ExpectNatalChart(sidereal, c.name + ": restarted in sidereal");
        // The second restart in sidereal must not post the message about the chart keeping its
        // zodiac.
        EXPECT_FALSE(messages_.Texts().contains(QString::fromLatin1(prefs::kNatalChartKeepsZodiacMessage))) << c.name;
    }

    // Serves the canned replies and records every request, which lets tests count requests and
    // read their query values.
    test::LoopbackHttpServer server;
    // The window under test; the helpers replace it on each reopening.
    prefs::wPrefs* w = nullptr;
};

TEST_F(PrefsLookups, NatalChartKeepsItsCalculationSettingsThroughAChangeAndARestart) {
    const ChangeCase cases[] = {
        {"Koch picked after Get your data", 0, engine::kPlacidus, engine::kKoch, ChangeWhen::AfterGetData},
        {"Equal picked in a later opening", 0, engine::kPlacidus, engine::kEqual, ChangeWhen::LaterOpening},
        {"Koch picked before Get your data", 0, engine::kPlacidus, engine::kKoch, ChangeWhen::BeforeGetData},
        {"heliocentric picked after Get your data", 1, 0, 1, ChangeWhen::AfterGetData},
        {"heliocentric picked in a later opening", 1, 0, 1, ChangeWhen::LaterOpening},
        {"day rule picked in a later opening", 2, 0, 1, ChangeWhen::LaterOpening},
    };
    // The cases share one fixture, and StartAfresh resets the window and settings before each one.
    for (const ChangeCase& c : cases) ChangeRestartAndPickSidereal(c);
    // Joining the messages into the failure text shows which unexpected message came up.
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(PrefsLookups, EveryCalculationChoiceOfANatalChartOutlivesAChangeARestartAndAZodiacPick) {
    std::vector<ChangeCase> cases;
    // Each house system from kKoch to kNoHouses is computed with, then changed to the next value
    // modulo 7 in a later opening.
    for (int house = engine::kKoch; house <= engine::kNoHouses; ++house) {
        cases.push_back({"house system " + std::to_string(house), 0, house, (house + 1) % 7, ChangeWhen::LaterOpening});
    }
    for (int choice = 0; choice <= 1; ++choice) {
        cases.push_back({"ephemeris " + std::to_string(choice), 1, choice, 1 - choice, ChangeWhen::LaterOpening});
        // With two choices, 1 - choice always gives the other one, so both directions of each
        // change are covered.
        cases.push_back({"Part of Fortune rule " + std::to_string(choice), 2, choice, 1 - choice, ChangeWhen::LaterOpening});
    }
    for (const ChangeCase& c : cases) ChangeRestartAndPickSidereal(c);
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(PrefsLookups, AChartInAFileOfAnEarlierVersionIsMatchedWithTheSettingsThatGiveIt) {
    StartAfresh();
    Pick("popHouse", engine::kKoch);
    EnterNightBirth();
    GetDataByHand();
    CloseWithAndReopen("btnOK");
    // The file as an earlier version wrote it after the house system went back to Placidus:
    // without the chart's own settings.
    CloseWindow();
    // Read after CloseWindow, so the file holds what the "OK" just before wrote.
    QJsonObject earlier = SettingsFile();
    // Removing every store key of the chart's own settings, with House set back to Placidus,
    // leaves a file whose chart is Koch while its general setting says Placidus.
    for (const std::string_view key : app::kNatalChartSettingStoreKeys) earlier.remove(QString::fromLatin1(key.data()));
    earlier.insert("House", engine::kPlacidus);
    QFile file(Preferences().FilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QJsonDocument(earlier).toJson());
    file.close();

    Restart();
    const engine::NatalChartSettings koch = {engine::kKoch, 0, 0};
    // The chart from the file is matched with the Koch settings that give it, not with the
    // Placidus of the file's House key.
    ExpectNatalChart(ChartWith(NightBirth(), koch, 0), "restarted");
    EXPECT_EQ(app::SharedEngine().NatalBirth, std::optional(NightBirth()));
    EXPECT_EQ(app::SharedEngine().NatalSettings, std::optional(koch));
    // The missing key is added with -1 as its default, while the engine still holds Koch as the
    // chart's settings.
    EXPECT_EQ(SettingsFile().value("NatalHouse").toInt(), -1);  // added with its default
    Pick("popZod", 1);
    ExpectNatalChart(ChartWith(NightBirth(), koch, 1), "sidereal picked");
    CloseWithAndReopen("btnOK");
    EXPECT_EQ(SettingsFile().value("NatalHouse").toInt(), engine::kKoch);
    EXPECT_EQ(SettingsFile().value("House").toInt(), engine::kPlacidus);
    // The one expected message comes from the keys missing in the earlier file.
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(app::PreferencesModule::kSettingsResetMessage)});
}

TEST_F(PrefsLookups, AZodiacPickRecomputesTheNatalChartWithItsOwnSettingsWithoutARestart) {
    for (const bool confirmed : {true, false}) {
        const std::string name = confirmed ? "Equal confirmed" : "Equal shown";
        StartAfresh();
        EnterNightBirth();
        GetDataByHand();  // Placidus
        CloseWithAndReopen("btnOK");
        // Equal is picked after the Placidus chart was stored; the next step checks the chart
        // keeps Placidus.
        Pick("popHouse", engine::kEqual);
        if (confirmed) CloseWithAndReopen("btnOK");

        Pick("popZod", 1);
        const engine::ChartEngine sidereal = ChartWith(NightBirth(), kDefaultCalculation, 1);
        ExpectNatalChart(sidereal, name + ": sidereal picked");
        // The sidereal second cusp of the Placidus chart, about 232.32.
        EXPECT_NEAR(app::SharedEngine().NatalCusps[2], 232.32, 0.01) << name;
        // More than 0.1 away from the Equal chart's cusp, so the check above tells Placidus from
        // Equal.
        EXPECT_GT(std::fabs(app::SharedEngine().NatalCusps[2] -
                            ChartWith(NightBirth(), {engine::kEqual, 0, 0}, 1).NatalCusps[2]), 0.1) << name;

        // Cancel takes the chart of the opening back into the zodiac of the settings, with its
        // own settings too; so does a pick of the tropical zodiac in a later opening.
        CloseWithAndReopen("btnCancel");
        // Cancel keeps the sidereal chart that the pick computed.
        ExpectNatalChart(sidereal, name + ": after Cancel");
        Pick("popZod", 0);
        ExpectNatalChart(ChartWith(NightBirth(), kDefaultCalculation, 0), name + ": tropical picked");
    }
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

// A natal chart whose birth data are unknown after "OK" has no calculation settings of its own:
// "OK" writes -1 for them over the real values the file held, and the program keeps the chart
// without them, now and after a restart. Birth data that still give the chart keep them.
TEST_F(PrefsLookups, OKWritesUnknownCalculationSettingsForANatalChartWhoseBirthDataAreUnknown) {
    enum class Change {
        BirthDayInTheWindow,
        BirthDayInTheFile,
        BirthDayAndBack,
        BirthDayConfirmedAndBack,
        ZoneLessAnHourWithDaylightSaving,
        SouthOnTheEquator,
    };
    const struct {
        const char* name;
        Change change;
        bool known;  // the birth data after "OK" give the chart
    } cases[] = {
        {"birth day changed without Get your data", Change::BirthDayInTheWindow, false},
        {"birth day of the file does not give the chart", Change::BirthDayInTheFile, false},
        {"birth day changed and changed back", Change::BirthDayAndBack, true},
        {"birth day changed, confirmed and changed back", Change::BirthDayConfirmedAndBack, true},
        {"zone an hour less with daylight saving", Change::ZoneLessAnHourWithDaylightSaving, true},
        // Other birth data, the same place: they compute the chart again.
        {"south instead of north on the equator", Change::SouthOnTheEquator, true},
    };
    // The night birth moved to the equator.
    const engine::NatalBirthData birth = {14, 3, 1975, 23, 0, 0, 7, 0, 0, 0.0, +1, +1};
    // Koch, geocentric and the day rule: every setting away from its default, so a setting that
    // falls back to the default shows.
    const engine::NatalChartSettings own = {engine::kKoch, 0, 1};
    // toInt(-99) makes a missing key fail with -99 instead of matching a real value.
    const auto fileHolds = [](const engine::NatalChartSettings& want, const std::string& name) {
        const QJsonObject file = SettingsFile();
        for (std::size_t k = 0; k < want.size(); ++k) {
            const QString key = QString::fromLatin1(app::kNatalChartSettingStoreKeys[k].data());
            EXPECT_EQ(file.value(key).toInt(-99), want[k]) << name << ": " << key.toStdString();
        }
    };
    for (const auto& c : cases) {
        const std::string name = c.name;
        StartAfresh();
        for (std::size_t k = 0; k < own.size(); ++k) Pick(kCalculationControls[k], static_cast<int>(own[k]));
        EnterNightBirth();
        // Latitude 0°00' puts the birth on the equator, the place the birth above holds.
        Pop("popNLatD")->setCurrentIndex(0);
        Pop("popNLatM")->setCurrentIndex(0);
        GetDataByHand();
        CloseWithAndReopen("btnOK");
        const engine::ChartEngine chart = ChartWith(birth, own, 0);
        ExpectNatalChart(chart, name + ": computed");
        fileHolds(own, name + ": computed");

        switch (c.change) {
        // Index 14 is day 15, a birth day that no longer gives the stored chart.
        case Change::BirthDayInTheWindow: Pick("popNDay", 14); break;
        case Change::BirthDayInTheFile: {
            CloseWindow();
            QJsonObject changed = SettingsFile();
            changed.insert("NDay", 15);
            QFile file(Preferences().FilePath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QJsonDocument(changed).toJson());
            file.close();
            Restart();
            break;
        }
        case Change::BirthDayAndBack:
            Pick("popNDay", 14);
            Pick("popNDay", 13);
            break;
        case Change::BirthDayConfirmedAndBack:
            Pick("popNDay", 14);
            CloseWithAndReopen("btnOK");
            ASSERT_FALSE(app::SharedEngine().NatalBirth.has_value()) << name;
            Pick("popNDay", 13);
            break;
        case Change::ZoneLessAnHourWithDaylightSaving:
            // Row 44 is zone -1; with daylight saving ticked below, the total is zone 0, the same
            // as row 48 without it.
            Pick("popNTZone", 44);
            w->Get<QCheckBox>("cbNDST")->setChecked(true);
            break;
        // On the equator south and north give the same place, so the chart is computed again and
        // stays known.
        case Change::SouthOnTheEquator: Pick("popNS1", 1); break;
        }
        CloseWithAndReopen("btnOK");
        // -1 in each store key marks the chart as having no settings of its own.
        const engine::NatalChartSettings unknown = {-1, -1, -1};
        const std::optional<engine::NatalChartSettings> kept = c.known ? std::optional(own) : std::nullopt;
        fileHolds(c.known ? own : unknown, name + ": confirmed");
        EXPECT_EQ(app::SharedEngine().NatalSettings, kept) << name;
        EXPECT_EQ(app::SharedEngine().NatalBirth.has_value(), c.known) << name;
        // In every case the file keeps the chart's Sun; only its birth data and own settings can
        // be lost.
        EXPECT_EQ(SettingsFile().value("SunPos").toDouble(), chart.NatalPositions[engine::kSun]) << name;
        // The retrograde marks stay only while the birth data are known.
        EXPECT_EQ(AnyRetrogradeMark(app::SharedEngine().NatalPositionTexts), c.known) << name;
        const engine::ChartEngine confirmed = app::SharedEngine();

        // The next start finds the chart as "OK" left it, and "OK" then writes the same.
        Restart();
        EXPECT_EQ(app::SharedEngine().NatalPositions, chart.NatalPositions) << name;
        EXPECT_EQ(app::SharedEngine().NatalSettings, kept) << name;
        EXPECT_EQ(AnyRetrogradeMark(app::SharedEngine().NatalPositionTexts), c.known) << name;
        EXPECT_EQ(app::SharedEngine().NatalBirth, confirmed.NatalBirth) << name;
        EXPECT_EQ(app::SharedEngine().NatalSpeeds, confirmed.NatalSpeeds) << name;
        EXPECT_EQ(app::SharedEngine().NatalPositionTexts, confirmed.NatalPositionTexts) << name;
        CloseWithAndReopen("btnOK");
        fileHolds(c.known ? own : unknown, name + ": confirmed after a restart");
    }
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(PrefsLookups, GetYourDataComputesWithTheCalculationSettingsTheWindowShows) {
    const struct {
        const char* name;
        std::size_t setting;
        int shown;
        bool byHand;  // the zone chosen by hand, else the time-zone service's reply
    } cases[] = {
        {"Koch, zone by hand", 0, engine::kKoch, true},
        {"Koch, zone from the service", 0, engine::kKoch, false},
        {"Whole, zone by hand", 0, engine::kWhole, true},
        {"heliocentric", 1, 1, true},
        {"day rule at night", 2, 1, true},
        {"day rule, zone from the service", 2, 1, false},
    };
    // The zone reply gives zone 0 without daylight saving, the same as choosing row 48 by hand, so
    // both ways give the same chart.
    server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml("0", "0")));
    for (const auto& c : cases) {
        StartAfresh();
        EnterNightBirth();
        Pick(kCalculationControls[c.setting], c.shown);
        if (c.byHand) {
            GetDataByHand();
        } else {
            w->Get<QCheckBox>("cbOverride")->setChecked(false);
            Press("btnGetData", "HTTPSSocket1");
        }
        engine::NatalChartSettings own = kDefaultCalculation;
        own[c.setting] = c.shown;
        const engine::ChartEngine want = ChartWith(NightBirth(), own, 0);
        ExpectNatalChart(want, c.name);
        ExpectNatalListShows(want, c.name);
        EXPECT_EQ(app::SharedEngine().NatalSettings, std::optional(own)) << c.name;
        // The chart differs from the default settings' chart, so the setting shown really changed
        // the result.
        EXPECT_FALSE(engine::SameNatalChart(app::SharedEngine(), ChartWith(NightBirth(), kDefaultCalculation, 0)))
            << c.name;
        // Nothing is written before "OK".
        EXPECT_EQ(Preferences().Get(engine::kNatalChartSettingKeys[c.setting]).toInt(), kDefaultCalculation[c.setting])
            << c.name;
        // "OK" keeps the chart with the settings it was computed with.
        CloseWithAndReopen("btnOK");
        // Both the preferences in memory and the file on disk hold the shown value under the
        // chart's own store key.
        EXPECT_EQ(Preferences().Get(app::kNatalChartSettingStoreKeys[c.setting]).toInt(), c.shown) << c.name;
        EXPECT_EQ(SettingsFile().value(QString::fromLatin1(app::kNatalChartSettingStoreKeys[c.setting].data())).toInt(),
                  c.shown)
            << c.name;
    }
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(PrefsLookups, ZodiacPickTurnsTheNatalChartIntoTheNewZodiac) {
    for (const char* button : {"btnOK", "btnCancel"}) {
        const std::string name = button;
        // Reopening after setting Zodiac 0 makes each pass start from a tropical window whatever
        // the last pass left.
        Preferences().Set("Zodiac", 0);
        CloseWindow();
        w = Window();
        w->show();
        // "Get your data" with the zone chosen by hand, then "OK": a stored tropical chart.
        EnterLondonBirth();
        w->Get<QCheckBox>("cbOverride")->setChecked(true);
        Pop("popNTZone")->setCurrentIndex(48);  // 0
        w->Get<QCheckBox>("cbNDST")->setChecked(false);
        Press("btnGetData", "HTTPSSocket1");
        // The tropical Sun of the London noon birth, about 353.28.
        EXPECT_NEAR(app::SharedEngine().NatalPositions[engine::kSun], 353.28, 0.01) << name;
        CloseWithAndReopen("btnOK");

        // The user picks "Sidereal".
        Pop("popZod")->setCurrentIndex(1);
        emit Pop("popZod")->activated(1);
        // What "Get your data" gives for the same birth data in the sidereal zodiac.
        const engine::ChartEngine sidereal = engine::NatalChartOf(app::SharedEngine(), Preferences(), LondonBirth());
        // The same birth gives about 328.88 in the sidereal zodiac, proving the pick recomputed
        // the chart.
        EXPECT_NEAR(sidereal.NatalPositions[engine::kSun], 328.88, 0.01) << name;
        ExpectNatalChart(sidereal, name + ": after the pick");
        ExpectNatalListShows(sidereal, button);

        w->Get<QPushButton>(button)->click();
        test::Settle();
        CloseWindow();
        // Both buttons leave the zodiac at 1, so even Cancel keeps the picked zodiac with its
        // chart.
        EXPECT_EQ(Preferences().Get("Zodiac").toInt(), 1) << name;
        ExpectNatalChart(sidereal, name + ": after the window closed");
        // A restart from these settings shows the same chart.
        engine::ChartEngine restarted = app::SharedEngine();
        // Prepares a copy of the engine and loads the natal chart as a restart would, without
        // closing the preferences.
        app::PrepareEngine(restarted, Preferences());
        app::LoadNatalChart(restarted, Preferences());
        EXPECT_EQ(restarted.NatalPositions, sidereal.NatalPositions) << name << ": restarted";
        EXPECT_EQ(restarted.NatalPositionTexts, sidereal.NatalPositionTexts) << name << ": restarted";
    }
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PrefsLookups, ZoneWithoutARowOfItsOwnIsStoredSoThatOverrideGivesTheSameChart) {
    const struct {
        const char* name;
        QByteArray raw, dst;
        const char* shown;  // popNTZone after the reply, and after OK and a new opening
        bool dstTick;
    } cases[] = {
        {"Tonga", "46800", "0", "13", false},
        {"Kiribati", "50400", "0", "14", false},
        {"Chatham in summer", "45900", "3600", "12.75", true},
        {"off the quarter hours", "3700", "0", "1:02", false},
        {"half an hour of daylight saving", "37800", "1800", "10", true},
    };
    // Each case opens a fresh window and sends a zone that no row of popNTZone holds; the window
    // must show it as text and store it. Where daylight saving applies, the text is raw + saving -
    // 1 hour with the tick adding the hour back: 37800 + 1800 s is 11 h, shown as "10" with the
    // tick.
    for (const auto& c : cases) {
        CloseWindow();
        w = Window();
        w->show();
        EnterBirthTime();
        // The reply is set before the press, so this case's zone is the one served.
        server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml(c.raw, c.dst)));
        Press("btnGetData", "HTTPSSocket1");
        const engine::ChartEngine computed = app::SharedEngine();
        EXPECT_EQ(Pop("popNTZone")->currentText(), QString::fromLatin1(c.shown)) << c.name;
        EXPECT_EQ(w->Get<QCheckBox>("cbNDST")->isChecked(), c.dstTick) << c.name;
        // The text-fit check must not report the zone pop-up cut off for any of these longer
        // texts.
        for (const std::string& cut : test::TextsThatDoNotFit(w)) {
            EXPECT_NE(cut.rfind("popNTZone", 0), 0U) << c.name << ": " << cut;
        }

        CloseWithAndReopen("btnOK");
        EXPECT_EQ(Pop("popNTZone")->currentText(), QString::fromLatin1(c.shown)) << c.name << ": reopened";
        EXPECT_EQ(w->Get<QCheckBox>("cbNDST")->isChecked(), c.dstTick) << c.name << ": reopened";
        // Counts the requests so far, to show the override below sends none.
        const qsizetype requests = server.Requests().size();
        w->Get<QCheckBox>("cbOverride")->setChecked(true);
        Press("btnGetData", "HTTPSSocket1");
        // No new request: the override uses the stored zone text alone and still gives the chart
        // computed from the service's reply.
        EXPECT_EQ(server.Requests().size(), requests) << c.name;
        EXPECT_TRUE(engine::SameNatalChart(app::SharedEngine(), computed)) << c.name << ": override";
        EXPECT_GT(app::SharedEngine().NatalPositions[engine::kSun], -1) << c.name;
    }
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PrefsLookups, BirthPlaceThenZoneGiveTheNatalChart) {
    // The place is at -33.924 latitude and 25.57 longitude.
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("-33.924", "25.57")));
    const int ownLat = Pop("popLatD")->currentIndex();
    const int ownLong = Pop("popLongD")->currentIndex();
    w->Get<QLineEdit>("txtNPlace")->setText("  Port Elizabeth, South Africa ");
    // The first press shows both indicators at once; the second press then replaces this look-up.
    w->Get<QPushButton>("btnNGet")->click();
    EXPECT_TRUE(Shown("DataProgress1"));
    EXPECT_TRUE(Shown("lblProg2"));
    Press("btnNGet", "DataSocket1");  // a second press overtakes the first
    ASSERT_GE(server.RequestCount(kGeocodePath), 1);
    // The address is sent without its leading and trailing spaces.
    EXPECT_EQ(server.Requests().last().queryValue("address"), "Port Elizabeth, South Africa");
    // 0.924 × 60 = 55.44 gives 55 minutes, and 0.57 × 60 = 34.2 gives the 34 below; the minus sign
    // becomes S.
    EXPECT_EQ(Pop("popNLatD")->currentIndex(), 33);
    EXPECT_EQ(Pop("popNLatM")->currentIndex(), 55);
    EXPECT_EQ(Pop("popNS1")->currentText(), "S");
    EXPECT_EQ(Pop("popNLongD")->currentIndex(), 25);
    EXPECT_EQ(Pop("popNLongM")->currentIndex(), 34);
    EXPECT_EQ(Pop("popEW1")->currentText(), "E");
    // Lat and Lon keep the reply's numbers verbatim, as strings.
    EXPECT_EQ(w->Lat, "-33.924");
    EXPECT_EQ(w->Lon, "25.57");
    EXPECT_FALSE(Shown("DataProgress1"));
    EXPECT_FALSE(Shown("lblProg2"));
    // The own place is another look-up.
    EXPECT_EQ(Pop("popLatD")->currentIndex(), ownLat);
    EXPECT_EQ(Pop("popLongD")->currentIndex(), ownLong);

    EnterBirthTime();
    struct Case {
        const char* name;
        QByteArray raw, dst;
        int row;
        bool dstTick;
        double zone;
    };
    // Each zone reply is in seconds: 7200 is zone 2 (row 56), 19800 is 5.5 (row 70), 20700 is 5.75
    // (row 71). Daylight saving of 3600 keeps row 56, ticks cbNDST and computes with zone 3.
    const Case cases[] = {
        {"whole hours", "7200", "0", 56, false, 2},
        {"half-hour zone", "19800", "0", 70, false, 5.5},
        {"quarter-hour zone", "20700", "0", 71, false, 5.75},
        {"daylight saving", "7200", "3600", 56, true, 3},
    };
    for (const Case& c : cases) {
        server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml(c.raw, c.dst)));
        const engine::ChartEngine before = app::SharedEngine();
        const int repaints = clock_->repaints;
        // Clearing the recorded requests lets the test check that this press sent exactly one.
        server.ClearRequests();
        Press("btnGetData", "HTTPSSocket1");
        ASSERT_EQ(server.Requests().size(), 1) << c.name;
        const test::RecordedRequest& r = server.Requests().first();
        // The location comes from the pop-ups, 33°55' S and 25°34' E, i.e. -(33 + 55/60) and 25 +
        // 34/60 to six places, not from the reply's -33.924.
        EXPECT_EQ(r.queryValue("location"), "-33.916667,25.566667") << c.name;
        EXPECT_EQ(r.queryValue("timestamp"), "164064600") << c.name;  // 1975-03-14 21:30 UTC
        // Standard offset only: a reply with daylight saving keeps the row of the raw zone and
        // ticks the box.
        EXPECT_EQ(Pop("popNTZone")->currentIndex(), c.row) << c.name;
        EXPECT_EQ(w->Get<QCheckBox>("cbNDST")->isChecked(), c.dstTick) << c.name;
        const engine::ChartEngine want = Expected(before, c.zone);
        EXPECT_EQ(app::SharedEngine().NatalPositions, want.NatalPositions) << c.name;
        EXPECT_EQ(app::SharedEngine().NatalCusps, want.NatalCusps) << c.name;
        EXPECT_EQ(app::SharedEngine().NatalPositionTexts, want.NatalPositionTexts) << c.name;
        EXPECT_GT(app::SharedEngine().NatalPositions[engine::kSun], -1) << c.name;
        EXPECT_FALSE(Shown("DataProgress1")) << c.name;
        // A new natal chart must repaint the clock.
        EXPECT_GT(clock_->repaints, repaints) << c.name;
        ExpectNatalListShows(want, c.name);
    }
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join('|').toStdString();
}

TEST_F(PrefsLookups, OwnPlaceGetSetsTheGeneralTabOnly) {
    // 0.999 × 60 = 59.94 is expected as 59 minutes, and 0.128 × 60 = 7.68 as 8, west of Greenwich.
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("51.999", "-0.128")));
    w->Get<QLineEdit>("txtPlace")->setText("London, UK");
    const int birthLat = Pop("popNLatD")->currentIndex();
    Press("BevelButton1", "DataSocket");
    EXPECT_EQ(server.Requests().last().queryValue("address"), "London, UK");
    // Splits the query after '?' at each '&' and keeps the names before '=', so their order can be
    // checked.
    const QList<QByteArray> order = [&] {
        QList<QByteArray> names;
        const QByteArray target = server.Requests().last().target;
        for (const QByteArray& pair : target.mid(target.indexOf('?') + 1).split('&'))
            names.append(pair.left(pair.indexOf('=')));
        return names;
    }();
    // The parameters must come in this order: address, sensor, key.
    EXPECT_EQ(order, (QList<QByteArray>{"address", "sensor", "key"}));
    EXPECT_EQ(Pop("popLatD")->currentIndex(), 51);
    EXPECT_EQ(Pop("popLatM")->currentIndex(), 59);
    EXPECT_EQ(Pop("popNS")->currentText(), "N");
    EXPECT_EQ(Pop("popLongD")->currentIndex(), 0);
    EXPECT_EQ(Pop("popLongM")->currentIndex(), 8);
    EXPECT_EQ(Pop("popEW")->currentText(), "W");
    EXPECT_FALSE(Shown("DataProgress"));
    EXPECT_FALSE(Shown("lblProg"));
    EXPECT_EQ(Pop("popNLatD")->currentIndex(), birthLat);
    // The own place does not touch the birth place's Lat.
    EXPECT_TRUE(w->Lat.isEmpty());
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PrefsLookups, ProgressShowsTheIndicatorsOnlyForAReplyOfUnknownLength) {
    struct Case {
        const char* socket;
        const char* label;
        const char* wheel;
    };
    for (const Case& c : {Case{"DataSocket", "lblProg", "DataProgress"}, Case{"DataSocket1", "lblProg2", "DataProgress1"},
                          Case{"HTTPSSocket1", "lblProg2", "DataProgress1"}}) {
        auto* socket = w->Get<prefs::LookupSocket>(c.socket);
        // A total of 0 means the reply's length is unknown, which shows the label and the wheel.
        emit socket->ReceiveProgress(10, 0, "abcdefghij");
        EXPECT_TRUE(Shown(c.label)) << c.socket;
        EXPECT_TRUE(Shown(c.wheel)) << c.socket;
        // A known total of 100 hides both again.
        emit socket->ReceiveProgress(10, 100, "abcdefghij");
        EXPECT_FALSE(Shown(c.label)) << c.socket;
        EXPECT_FALSE(Shown(c.wheel)) << c.socket;
    }
}

TEST_F(PrefsLookups, OverrideComputesWithoutARequest) {
    EnterBirthTime();
    w->Get<QCheckBox>("cbOverride")->setChecked(true);
    Pop("popNTZone")->setCurrentIndex(28);  // -5
    w->Get<QCheckBox>("cbNDST")->setChecked(true);
    const engine::ChartEngine before = app::SharedEngine();
    Press("btnGetData", "HTTPSSocket1");
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(Pop("popNTZone")->currentIndex(), 28);
    EXPECT_TRUE(w->Get<QCheckBox>("cbNDST")->isChecked());
    const engine::ChartEngine want = Expected(before, -4);
    EXPECT_EQ(app::SharedEngine().NatalPositions, want.NatalPositions);
    ExpectNatalListShows(want, "override");
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

TEST_F(PrefsLookups, FailuresShowTheirMessageWithTheIndicatorsHidden) {
    struct Case {
        const char* name;
        const char* button;
        const char* socket;
        const char* path;
        CannedReply reply;
        QString message;
    };
    // The same message covers a place the service cannot find and a reply that cannot be read.
    const QString notRecognised = QString::fromLatin1(prefs::kPlaceNotRecognisedMessage);
    const Case cases[] = {
        {"own place unknown", "BevelButton1", "DataSocket", kGeocodePath,
         CannedReply::Body("<GeocodeResponse><status>ZERO_RESULTS</status></GeocodeResponse>"), notRecognised},
        {"birth place malformed", "btnNGet", "DataSocket1", kGeocodePath, CannedReply::Body("<Geo"), notRecognised},
        {"own place error status", "BevelButton1", "DataSocket", kGeocodePath, CannedReply::Status(500),
         "Error code 500 has occurred. The server answered with HTTP status 500."},
        {"birth place closed", "btnNGet", "DataSocket1", kGeocodePath, CannedReply::CloseWithoutReply(),
         "Error code 3 has occurred. The server closed the connection before its reply was complete."},
        {"zone missing", "btnGetData", "HTTPSSocket1", kZonePath,
         CannedReply::Body("<TimeZoneResponse><status>ZERO_RESULTS</status></TimeZoneResponse>"),
         QString::fromLatin1(prefs::kZoneProblemMessage)},
        {"zone error status", "btnGetData", "HTTPSSocket1", kZonePath, CannedReply::Status(403),
         "Error code 403 has occurred. The server answered with HTTP status 403."},
    };
    // All four indicators must be hidden after each failure, whichever socket failed.
    const std::array<const char*, 4> indicators = {"lblProg", "DataProgress", "lblProg2", "DataProgress1"};
    w->Get<QLineEdit>("txtPlace")->setText("Atlantis");
    w->Get<QLineEdit>("txtNPlace")->setText("Lemuria");
    EnterBirthTime();
    for (const Case& c : cases) {
        server.Reply(c.path, c.reply);
        messages_.Clear();
        const QString lat = w->Lat;
        const int latRow = Pop("popNLatD")->currentIndex();
        const int ownLatRow = Pop("popLatD")->currentIndex();
        const double sun = app::SharedEngine().NatalPositions[engine::kSun];
        Press(c.button, c.socket);
        // Joining the messages compares the whole list, so an extra message fails the case.
        EXPECT_EQ(messages_.Texts().join('|').toStdString(), c.message.toStdString()) << c.name;
        for (const char* name : indicators) EXPECT_FALSE(Shown(name)) << c.name << " " << name;
        EXPECT_EQ(w->Lat, lat) << c.name;
        EXPECT_EQ(Pop("popNLatD")->currentIndex(), latRow) << c.name;
        EXPECT_EQ(Pop("popLatD")->currentIndex(), ownLatRow) << c.name;
        EXPECT_EQ(app::SharedEngine().NatalPositions[engine::kSun], sun) << c.name;
        // No message may show the service key.
        for (const QString& m : messages_.Texts()) EXPECT_FALSE(m.contains(test::kTestKey)) << c.name;
    }
}

TEST_F(PrefsLookups, WithoutAKeyOrWithAnImpossibleDateNothingIsSent) {
    // An empty key stops both look-ups before any request, each with its own message.
    Preferences().Set("ServiceKey", std::string());
    w->Get<QLineEdit>("txtPlace")->setText("Cape Town");
    Press("BevelButton1", "DataSocket");
    Press("btnGetData", "HTTPSSocket1");
    // The two messages come in the order of the presses: place first, then zone.
    EXPECT_EQ(messages_.Texts(), (QStringList{QString::fromLatin1(prefs::kPlaceNoKeyMessage),
                                              QString::fromLatin1(prefs::kZoneNoKeyMessage)}));
    EXPECT_FALSE(Shown("DataProgress"));
    EXPECT_FALSE(Shown("DataProgress1"));

    messages_.Clear();
    Preferences().Set("ServiceKey", std::string(test::kTestKey));
    EnterBirthTime();
    // Index 1 is February and index 30 is day 31, a date the month does not have.
    Pop("popNMonth")->setCurrentIndex(1);  // Feb
    Pop("popNDay")->setCurrentIndex(30);   // 31
    Press("btnGetData", "HTTPSSocket1");
    EXPECT_EQ(messages_.Texts(), QStringList{"Feb 1975 has no day 31. Choose another birth date."});
    EXPECT_TRUE(server.Requests().isEmpty());
    // The Sun stays at -1: no chart was computed from the impossible date.
    EXPECT_EQ(app::SharedEngine().NatalPositions[engine::kSun], -1);
}

TEST_F(PrefsLookups, ARefusedServiceAddressNamesItsSettingAndSendsNothing) {
    // The route "/" answers any path, so any request that reached the server would be recorded.
    server.Reply("/", CannedReply::Body(GeocodeReply("10", "10")));
    w->Get<QLineEdit>("txtPlace")->setText("Cape Town");
    EnterBirthTime();
    // Every address below must be refused for both settings, each naming its own setting in the
    // message.
    const std::string refused[] = {"file:///etc/hosts", "ftp://127.0.0.1/", "http://192.0.2.1", " \n ",
                                   (server.Base() + "#").toStdString(), (server.Base() + "\n/x").toStdString(),
                                   (server.Base() + "/?a=b").toStdString()};
    for (const std::string& address : refused) {
        Preferences().Set("GeocodeURL", address);
        Preferences().Set("TimeZoneURL", address);
        messages_.Clear();
        Press("BevelButton1", "DataSocket");
        Press("btnGetData", "HTTPSSocket1");
        EXPECT_EQ(messages_.Texts(), (QStringList{prefs::ServiceAddressRefusedMessage(prefs::kGeocodeSetting),
                                                  prefs::ServiceAddressRefusedMessage(prefs::kTimeZoneSetting)}))
            << address;
        EXPECT_FALSE(Shown("DataProgress"));
        EXPECT_FALSE(Shown("DataProgress1"));
    }
    // None of the addresses led to a request.
    EXPECT_TRUE(server.Requests().isEmpty());
    EXPECT_EQ(w->Lat, QString());
}

TEST_F(PrefsLookups, APressThatSendsNothingEndsThePendingLookUp) {
    // Held replies keep both look-ups pending until ReleaseHeld.
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("10", "10")).Held());
    server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml("7200", "0")).Held());
    w->Get<QLineEdit>("txtPlace")->setText("Cape Town");
    EnterBirthTime();
    // Both buttons are clicked without waiting, so both look-ups are pending at once.
    w->Get<QPushButton>("BevelButton1")->click();
    w->Get<QPushButton>("btnGetData")->click();
    EXPECT_TRUE(Shown("DataProgress"));
    EXPECT_TRUE(Shown("DataProgress1"));
    const int ownLat = Pop("popLatD")->currentIndex();
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests().size() == 2; }));

    // A blank place sends no request and posts the "not recognised" message, which ends the
    // pending place look-up.
    w->Get<QLineEdit>("txtPlace")->setText("  ");               // nothing to look up
    w->Get<QCheckBox>("cbOverride")->setChecked(true);          // the zone needs no request
    w->Get<QPushButton>("BevelButton1")->click();
    w->Get<QPushButton>("btnGetData")->click();
    EXPECT_FALSE(Shown("DataProgress"));
    EXPECT_FALSE(Shown("lblProg"));
    EXPECT_FALSE(Shown("DataProgress1"));
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(prefs::kPlaceNotRecognisedMessage)});
    const engine::ChartEngine overridden = app::SharedEngine();

    // The held replies still arrive, and must change nothing now their look-ups are over.
    server.ReleaseHeld();  // the replies to the cancelled look-ups come after all
    test::RunEventsFor(200);
    EXPECT_EQ(Pop("popLatD")->currentIndex(), ownLat);
    // Row 48 stays: the held 7200 reply, which gives row 56 when it is used, was not applied.
    EXPECT_EQ(Pop("popNTZone")->currentIndex(), 48);
    EXPECT_EQ(app::SharedEngine().NatalPositions, overridden.NatalPositions);
    EXPECT_EQ(messages_.Texts().size(), 1);
}

TEST_F(PrefsLookups, AReplyAfterTheWindowClosedChangesNothing) {
    // The held replies let the window close while both requests are still pending.
    server.Reply(kGeocodePath, CannedReply::Body(GeocodeReply("10", "10")).Held());
    server.Reply(kZonePath, CannedReply::Body(ZoneReplyXml("7200", "0")).Held());
    w->Get<QLineEdit>("txtNPlace")->setText("Cape Town");
    w->Get<QPushButton>("btnNGet")->click();
    EnterBirthTime();
    w->Get<QPushButton>("btnGetData")->click();
    ASSERT_TRUE(test::WaitUntil([&] { return server.Requests().size() == 2; }));
    // Closing the window before the replies arrive must leave no message and no chart.
    CloseWindow();
    server.ReleaseHeld();
    test::RunEventsFor(200);
    EXPECT_TRUE(messages_.Texts().isEmpty());
    // The Sun stays at -1, so the late zone reply computed no chart.
    EXPECT_EQ(app::SharedEngine().NatalPositions[engine::kSun], -1);
}

}  // namespace
}  // namespace kelvaronde::prefstest
