// The preferences window's settings: a fresh file opens on the defaults (Cape Town); every
// kind of binding goes round (control -> store -> file -> engine -> a new window); values the
// controls cannot take open on the key's default; Cancel leaves the file and the engine as
// they were; the conversions of the birth data; the natal list; the outer wheel without a natal
// chart, the keyboard colour picker and a failed save.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <string>
#include <vector>

#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "platform/glyphs.h"
#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "prefs/prefs_widgets.h"
#include "prefs_fixture.h"
#include "support/data_folder.h"

namespace kelvaronde::prefstest {
namespace {

using app::PreferencesModule::Preferences;
using engine::SettingValue;
using prefs::wPrefs;

// Parses the bytes at path as JSON and returns the top-level object. If the file does not hold a
// JSON object, QJsonDocument gives a null document, whose object() is empty, so every lookup on
// the result is undefined.
QJsonObject FileObject(const QString& path) {
    return QJsonDocument::fromJson(test::ReadFile(path)).object();
}

// Fixture for the settings tests. It reaches controls of the current preferences window by object
// name and, for control arrays, by index. The default index -1 is passed to Get unchanged.
class PrefsSettings : public PrefsFixture {
protected:
    QComboBox* Box(const char* name, int index = -1) { return Window()->Get<QComboBox>(name, index); }
    QAbstractButton* Check(const char* name, int index = -1) { return Window()->Get<QAbstractButton>(name, index); }
    prefs::ColorSwatch* Swatch(const char* name, int index = -1) {
        return Window()->Get<prefs::ColorSwatch>(name, index);
    }
    // After the click, CloseWindow runs so the next Window() call opens a fresh window. The
    // round-trip test depends on that fresh window to show what was confirmed.
    void PressOk() {
        Window()->Get<QPushButton>("btnOK")->click();
        test::Settle();
        CloseWindow();
    }
    // Uses the same order as PressOk, so a test can compare OK and Cancel under the same settling
    // and closing.
    void PressCancel() {
        Window()->Get<QPushButton>("btnCancel")->click();
        test::Settle();
        CloseWindow();
    }
    // A natal chart in the engine, as a look-up would leave it.
    static void GiveNatalChart(double shift) {
        engine::ChartEngine& e = app::SharedEngine();
        for (int i = 1; i <= engine::kBodyCount; ++i) e.NatalPositions[i] = 20.0 * i + shift;
        for (int h = 1; h <= 12; ++h) e.NatalCusps[h] = 30.0 * (h - 1) + shift;
        engine::BuildNatalTexts(e);
    }
};

// Assumes the fixture starts from a settings file with nothing stored, so every control shows its
// key's default.
TEST_F(PrefsSettings, FreshSettingsOpenOnTheDefaults) {
    wPrefs* w = Window();
    EXPECT_EQ(w->Get<QLineEdit>("txtPlace")->text(), QStringLiteral("Cape Town"));
    EXPECT_EQ(Box("popLatD")->currentText(), QStringLiteral("33"));
    EXPECT_EQ(Box("popLatM")->currentText(), QStringLiteral("55"));
    EXPECT_EQ(Box("popNS")->currentText(), QStringLiteral("S"));
    EXPECT_EQ(Box("popLongD")->currentText(), QStringLiteral("18"));
    EXPECT_EQ(Box("popLongM")->currentText(), QStringLiteral("22"));
    EXPECT_EQ(Box("popEW")->currentText(), QStringLiteral("E"));
    EXPECT_EQ(Box("popHouse")->currentText(), QStringLiteral("Placidus"));
    EXPECT_EQ(Box("popZod")->currentText(), QStringLiteral("Tropical"));
    EXPECT_EQ(Box("popEph")->currentText(), QStringLiteral("Geocentric"));
    EXPECT_EQ(Box("cbPF")->currentText(), QStringLiteral("Day/Night"));
    // Planet rows 0 to 10 are on by default, while rows 11 and 14 are off.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_TRUE(Check("optPlanets", i)->isChecked()) << i;
    EXPECT_FALSE(Check("optPlanets", 11)->isChecked());
    EXPECT_FALSE(Check("optPlanets", 14)->isChecked());
    // Both tables are indexed by aspect row k: whether the aspect is shown, and its orb in whole
    // degrees.
    const std::vector<bool> shown = {true, false, false, true, true, true, false, false, true, false};
    const std::vector<int> orbs = {8, 2, 2, 6, 8, 8, 2, 2, 8, 2};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(Check("optAspects", k)->isChecked(), shown[static_cast<std::size_t>(k)]) << k;
        EXPECT_EQ(Box("popOrbD", k)->currentText().toInt(), orbs[static_cast<std::size_t>(k)]) << k;
        // Only whether each channel is non-zero is compared, so the exact shade does not matter.
        // Row 3 must be blue only, row 5 green only, and every other row red only.
        const QColor colour = Swatch("rcAspColor", k)->FillColor();
        const QColor want = k == 3 ? QColor(Qt::blue) : k == 5 ? QColor(0, 128, 0) : QColor(Qt::red);
        EXPECT_EQ(colour.red() > 0, want.red() > 0) << k;
        EXPECT_EQ(colour.green() > 0, want.green() > 0) << k;
        EXPECT_EQ(colour.blue() > 0, want.blue() > 0) << k;
    }
    EXPECT_EQ(w->Get<QLineEdit>("txtCust")->text(), QStringLiteral("72"));
    EXPECT_EQ(Box("popNYear")->currentText(), QStringLiteral("1970"));
    EXPECT_EQ(Box("popNTZone")->currentText(), QStringLiteral("0"));
    EXPECT_TRUE(Check("rDAP", 0)->isChecked());
    EXPECT_EQ(w->Get<QSlider>("sldPlanetsize")->value(), 100);
    EXPECT_EQ(Box("popPlanetNumber")->currentText(), QStringLiteral("Degrees + Minutes"));
    EXPECT_EQ(Box("popCuspNumber")->currentText(), QStringLiteral("Degrees only"));
    EXPECT_TRUE(Check("cbVOCIcon")->isChecked());
    EXPECT_TRUE(Check("cbVOCShowColor")->isChecked());
    // Notices: "Disable All" off, "Sign Ingresses" on, the Moon in each body set, the conjunction.
    EXPECT_FALSE(Check("optNoNotify")->isChecked());
    EXPECT_TRUE(Check("optINotify")->isChecked());
    for (const char* set : {"optTNNNotify", "optTTNNotify", "optTTTNotify"}) {
        EXPECT_TRUE(Check(set, 1)->isChecked()) << set;
        EXPECT_FALSE(Check(set, 0)->isChecked()) << set;
    }
    EXPECT_TRUE(Check("optANotify", 0)->isChecked());
    EXPECT_FALSE(Check("optANotify", 8)->isChecked());
    // Outer wheel: both switches off, every body but Chiron and Fortuna on.
    EXPECT_FALSE(Check("cbShowOuter")->isChecked());
    EXPECT_FALSE(Check("cbNatalInner")->isChecked());
    EXPECT_FALSE(Check("optOWPlanets", 11)->isChecked());
    EXPECT_FALSE(Check("optOWPlanets", 14)->isChecked());
    EXPECT_TRUE(Check("optOWPlanets", 13)->isChecked());
    // Opening on the defaults must raise no message box. The joined texts are printed if any
    // appear.
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join(QLatin1Char('|')).toStdString();
}

// Each change below uses a different kind of binding. After OK, each value is checked three times:
// in the saved JSON, in the shared engine, and in a newly opened window.
TEST_F(PrefsSettings, EveryKindOfBindingGoesRound) {
    GiveNatalChart(1.0);  // "natal on inner" needs one
    wPrefs* w = Window();
    w->Get<QLineEdit>("txtPlace")->setText(QStringLiteral("Lund"));        // text
    Box("popHouse")->setCurrentIndex(4);                                     // row
    // Day and year rows turn into stored values by their text, not their index. Day row 16 is day
    // 17, and year row 85 is 1985.
    Box("popNDay")->setCurrentIndex(16);                                     // day row: 17
    Box("popNYear")->setCurrentIndex(85);                                    // year row: 1985
    Box("popNTZone")->setCurrentIndex(70);                                   // zone row: 5.5
    Check("rDAP", 1)->setChecked(true);                                      // radio pair: PM
    Check("optPlanets", 11)->setChecked(true);                               // check box
    Check("optNPlanets", 3)->setChecked(false);
    // Checking "Disable All" stores the opposite: DoNotifications becomes false, in both the file
    // and the engine.
    Check("optNoNotify")->setChecked(true);                                  // inverted
    // Swatch 14's colour is stored under "PFColor" and lands in engine BodyColors[15], one slot
    // above the swatch index.
    Swatch("rcPlanetCustumColor", 14)->SetFillColor(QColor(0x12, 0x34, 0x56));  // colour
    w->Get<QSlider>("sldPlanetsize")->setValue(150);                         // slider
    Box("popNS1")->setCurrentIndex(1);                                       // birth hemisphere
    // Accepted here only because GiveNatalChart gave the engine a chart. Without one, the box
    // refuses to be checked.
    Check("cbNatalInner")->setChecked(true);
    PressOk();

    const QJsonObject file = FileObject(data_.SettingsFile());
    EXPECT_EQ(file.value("Place").toString(), QStringLiteral("Lund"));
    EXPECT_EQ(file.value("House").toInt(), 4);
    EXPECT_EQ(file.value("NDay").toInt(), 17);
    EXPECT_EQ(file.value("NYear").toInt(), 1985);
    EXPECT_DOUBLE_EQ(file.value("NTZone").toDouble(), 5.5);
    EXPECT_EQ(file.value("AMPM").toInt(), 1);
    EXPECT_EQ(file.value("Chiron").toBool(), true);
    EXPECT_EQ(file.value("NVenus").toBool(), false);
    EXPECT_EQ(file.value("DoNotifications").toBool(), false);
    EXPECT_EQ(file.value("PlanetSize").toInt(), 150);
    EXPECT_EQ(file.value("NNS").toInt(), 1);
    // The double-wheel switches are in the file the confirmation saved.
    EXPECT_EQ(file.value("NatalInner").toBool(), true);
    // Only the low 24 bits are compared, so whatever top byte the stored colour carries does not
    // affect the result.
    EXPECT_EQ(engine::SettingValue(file.value("PFColor").toString().toStdString()).toColor() & 0xFFFFFF, 0x123456u);

    // The engine and the clock follow.
    const engine::ChartEngine& e = app::SharedEngine();
    EXPECT_EQ(e.BodyColors[15] & 0xFFFFFF, 0x123456u);
    // Planet check box 11 drives WheelFlags[12], and natal box 3 drives AspectListFlags[4]. In
    // both cases the engine slot is one above the control index.
    EXPECT_TRUE(e.WheelFlags[12]);
    EXPECT_FALSE(e.AspectListFlags[4]);
    EXPECT_FALSE(e.DoNotifications);
    EXPECT_TRUE(e.NatalInner);
    // One confirmation causes exactly one clock repaint.
    EXPECT_EQ(clock_->repaints, 1);

    // A new window shows what was confirmed.
    EXPECT_EQ(Window()->Get<QLineEdit>("txtPlace")->text(), QStringLiteral("Lund"));
    EXPECT_EQ(Box("popHouse")->currentIndex(), 4);
    EXPECT_EQ(Box("popNDay")->currentText(), QStringLiteral("17"));
    EXPECT_EQ(Box("popNYear")->currentText(), QStringLiteral("1985"));
    EXPECT_EQ(Box("popNTZone")->currentText(), QStringLiteral("5.5"));
    EXPECT_TRUE(Check("rDAP", 1)->isChecked());
    EXPECT_TRUE(Check("optPlanets", 11)->isChecked());
    EXPECT_FALSE(Check("optNPlanets", 3)->isChecked());
    EXPECT_TRUE(Check("optNoNotify")->isChecked());
    EXPECT_EQ(Swatch("rcPlanetCustumColor", 14)->FillColor(), QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(Window()->Get<QSlider>("sldPlanetsize")->value(), 150);
    EXPECT_EQ(Box("popNS1")->currentText(), QStringLiteral("S"));
    EXPECT_TRUE(Check("cbNatalInner")->isChecked());
}

// One corrupt setting: a value written straight into the store under key, the control (and array
// index) bound to it, and what that control must show when the window opens.
struct StoredCase {
    const char* key;
    SettingValue stored;
    const char* control;
    int index;
    QString shows;  // the pop-up's row text, or "on"/"off" for a box
};

// The cases cover integers out of range, strings where numbers belong, a fraction for a row index,
// and non-boolean values for check boxes. For example, "Sun" stored as 7 opens checked because its
// default is on, while "Chiron" stored as "yes" opens unchecked because its default is off.
TEST_F(PrefsSettings, ValuesTheControlsCannotTakeOpenOnTheDefault) {
    const std::vector<StoredCase> cases = {
        {"NTimeH", SettingValue(13), "popNTimeH", -1, "1"},
        {"NTZone", SettingValue(30), "popNTZone", -1, "0"},
        {"NTZone", SettingValue(std::string("east")), "popNTZone", -1, "0"},
        {"NLatD", SettingValue(95), "popNLatD", -1, "0"},
        {"LatD", SettingValue(-4), "popLatD", -1, "33"},
        {"LatD", SettingValue(std::string("north")), "popLatD", -1, "33"},
        {"House", SettingValue(2.5), "popHouse", -1, "Placidus"},
        {"NDay", SettingValue(0), "popNDay", -1, "1"},
        {"NMonth", SettingValue(13), "popNMonth", -1, "Jan"},
        {"NYear", SettingValue(2100), "popNYear", -1, "1970"},
        {"Sun", SettingValue(7), "optPlanets", 0, "on"},
        {"Chiron", SettingValue(std::string("yes")), "optPlanets", 11, "off"},
    };
    // The window is reopened for each case, and the key is reset to its default afterwards, so one
    // corrupt value cannot leak into the next case.
    for (const StoredCase& c : cases) {
        Preferences().Set(c.key, c.stored);
        wPrefs* w = Window();
        QObject* control = w->Control(c.control, c.index);
        QString shows;
        if (auto* box = qobject_cast<QComboBox*>(control)) shows = box->currentText();
        if (auto* check = qobject_cast<QAbstractButton*>(control)) shows = check->isChecked() ? "on" : "off";
        EXPECT_EQ(shows, c.shows) << c.key << " stored as " << c.stored.toText();
        CloseWindow();
        // Every key listed above must have a default, since the result of FindDefaultSetting is
        // used without a null check.
        Preferences().Set(c.key, app::FindDefaultSetting(c.key)->Value());
    }
    // Colours and the slider.
    Preferences().Set("SunColor", SettingValue(std::string("purple")));
    Preferences().Set("PlanetSize", SettingValue(500));
    EXPECT_EQ(Swatch("rcPlanetCustumColor", 0)->FillColor(), QColor(Qt::black));
    EXPECT_EQ(Window()->Get<QSlider>("sldPlanetsize")->value(), 100);
}

// Before the window opens, the file is saved so its bytes can be compared, and the engine is
// copied so its natal chart can be compared after Cancel.
TEST_F(PrefsSettings, CancelLeavesFileAndEngineAsTheyWere) {
    Preferences().Save();
    const QByteArray before = test::ReadFile(data_.SettingsFile());
    GiveNatalChart(3.0);
    const engine::ChartEngine saved = app::SharedEngine();

    wPrefs* w = Window();
    w->Get<QLineEdit>("txtPlace")->setText(QStringLiteral("Elsewhere"));
    Swatch("rcPlanetCustumColor", 0)->SetFillColor(Qt::green);
    // A natal chart computed in the window.
    GiveNatalChart(9.0);
    w->DrawNatalList();
    // "Sidereal" picked by the user is written at once and kept.
    Box("popZod")->setCurrentIndex(1);
    emit Box("popZod")->activated(1);
    PressCancel();

    // The file is byte-for-byte unchanged, even though Zodiac changed in the store, because a user
    // pick is written to the store without saving.
    EXPECT_EQ(test::ReadFile(data_.SettingsFile()), before);
    const engine::ChartEngine& e = app::SharedEngine();
    EXPECT_EQ(e.NatalPositions, saved.NatalPositions);
    EXPECT_EQ(e.NatalCusps, saved.NatalCusps);
    EXPECT_EQ(e.NatalPositionTexts, saved.NatalPositionTexts);
    EXPECT_EQ(e.NatalCuspTexts, saved.NatalCuspTexts);
    EXPECT_EQ(e.BodyColors, saved.BodyColors);
    // Zodiac keeps the user's pick through Cancel, while Place falls back to Cape Town.
    EXPECT_EQ(Preferences().Get("Zodiac").toInt(), 1);
    EXPECT_EQ(Preferences().Get("Place").toText(), "Cape Town");
    // Cancel also causes exactly one clock repaint.
    EXPECT_EQ(clock_->repaints, 1);
    // These charts were typed in, not computed from birth data: they cannot change zodiac,
    // and the user is told so once.
    EXPECT_EQ(messages_.Texts(), QStringList{QString::fromLatin1(prefs::kNatalChartKeepsZodiacMessage)});
}

// The window may select rows itself, for example when opening on the stored row. Only a user's
// pick, by key or through the list's activation, writes Zodiac to the store, and neither way
// writes the file.
TEST_F(PrefsSettings, ZodiacIsWrittenOnlyWhenTheUserPicks) {
    Preferences().Set("Zodiac", SettingValue(1));
    Preferences().Save();
    const QByteArray before = test::ReadFile(data_.SettingsFile());
    // The window is shown so the combo box can take keyboard focus for the key press below.
    Window()->show();
    QComboBox* zodiac = Box("popZod");
    EXPECT_EQ(zodiac->currentIndex(), 1);
    // Rows selected by the window's own code, as the opening selects the stored one, write nothing.
    zodiac->setCurrentIndex(0);
    EXPECT_EQ(Preferences().Get("Zodiac").toInt(), 1);
    zodiac->setCurrentIndex(1);
    // The user's pick is written at once (and not saved), by keyboard and by the list alike.
    zodiac->setFocus();
    // Key Up from row 1 moves to row 0 and counts as a user pick, so the store changes at once.
    QTest::keyClick(zodiac, Qt::Key_Up);
    EXPECT_EQ(zodiac->currentIndex(), 0);
    EXPECT_EQ(Preferences().Get("Zodiac").toInt(), 0);
    zodiac->setCurrentIndex(1);
    emit zodiac->activated(1);
    EXPECT_EQ(Preferences().Get("Zodiac").toInt(), 1);
    EXPECT_EQ(test::ReadFile(data_.SettingsFile()), before);
}

// OK must not overwrite LastUpdated with the value it had when the window opened. Another writer
// changes it in between, and the later value must survive both in the store and in the saved file.
TEST_F(PrefsSettings, OkKeepsTheLatestLastUpdated) {
    Preferences().Set("LastUpdated", SettingValue(std::string("Before the window")));
    Window();
    // An update check completes while the window is open and records its time.
    Preferences().Set("LastUpdated", SettingValue(std::string("While the window was open")));
    PressOk();
    EXPECT_EQ(Preferences().Get("LastUpdated").toText(), "While the window was open");
    EXPECT_EQ(FileObject(data_.SettingsFile()).value("LastUpdated").toString(),
              QStringLiteral("While the window was open"));
}

// Runs once without a natal chart and once with one. A Sun position of -1 marks that there is no
// chart. Both switches are stored on, but the window opens them only when a chart exists, and OK
// then writes the same result to the engine and the store.
TEST_F(PrefsSettings, NoOuterWheelWithoutANatalChart) {
    for (const bool chart : {false, true}) {
        Preferences().Set("ShowOuter", SettingValue(true));
        Preferences().Set("NatalInner", SettingValue(true));
        if (chart) GiveNatalChart(3.0);
        else app::SharedEngine().NatalPositions[engine::kSun] = -1;
        Window();
        EXPECT_EQ(Check("cbShowOuter")->isChecked(), chart) << chart;
        EXPECT_EQ(Check("cbNatalInner")->isChecked(), chart) << chart;
        PressOk();
        EXPECT_EQ(app::SharedEngine().ShowOuter, chart) << chart;
        EXPECT_EQ(app::SharedEngine().NatalInner, chart) << chart;
        EXPECT_EQ(Preferences().Get("ShowOuter").toBool(), chart) << chart;
    }
    // Switching the outer wheel off on opening, when there is no chart, is done silently: no
    // message in either pass.
    EXPECT_TRUE(messages_.Texts().isEmpty());
}

// A birth-data case: values written to the store, the text each control must then show, and the
// values the store must hold after OK.
struct BirthCase {
    const char* name;
    std::vector<std::pair<const char*, SettingValue>> stored;
    std::vector<std::pair<const char*, QString>> shows;
    std::vector<std::pair<const char*, SettingValue>> written;
};

// For example, an hour stored as 11 shows as row "12", and AMPM 5 opens on PM and is written back
// as 1. A whole-number zone of 12 comes back as 12.0, and the year 1850 opens on 1900 and is saved
// as 1900.
TEST_F(PrefsSettings, BirthDataConversions) {
    const std::vector<BirthCase> cases = {
        {"hour 12 PM", {{"NTimeH", SettingValue(11)}, {"AMPM", SettingValue(1)}},
         {{"popNTimeH", "12"}, {"PM", "on"}}, {{"NTimeH", SettingValue(11)}, {"AMPM", SettingValue(1)}}},
        {"AMPM 5", {{"AMPM", SettingValue(5)}}, {{"PM", "on"}}, {{"AMPM", SettingValue(1)}}},
        {"zone 5.5", {{"NTZone", SettingValue(5.5)}}, {{"popNTZone", "5.5"}}, {{"NTZone", SettingValue(5.5)}}},
        {"zone -12", {{"NTZone", SettingValue(-12.0)}}, {{"popNTZone", "-12"}}, {{"NTZone", SettingValue(-12.0)}}},
        {"zone 12", {{"NTZone", SettingValue(12)}}, {{"popNTZone", "12"}}, {{"NTZone", SettingValue(12.0)}}},
        {"year 1850", {{"NYear", SettingValue(1850)}}, {{"popNYear", "1900"}}, {{"NYear", SettingValue(1900)}}},
        {"day and month", {{"NDay", SettingValue(31)}, {"NMonth", SettingValue(12)}},
         {{"popNDay", "31"}, {"popNMonth", "Dec"}}, {{"NDay", SettingValue(31)}, {"NMonth", SettingValue(12)}}},
        {"birth hemispheres", {{"NNS", SettingValue(1)}, {"NEW", SettingValue(1)}},
         {{"popNS1", "S"}, {"popEW1", "W"}}, {{"NNS", SettingValue(1)}, {"NEW", SettingValue(1)}}},
    };
    for (const BirthCase& c : cases) {
        for (const auto& [key, value] : c.stored) Preferences().Set(key, value);
        wPrefs* w = Window();
        for (const auto& [control, text] : c.shows) {
            // "PM" is not a control name. It stands for the rDAP radio pair, where button 1 must
            // be on and button 0 off, and its text is not used.
            if (std::string(control) == "PM") {
                EXPECT_TRUE(w->Get<QRadioButton>("rDAP", 1)->isChecked()) << c.name;
                EXPECT_FALSE(w->Get<QRadioButton>("rDAP", 0)->isChecked()) << c.name;
            } else {
                EXPECT_EQ(w->Get<QComboBox>(control)->currentText(), text) << c.name << " " << control;
            }
        }
        PressOk();
        for (const auto& [key, value] : c.written) {
            // Values are compared as doubles, so an integer and a double with the same value
            // match, for example 12 and 12.0 for NTZone.
            EXPECT_EQ(Preferences().Get(key).toDouble(), value.toDouble()) << c.name << " " << key;
        }
        // Every key is reset to its default between cases, so a case's stored values do not carry
        // into the next.
        for (const app::DefaultSetting& d : app::DefaultSettings()) Preferences().Set(d.key, d.Value());
    }
}

// The list always has 15 rows. Column 0 holds a glyph and column 1 a position. Only the first 12
// rows have house cells: the house number in column 2 and the cusp in column 3.
TEST_F(PrefsSettings, NatalListRows) {
    // Without a natal chart: 15 rows with the glyphs and house numbers but no positions or
    // cusps, and confirming keeps "no natal chart".
    {
        auto* list = Window()->Get<QTableWidget>("lstNatalPos");
        ASSERT_EQ(list->rowCount(), 15);
        for (int row = 0; row < 15; ++row) {
            EXPECT_FALSE(list->item(row, 0)->text().isEmpty()) << row;
            EXPECT_TRUE(list->item(row, 1)->text().isEmpty()) << row << ": " << list->item(row, 1)->text().toStdString();
            if (row < 12) {
                EXPECT_EQ(list->item(row, 2)->text(), QString::number(row + 1));
                EXPECT_TRUE(list->item(row, 3)->text().isEmpty()) << row;
            }
        }
        PressOk();
        // Confirming with no chart stores a Sun position of -1, the same mark used for "no natal
        // chart".
        EXPECT_EQ(Preferences().Get("SunPos").toDouble(), -1.0);
    }
    GiveNatalChart(1.5);
    auto* list = Window()->Get<QTableWidget>("lstNatalPos");
    ASSERT_EQ(list->rowCount(), 15);
    const engine::ChartEngine& e = app::SharedEngine();
    for (int row = 0; row < 15; ++row) {
        EXPECT_FALSE(list->item(row, 0)->text().isEmpty()) << row;
        // Row r shows the display form of the engine's text for body r+1.
        EXPECT_EQ(list->item(row, 1)->text(), platform::DisplayText(e.NatalPositionTexts[static_cast<std::size_t>(row + 1)]));
        if (row < 12) {
            EXPECT_EQ(list->item(row, 2)->text(), QString::number(row + 1));
            EXPECT_FALSE(list->item(row, 3)->text().contains(platform::DisplayText(">"))) << row;
        } else {
            // Rows 12 to 14 have no items at all in the house columns, not empty ones.
            EXPECT_EQ(list->item(row, 2), nullptr) << row;
            EXPECT_EQ(list->item(row, 3), nullptr) << row;
        }
    }
    // The natal texts of the opening are the engine's own, never rebuilt with other motions.
    CloseWindow();
    // Marks a text by hand so the check can show that opening the window does not rebuild the
    // engine's natal texts.
    app::SharedEngine().NatalPositionTexts[2] = "built from the birth data";
    Window();
    EXPECT_EQ(app::SharedEngine().NatalPositionTexts[2], "built from the birth data");
    // Confirming stores the engine's chart.
    PressOk();
    EXPECT_DOUBLE_EQ(Preferences().Get("SunPos").toDouble(), 21.5);
    EXPECT_DOUBLE_EQ(Preferences().Get("House4").toDouble(), 91.5);
}

// Tab 4 is selected so the box is visible and can take the click at (5,5). Each refused attempt,
// by mouse or by Space, leaves the box unchecked and adds one message. Once a chart exists, a
// click checks the box and the count stays at 2.
TEST_F(PrefsSettings, ShowOuterWheelNeedsANatalChartWhateverTheInput) {
    wPrefs* w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(4);
    auto* outer = w->Get<QCheckBox>("cbShowOuter");
    QTest::mouseClick(outer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(outer->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 1);
    outer->setFocus();
    QTest::keyClick(outer, Qt::Key_Space);
    EXPECT_FALSE(outer->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 2);

    GiveNatalChart(2.0);
    QTest::mouseClick(outer, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(outer->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 2);
}

// "Clock on outer wheel, natal on inner" without a natal chart would turn the clock by the
// houses of no chart: refused as "Show outer wheel" is.
TEST_F(PrefsSettings, NatalOnInnerNeedsANatalChartWhateverTheInput) {
    wPrefs* w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(4);
    auto* inner = w->Get<QCheckBox>("cbNatalInner");
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(inner->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 1);
    inner->setFocus();
    QTest::keyClick(inner, Qt::Key_Space);
    EXPECT_FALSE(inner->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 2);
    // After two refusals, OK stores and applies NatalInner as false.
    PressOk();
    EXPECT_FALSE(app::SharedEngine().NatalInner);
    EXPECT_FALSE(Preferences().Get("NatalInner").toBool());

    GiveNatalChart(2.0);
    w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(4);
    inner = w->Get<QCheckBox>("cbNatalInner");
    QTest::mouseClick(inner, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(inner->isChecked());
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kNeedNatalChartMessage)), 2);
}

// Pressing C on swatch 6 opens the picker panel, with the alpha channel hidden. A selected colour
// goes only to the swatch that opened it, so swatch 5 keeps its default black.
TEST_F(PrefsSettings, KeyboardPickerColoursTheSwatchThatOpenedIt) {
    wPrefs* w = Window();
    w->show();
    w->TabPanel1()->setCurrentIndex(3);
    auto* swatch = Swatch("rcPlanetCustumColor", 6);
    QTest::keyClick(swatch, Qt::Key_C);
    auto* picker = w->Get<prefs::ColorPickerPanel>("ColorPicker1");
    ASSERT_NE(picker->Panel(), nullptr);
    EXPECT_TRUE(picker->Panel()->isVisible());
    EXPECT_FALSE(picker->Panel()->testOption(QColorDialog::ShowAlphaChannel));
    emit picker->Panel()->colorSelected(QColor(200, 100, 50));
    EXPECT_EQ(swatch->FillColor(), QColor(200, 100, 50));
    EXPECT_EQ(Swatch("rcPlanetCustumColor", 5)->FillColor(), QColor(Qt::black));
    // The panel is closed by hand so it does not stay open after the test.
    picker->Panel()->close();
}

TEST_F(PrefsSettings, FailedSaveIsToldOnceAndTheWindowStillConfirms) {
    // A save first makes sure the file exists. It is then replaced by a folder at the same path,
    // so the save behind OK cannot write it.
    Preferences().Save();
    // The file's place taken by a folder: the save fails.
    QFile::remove(data_.SettingsFile());
    ASSERT_TRUE(QDir().mkdir(data_.SettingsFile()));
    Window();
    Check("optPlanets", 11)->setChecked(true);
    PressOk();
    // The failure is reported exactly once. The engine still takes the new settings, the window
    // closes, and the clock repaints once.
    EXPECT_EQ(messages_.Count(QString::fromLatin1(prefs::kSavePreferencesFailedMessage)), 1);
    EXPECT_TRUE(app::SharedEngine().WheelFlags[12]);
    EXPECT_EQ(prefs::OpenPrefsWindow(), nullptr);
    EXPECT_EQ(clock_->repaints, 1);
    // The folder is removed so later tests can create the file again.
    QDir().rmdir(data_.SettingsFile());
}

// The engine's double-wheel flags are set directly, while the store keeps its defaults (off). The
// window opens from the store, so OK switches both flags off even though a natal chart exists.
TEST_F(PrefsSettings, ConfirmingUndoesTheClocksDoubleWheelButtons) {
    GiveNatalChart(4.0);
    app::SharedEngine().ShowOuter = true;
    app::SharedEngine().NatalInner = true;
    Window();
    PressOk();
    EXPECT_FALSE(app::SharedEngine().ShowOuter);
    EXPECT_FALSE(app::SharedEngine().NatalInner);
}

}  // namespace
}  // namespace kelvaronde::prefstest
