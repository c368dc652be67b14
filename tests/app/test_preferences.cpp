// The settings store and its file: first start, typed reads, missing keys, unreadable and
// unusable files, atomic saves.

#include "app/app.h"
#include "app/default_settings.h"
#include "app/preferences.h"
#include "app/settings_file_fixture.h"
#include "app/window_place.h"
#include "platform/now.h"
#include "support/child_process.h"
#include "support/data_folder.h"
#include "support/message_capture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>

#if defined(__linux__)
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

using namespace kelvaronde;
using app::PreferencesModule::InitPreferences;
using app::PreferencesModule::Preferences;
using app::PreferencesModule::Prefs;
using engine::SettingValue;
using Kind = SettingValue::Kind;

// The two message texts as QString, so tests can compare them with what MessageCapture records:
// the reset text follows a key added to an older file, and the save-failed text follows a save
// that could not be written.
const QString kResetText = QString::fromLatin1(app::PreferencesModule::kSettingsResetMessage);
const QString kSaveFailedText = QString::fromLatin1(app::PreferencesModule::kSaveDefaultsFailedMessage);

// Each test gets its own temporary data folder and message capture. SetUp then initializes the
// store for the name Kelvaronde4, so Preferences() refers to a store that has not loaded anything
// yet.
class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override {
        // A data folder that could not be set up would leave every later path pointing nowhere.
        // The fatal assert stops the test before the store is initialized.
        ASSERT_TRUE(data.IsValid());
        InitPreferences(QStringLiteral("Kelvaronde4"));
    }

    // A new store on the same folder, as the next run of the program makes.
    static bool Reload() {
        // Initializing again before Load drops what the earlier store held in memory, so every
        // later Get reflects the file alone. The result is Load's: false on a first start or an
        // unusable file, true when a file was read.
        InitPreferences(QStringLiteral("Kelvaronde4"));
        return Preferences().Load();
    }

    // The settings folder is made first because a fresh data folder does not hold it yet. An
    // ASSERT inside this void helper returns only from the helper, so a caller that must stop on
    // failure has to check for it.
    void WriteSettings(const QJsonObject& o) {
        ASSERT_TRUE(QDir().mkpath(data.SettingsFolder()));
        ASSERT_TRUE(test::WriteSettingsObject(data.SettingsFile(), o));
    }

    // Same as WriteSettings, but the bytes go out as given, for files that are not valid JSON
    // objects.
    void WriteRaw(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(data.SettingsFolder()));
        ASSERT_TRUE(test::WriteFile(data.SettingsFile(), bytes));
    }

    // The files kept aside in the settings folder.
    QStringList KeptFiles() const {
        // QDir::Files leaves out folders of the same name, and QDir::Name sorts the result so
        // counts and comparisons are stable.
        return QDir(data.SettingsFolder())
            .entryList({QStringLiteral("Kelvaronde4.pref.unreadable-*")}, QDir::Files, QDir::Name);
    }

    // Both members live for one test and go away with the fixture.
    test::TempDataFolder data;
    test::MessageCapture messages;
};

TEST_F(SettingsStore, FirstStartCreatesTheFolderAndTheDefaultsFillTheFile) {
    // On a first start Load returns false yet creates the settings folder; the file itself only
    // appears once WriteDefaults runs.
    EXPECT_FALSE(Preferences().Load());
    EXPECT_TRUE(QFileInfo(data.SettingsFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(data.SettingsFile()));
    EXPECT_EQ(Preferences().FilePath(), data.SettingsFile());

    // With nothing loaded, WriteDefaults must write the whole defaults object, so the file holds
    // exactly kDefaultSettingCount members.
    app::AppInstance().WriteDefaults();

    const QJsonObject file = test::ReadSettingsObject(data.SettingsFile());
    EXPECT_EQ(file.size(), static_cast<qsizetype>(app::kDefaultSettingCount));
    EXPECT_EQ(file, test::DefaultsObject());
    // Indented, and integers written as integers.
    const QByteArray text = test::ReadFile(data.SettingsFile());
    // Checks the layout of the text: four-space indent, and 72 written with no decimal point, so
    // an integer default is not turned into a double on its way to the file.
    EXPECT_TRUE(text.contains("\n    \"CustDeg\": 72,\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\n    \"SunPos\": -1,\n"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('|').toStdString();

    // Values by type, as every reader sees them.
    struct Row {
        const char* key;
        SettingValue value;
    };
    // A sample of defaults with the type each must read back as: quoted text stays text, true and
    // false stay booleans, whole numbers stay integers. Keys such as SHowVOC are spelled exactly,
    // because key matching is exact.
    const Row rows[] = {
        {"Place", "Cape Town"},    {"LatD", 33},                 {"NS", 1},
        {"House", 1},              {"VOCIcon", true},            {"SHowVOC", true},
        {"SHowMinutes", true},     {"ShowSsx", false},           {"CustDeg", 72},
        {"Orb3D", 6},              {"VOCColor", "&h00FFCC66"},   {"NumberColor", "&c00000080"},
        {"Asp5Color", "&h00008000"}, {"HWindowLeft", 50},        {"WindowWidth", 768},
        {"LastUpdated", "Not checked yet."}, {"SunPos", -1},     {"MoonPos", 1},
        {"ChironPos", 0},          {"NYear", 1970},              {"NPlace", "Cape Town"},
        {"TNNMoon", 1},            {"TTTMidheaven", 0},          {"NotifyAspectConj", 1},
        {"NPFColor", "&c00000000"}, {"OWChiron", 0},             {"OWMC", 1},
        {"ShowOuter", false},      {"NNumberColor", "&c00000080"}, {"MCColor", "&c00000000"},
    };
    // Reloading first shows these values came from the file, not from the memory of the store that
    // wrote them.
    ASSERT_TRUE(Reload());
    for (const Row& row : rows) EXPECT_EQ(Preferences().Get(row.key), row.value) << row.key;
}

TEST_F(SettingsStore, TypedReadsSurviveASaveAndALoad) {
    // Each case stores one value and, after a save and a reload, checks the kind. Only the
    // conversions whose optional is set are checked; an unset one is not tested for that case.
    struct Case {
        const char* key;
        SettingValue stored;
        Kind kind;  // after the round trip
        std::optional<std::int64_t> asInt = {};
        std::optional<bool> asBool = {};
        std::optional<double> asReal = {};
        std::optional<std::string> asText = {};
        std::optional<engine::Color> asColor = {};
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // SwitchOne and SwitchTrue both read as true, so an integer 1 and a boolean serve switch reads
    // alike. LargeInteger is 2^53 + 1, the first integer a double cannot hold exactly, so reading
    // it back unchanged shows integers never pass through double on the way.
    const Case cases[] = {
        {.key = "SwitchTrue", .stored = true, .kind = Kind::Bool, .asInt = 1, .asBool = true},
        {.key = "SwitchOne", .stored = 1, .kind = Kind::Int, .asInt = 1, .asBool = true},
        {.key = "SwitchZero", .stored = 0, .kind = Kind::Int, .asInt = 0, .asBool = false},
        {.key = "CustDegInteger", .stored = 72, .kind = Kind::Int, .asInt = 72, .asReal = 72.0,
         .asText = "72"},
        {.key = "CustDegText", .stored = "72", .kind = Kind::Text, .asInt = 72, .asReal = 72.0,
         .asText = "72"},
        {.key = "NatalReal", .stored = 123.25, .kind = Kind::Double, .asReal = 123.25},
        {.key = "TimeZoneReal", .stored = -2.5, .kind = Kind::Double, .asReal = -2.5},
        {.key = "ColourC", .stored = "&c00000080", .kind = Kind::Text, .asColor = 0x80000000u},
        {.key = "ColourH", .stored = "&h00FFCC66", .kind = Kind::Text, .asColor = 0x00FFCC66u},
        {.key = "ColourRed", .stored = "&cFF000000", .kind = Kind::Text, .asColor = 0x00FF0000u},
        {.key = "ColourBlue", .stored = "&h000000FF", .kind = Kind::Text, .asColor = 0x000000FFu},
        {.key = "ColourGreen", .stored = "&h00008000", .kind = Kind::Text, .asColor = 0x00008000u},
        {.key = "Nothing", .stored = SettingValue{}, .kind = Kind::Empty, .asInt = 0,
         .asBool = false, .asReal = 0.0, .asText = "", .asColor = 0u},
        {.key = "LargeInteger", .stored = std::int64_t{9007199254740993}, .kind = Kind::Int,
         .asInt = std::int64_t{9007199254740993}},
        {.key = "TextWithEscapes", .stored = "Z\xc3\xbcrich \"Nord\"\\\n\t", .kind = Kind::Text,
         .asText = "Z\xc3\xbcrich \"Nord\"\\\n\t"},
        {.key = "NotFinite", .stored = nan, .kind = Kind::Empty, .asInt = 0, .asReal = 0.0},
    };

    // Load on a first start then WriteDefaults gives Save a file to write; without a Load, Save
    // writes nothing (see SaveBeforeLoadWritesNothing).
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    // Set alone leaves the file as it is; the single Save that follows writes every case at once.
    for (const Case& c : cases) Preferences().Set(c.key, c.stored);
    ASSERT_TRUE(Preferences().Save());
    ASSERT_TRUE(Reload());
    // No message, since the reloaded file still holds every default key.
    EXPECT_TRUE(messages.Texts().isEmpty());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const SettingValue v = Preferences().Get(c.key);
        EXPECT_EQ(v.kind(), c.kind);
        if (c.asInt) {
            EXPECT_EQ(v.toInt(), *c.asInt);
        }
        if (c.asBool) {
            EXPECT_EQ(v.toBool(), *c.asBool);
        }
        if (c.asReal) {
            // toSingle is compared with the expected double cast to float. Values such as 123.25
            // and -2.5 are exact in both types, so any other rounding in the store would fail
            // here.
            EXPECT_EQ(v.toDouble(), *c.asReal);
            EXPECT_EQ(v.toSingle(), static_cast<float>(*c.asReal));
        }
        if (c.asText) {
            EXPECT_EQ(v.toText(), *c.asText);
        }
        if (c.asColor) {
            EXPECT_EQ(v.toColor(), *c.asColor);
        }
    }
    const QByteArray text = test::ReadFile(data.SettingsFile());
    // The raw text shows the integer written without a fraction and 123.25 written as plain
    // decimal.
    EXPECT_TRUE(text.contains("\"CustDegInteger\": 72,"));
    EXPECT_TRUE(text.contains("\"NatalReal\": 123.25,"));
}

TEST_F(SettingsStore, AWriteReplacesValueAndTypeAndReachesTheFileOnlyOnSave) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    // PlanetSize's default is the integer 100. Setting 80.5 replaces the type as well as the
    // value, and Get reports the double at once.
    Preferences().Set("PlanetSize", 80.5);
    Preferences().Set("CustDeg", "45");
    EXPECT_EQ(Preferences().Get("PlanetSize"), SettingValue(80.5));
    EXPECT_EQ(Preferences().Get("CustDeg"), SettingValue("45"));
    // Before Save the file still holds the default 100, so Set reaches memory only.
    EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()).value("PlanetSize").toInteger(), 100);

    ASSERT_TRUE(Preferences().Save());
    const QJsonObject file = test::ReadSettingsObject(data.SettingsFile());
    // After Save the file holds the double and the text "45" as a JSON string, not a number.
    EXPECT_EQ(file.value("PlanetSize").toDouble(), 80.5);
    EXPECT_EQ(file.value("CustDeg").toString(), QStringLiteral("45"));
}

TEST_F(SettingsStore, AbsentKeysWithoutDefaultReadEmptyAndKeysMatchExactly) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    // Keys that differ from defaults only in letter case, such as showouter against ShowOuter and
    // ShowVOC against SHowVOC, match nothing. Each of them, and the empty key too, reads Empty
    // with colour 0.
    for (const char* key : {"NoSuchKey", "showouter", "ShowVOC", "SHowDegrees", ""}) {
        const SettingValue v = Preferences().Get(key);
        EXPECT_TRUE(v.isEmpty()) << key;
        EXPECT_EQ(v.toColor(), 0u) << key;
    }
    // Reading unknown keys raises no message.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(SettingsStore, AKeyMissingAfterAnUpdateIsAddedAloneAndTheUserToldOnce) {
    // Builds an older file: the defaults without ShowOuter, some user values of several types, and
    // members the defaults do not know, including a nested object holding an array and a null.
    QJsonObject older = test::DefaultsObject();
    older.remove("ShowOuter");
    older["SunPos"] = 123.5;
    older["House1"] = 200.25;
    older["NTZone"] = -3.5;
    older["NPlace"] = QStringLiteral("Oslo");
    older["ShowCon"] = false;
    older["FutureSetting"] = QStringLiteral("kept");
    older["FutureGroup"] = QJsonObject{{"list", QJsonArray{1, 2.5, "x"}}, {"none", QJsonValue()}};
    WriteSettings(older);

    // The file was readable, so Load returns true. The missing key gets its default and the reset
    // message is shown exactly once.
    EXPECT_TRUE(Preferences().Load());
    EXPECT_EQ(messages.Texts(), QStringList{kResetText});

    // Load rewrote the file with only ShowOuter added. Every other member, unknown and nested ones
    // included, keeps its value and type.
    QJsonObject expected = older;
    expected["ShowOuter"] = false;
    EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()), expected);
    EXPECT_EQ(Preferences().Get("ShowOuter"), SettingValue(false));
    EXPECT_EQ(Preferences().Get("SunPos"), SettingValue(123.5));
    EXPECT_EQ(Preferences().Get("NPlace"), SettingValue("Oslo"));

    // Nothing is missing any more: no further message, now or at the next start.
    EXPECT_EQ(Preferences().Get("ShowOuter"), SettingValue(false));
    // The fixture's capture outlives Reload, so a count of 1 means the second start found nothing
    // missing and added no message.
    ASSERT_TRUE(Reload());
    EXPECT_EQ(messages.Texts().size(), 1);
}

// A hand-edited or damaged file can hold members of the wrong type under known keys. Those
// read as the key's default (SunPos -1: no natal chart, rather than a Sun at 0 degrees),
// through the store and through its snapshot alike; the file keeps them as they are.
TEST_F(SettingsStore, MembersOfTheWrongTypeReadAsTheirDefault) {
    // Each case writes the defaults with one member replaced, reloads, reads through the store and
    // through a snapshot, saves, and then checks that the raw member is still in the file.
    struct Case {
        const char* key;
        QJsonValue stored;
        SettingValue read;
    };
    // The cases draw the line: arrays, objects, null, empty text and text such as "maybe" fall
    // back to the key's default. Numbers are kept even under a text key (Place 12), and so are
    // texts like "7", " 45" and "False".
    const Case cases[] = {
        {"SunPos", QStringLiteral("abc"), SettingValue(-1)},
        {"SunPos", QJsonArray{10, 20}, SettingValue(-1)},
        {"SunPos", QJsonObject{{"value", 10}}, SettingValue(-1)},
        {"SunPos", QJsonValue(), SettingValue(-1)},
        {"House", QStringLiteral(""), SettingValue(1)},
        {"PlanetSize", QJsonArray{}, SettingValue(100)},
        {"DoNotifications", QStringLiteral("maybe"), SettingValue(true)},
        {"Place", QJsonArray{QStringLiteral("Oslo")}, SettingValue("Cape Town")},
        // Forms the readers accept are kept.
        {"House", QStringLiteral("7"), SettingValue("7")},
        {"CustDeg", QStringLiteral(" 45"), SettingValue(" 45")},
        {"SunPos", 1e300, SettingValue(1e300)},
        {"ShowCon", QStringLiteral("False"), SettingValue("False")},
        {"DoNotifications", 0, SettingValue(0)},
        {"Place", 12, SettingValue(12)},
    };
    for (const Case& c : cases) {
        // The value is wrapped in a one-element array because QJsonDocument serializes only
        // objects and arrays, not bare values.
        SCOPED_TRACE(std::string(c.key) + " " + QJsonDocument(QJsonArray{c.stored}).toJson(QJsonDocument::Compact).toStdString());
        QJsonObject file = test::DefaultsObject();
        file[QString::fromLatin1(c.key)] = c.stored;
        WriteSettings(file);
        ASSERT_TRUE(Reload());
        EXPECT_EQ(Preferences().Get(c.key), c.read);
        EXPECT_EQ(Preferences().Snapshot().Get(c.key), c.read);
        // Saving after a fallback read must not replace the odd member with the default it read
        // as.
        ASSERT_TRUE(Preferences().Save());
        EXPECT_EQ(test::ReadSettingsObject(data.SettingsFile()).value(QString::fromLatin1(c.key)), c.stored)
            << "the member stays in the file";
    }
    // Every default key was present in each file, so no reset message.
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(SettingsStore, AnEmptyOrBlankFileIsKeptAsideLikeADamagedOne) {
    // Such a file is what a save cut short by the system leaves; it is no older version's file.
    for (const QByteArray& empty : {QByteArray(), QByteArray(" \n\t\r\n")}) {
        // Each pass builds its own data folder, capture and store, so leftovers from the first
        // pass cannot affect the second.
        SCOPED_TRACE(empty.size());
        test::TempDataFolder folder;
        test::MessageCapture told;
        InitPreferences(QStringLiteral("Kelvaronde4"));
        ASSERT_TRUE(QDir().mkpath(folder.SettingsFolder()));
        ASSERT_TRUE(test::WriteFile(folder.SettingsFile(), empty));

        // Load returns false, moves the file to an unreadable-* name with its bytes unchanged, and
        // shows one message naming that file rather than the reset text.
        EXPECT_FALSE(Preferences().Load());
        const QStringList kept = QDir(folder.SettingsFolder())
                                     .entryList({QStringLiteral("Kelvaronde4.pref.unreadable-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(test::ReadFile(folder.SettingsFolder() + '/' + kept.front()), empty);
        ASSERT_EQ(told.Texts().size(), 1);
        EXPECT_NE(told.Texts().front(), kResetText);
        EXPECT_TRUE(told.Texts().front().contains(kept.front()));

        // After the move, WriteDefaults writes a full defaults file and shows no second message.
        app::AppInstance().WriteDefaults();
        EXPECT_EQ(test::ReadSettingsObject(folder.SettingsFile()), test::DefaultsObject());
        EXPECT_EQ(told.Texts().size(), 1);
    }
}

TEST_F(SettingsStore, LeftoverCopiesOfEarlierSavesAreRemovedAndNothingElse) {
    QJsonObject mine = test::DefaultsObject();
    mine["SunPos"] = 10.5;
    WriteSettings(mine);
    // The raw bytes are kept to prove the cleanup during Load leaves the settings file untouched.
    const QByteArray settings = test::ReadFile(data.SettingsFile());
    // Copies that saves cut short leave: the settings file's name, the saves' mark, six letters
    // or digits.
    const QStringList leftovers = {QStringLiteral("Kelvaronde4.pref.kelvaronde-save-aBcDeF"),
                                   QStringLiteral("Kelvaronde4.pref.kelvaronde-save-Qx09zZ")};
    // The user's own copies of the file stay, whatever their suffix.
    const QStringList others = {
        QStringLiteral("Kelvaronde4.pref.backup"),
        QStringLiteral("Kelvaronde4.pref.old001"),
        QStringLiteral("Kelvaronde4.pref.2024Dc"),
        QStringLiteral("Kelvaronde4.pref.aBcDeF"),
        QStringLiteral("Kelvaronde4.pref.unreadable-2026-01-02T03-04-05"),
        QStringLiteral("Kelvaronde4.pref.unreadable-2026-01-02T03-04-05-2"),
        QStringLiteral("Kelvaronde4.pref.kelvaronde-save-abcde"),
        QStringLiteral("Kelvaronde4.pref.kelvaronde-save-abcdefg"),
        QStringLiteral("Kelvaronde4.pref.kelvaronde-save-abc-ef"),
        QStringLiteral("Kelvaronde4.pref.kelvaronde-save-aBcDeF.bak"),
        QStringLiteral("Kelvaronde4.prefkelvaronde-save-aBcDeF"),
        QStringLiteral("Other.pref.kelvaronde-save-aBcDeF"),
        QStringLiteral("notes.txt"),
    };
    // Each file holds its own name, so a file that was deleted and recreated, or swapped with
    // another, would show a different content.
    for (const QString& name : leftovers + others)
        ASSERT_TRUE(test::WriteFile(data.SettingsFolder() + '/' + name, name.toUtf8()));
    // A folder and a link of the copies' form are no copies.
    ASSERT_TRUE(QDir().mkpath(data.SettingsFolder() + QStringLiteral("/Kelvaronde4.pref.kelvaronde-save-Folder")));
    const QString target = data.Scratch() + QStringLiteral("/target");
    ASSERT_TRUE(test::WriteFile(target, "target"));
    ASSERT_TRUE(QFile::link(target, data.SettingsFolder() + QStringLiteral("/Kelvaronde4.pref.kelvaronde-save-LinkTo")));

    // The file exists, so Load returns true; the leftovers are removed during this Load.
    EXPECT_TRUE(Preferences().Load());
    // Hidden and system entries are listed too, so nothing removed or added can go unseen.
    // Comparing as sets ignores order.
    const QStringList left = QDir(data.SettingsFolder())
                                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected = others;
    expected << QStringLiteral("Kelvaronde4.pref") << QStringLiteral("Kelvaronde4.pref.kelvaronde-save-Folder")
             << QStringLiteral("Kelvaronde4.pref.kelvaronde-save-LinkTo");
    EXPECT_EQ(QSet<QString>(left.begin(), left.end()), QSet<QString>(expected.begin(), expected.end()))
        << left.join(' ').toStdString();
    for (const QString& name : others)
        EXPECT_EQ(test::ReadFile(data.SettingsFolder() + '/' + name), name.toUtf8()) << name.toStdString();
    EXPECT_EQ(test::ReadFile(data.SettingsFile()), settings);
    EXPECT_EQ(test::ReadFile(target), "target");
    EXPECT_TRUE(messages.Texts().isEmpty());

    // Also on a first start, when the settings file itself is missing.
    ASSERT_TRUE(QFile::remove(data.SettingsFile()));
    ASSERT_TRUE(test::WriteFile(data.SettingsFile() + QStringLiteral(".kelvaronde-save-zzzzzz"), "copy"));
    EXPECT_FALSE(Reload());
    EXPECT_FALSE(QFileInfo::exists(data.SettingsFile() + QStringLiteral(".kelvaronde-save-zzzzzz")));
}

#if defined(__linux__)
// A save cut short (the program killed while it writes) leaves the old file whole and, beside
// it, one copy of the saves' own name, which the next start removes. A settings file that is a
// link to a file in another folder is saved through the link: the copy is made beside the file
// it names, and removed there; the link stays a link.
TEST_F(SettingsStore, ASaveCutShortLeavesOnlyItsOwnCopyWhichTheNextStartRemoves) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    // Two cases: a plain settings file, then a settings file that is a symlink. The second case
    // moves the file the first case saved.
    const struct {
        const char* what;
        bool link;
    } cases[] = {{"the settings file", false}, {"a link to a file in another folder", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The file that saves write, and the folder where their copies are made.
        QString file = data.SettingsFile();
        // Moves the real file to another folder and puts a link in its place. The reload makes the
        // store read through the link before the save is cut short.
        if (c.link) {
            file = data.Scratch() + QStringLiteral("/kept/Kelvaronde4.pref");
            ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
            ASSERT_TRUE(QFile::rename(data.SettingsFile(), file));
            ASSERT_TRUE(QFile::link(file, data.SettingsFile()));
            ASSERT_TRUE(Reload());
        }
        const QByteArray before = test::ReadFile(file);
        // A user copy beside the real file, which the cleanup must leave in place.
        ASSERT_TRUE(test::WriteFile(file + QStringLiteral(".backup"), before));
        const QStringList mine = {QStringLiteral("Kelvaronde4.pref"), QStringLiteral("Kelvaronde4.pref.backup")};
        // The folder of the real file, where the test expects the save's copy to appear.
        const QDir folder(QFileInfo(file).path());

        // The save is cut short in a child process, which kills itself once its copy is whole,
        // just before the copy would replace the file.
        const int status = test::RunInChild([] {
            // The hook gets the copy's path. SIGKILL cannot be caught, so none of the store's own
            // cleanup runs in the child, much as in a crash.
            app::PreferencesModule::SetSaveCopyTestHook([](const QString&) { std::raise(SIGKILL); });
            Preferences().Set("CutShort", std::string("the save's own bytes"));
            Preferences().Save();
            return 0;
        });
        // If the child exited normally instead, the hook never ran and nothing below would be
        // tested.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << test::DescribeStatus(status).toStdString();
        // After the two expected names are removed, exactly one entry must remain: the copy.
        QStringList copies = folder.entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : mine) copies.removeAll(name);
        ASSERT_EQ(copies.size(), 1) << copies.join(' ').toStdString();
        // \A and \z anchor the whole name: the file's name, the saves' mark, then exactly six
        // ASCII letters or digits.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\AKelvaronde4\\.pref\\.kelvaronde-save-[A-Za-z0-9]{6}\\z"))
                        .match(copies.front())
                        .hasMatch())
            << copies.front().toStdString();
        // The copy holds the new bytes while the real file still holds the old ones, so an
        // interrupted save loses nothing.
        EXPECT_TRUE(test::ReadFile(folder.filePath(copies.front())).contains("the save's own bytes"));
        EXPECT_EQ(test::ReadFile(file), before);

        // The next start removes the copy from the real file's folder, even when it reaches that
        // folder through the link.
        EXPECT_TRUE(Reload());
        constexpr auto kAll = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        // entryList sorts by name, and mine is already in that order, so a plain list comparison
        // works.
        EXPECT_EQ(folder.entryList(kAll), mine) << folder.entryList(kAll).join(' ').toStdString();
        EXPECT_EQ(test::ReadFile(file + QStringLiteral(".backup")), before);
        // The settings folder keeps the file, or the link, and the user's copy of the first case.
        EXPECT_EQ(QDir(data.SettingsFolder()).entryList(kAll), mine);
        // The link must still be a link after the cleanup, and only in the second case.
        EXPECT_EQ(QFileInfo(data.SettingsFile()).isSymLink(), c.link);
    }
}

// A save replaces the file with one of the same permissions; a settings file that is a link
// stays a link, and the file it names gets the settings.
TEST_F(SettingsStore, ASaveKeepsTheFilesPermissionsAndALinkToIt) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    // Owner may read and write, group may only read, others get nothing.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(data.SettingsFile(), permissions));
    Preferences().Set("SunPos", 45.5);
    ASSERT_TRUE(Preferences().Save());
    // The 0x7077 mask keeps the owner, group and other bits of QFileDevice::Permissions. It drops
    // the User bits, which Qt fills in from the current user's access.
    EXPECT_EQ(QFile::permissions(data.SettingsFile()) & 0x7077, permissions & 0x7077);

    const QString elsewhere = data.Scratch() + QStringLiteral("/kept/Kelvaronde4.pref");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(elsewhere).path()));
    // The settings file becomes a link to a file in another folder for the rest of the test.
    ASSERT_TRUE(QFile::rename(data.SettingsFile(), elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, data.SettingsFile()));
    EXPECT_TRUE(Reload());
    Preferences().Set("SunPos", 90.25);
    ASSERT_TRUE(Preferences().Save());
    EXPECT_TRUE(QFileInfo(data.SettingsFile()).isSymLink());
    EXPECT_EQ(test::ReadSettingsObject(elsewhere).value("SunPos").toDouble(), 90.25);
    EXPECT_EQ(QFile::permissions(elsewhere) & 0x7077, permissions & 0x7077);
    // After a successful save through the link, no copy is left beside the real file.
    EXPECT_EQ(QDir(QFileInfo(elsewhere).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Kelvaronde4.pref")});
}
#endif

TEST_F(SettingsStore, AFileThatIsNoJsonObjectIsKeptAsideAndTheDefaultsWritten) {
    // Half of a valid file ends inside the object, so it cannot be parsed. The array and string
    // cases are valid JSON but not objects.
    const QByteArray whole = QJsonDocument(test::DefaultsObject()).toJson(QJsonDocument::Indented);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"truncated", whole.left(whole.size() / 2)},
        {"not JSON", "Kelvaronde settings\n"},
        {"array", "[1, 2, 3]"},
        {"text", "\"settings\""},
    };
    // The kept name is the settings name, ".unreadable-", and the time with hyphens in place of
    // colons.
    const QRegularExpression keptName(
        QStringLiteral("^Kelvaronde4\\.pref\\.unreadable-\\d{4}-\\d\\d-\\d\\dT\\d\\d-\\d\\d-\\d\\d$"));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDataFolder folder;
        test::MessageCapture told;
        InitPreferences(QStringLiteral("Kelvaronde4"));
        ASSERT_TRUE(QDir().mkpath(folder.SettingsFolder()));
        ASSERT_TRUE(test::WriteFile(folder.SettingsFile(), c.bytes));

        EXPECT_FALSE(Preferences().Load());
        // The pattern does not match the settings file itself. Load writes no new settings file,
        // so the only match must be the kept one.
        const QStringList kept = QDir(folder.SettingsFolder())
                                     .entryList({QStringLiteral("Kelvaronde4.pref.*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_TRUE(keptName.match(kept.front()).hasMatch()) << kept.front().toStdString();
        const QString keptPath = folder.SettingsFolder() + '/' + kept.front();
        EXPECT_EQ(test::ReadFile(keptPath), c.bytes);
        ASSERT_EQ(told.Texts().size(), 1);
        // The message gives the kept path in the platform's native separators.
        EXPECT_TRUE(told.Texts().front().contains(QDir::toNativeSeparators(keptPath)));

        app::AppInstance().WriteDefaults();
        EXPECT_EQ(test::ReadSettingsObject(folder.SettingsFile()), test::DefaultsObject());
        // WriteDefaults leaves the kept file as it was.
        EXPECT_EQ(test::ReadFile(keptPath), c.bytes);
        EXPECT_EQ(told.Texts().size(), 1);
    }
}

TEST_F(SettingsStore, AKeptFileNeverReplacesAnEarlierOne) {
    // Occupy the names of this second and the next few; the present is held still.
    const QDateTime now(QDate(2025, 12, 31), QTime(23, 59, 59));
    // The store sees the frozen time for the whole test, so the names made below are the ones it
    // would choose.
    platform::ScopedFrozenNow frozen(now);
    QStringList earlier;
    ASSERT_TRUE(QDir().mkpath(data.SettingsFolder()));
    // Takes the names for this second and the next three. With a fifth kept file expected and all
    // four earlier contents unchanged, the store must have found a free name.
    for (int s = 0; s < 4; ++s) {
        const QString name = data.SettingsFile() + QStringLiteral(".unreadable-") +
                             now.addSecs(s).toString(QStringLiteral("yyyy-MM-ddTHH-mm-ss"));
        ASSERT_TRUE(test::WriteFile(name, "earlier"));
        earlier << name;
    }
    // An unfinished JSON object, which cannot be parsed.
    WriteRaw("{ \"Place\": ");

    EXPECT_FALSE(Preferences().Load());
    for (const QString& name : earlier) EXPECT_EQ(test::ReadFile(name), "earlier") << name.toStdString();
    const QStringList kept = KeptFiles();
    ASSERT_EQ(kept.size(), earlier.size() + 1);
    int holdingTheFile = 0;
    for (const QString& name : kept)
        holdingTheFile += test::ReadFile(data.SettingsFolder() + '/' + name) == "{ \"Place\": ";
    EXPECT_EQ(holdingTheFile, 1);
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST_F(SettingsStore, AFileThatCannotBeReadIsLeftAloneAndTheDefaultsHeldInMemory) {
    // A folder where the file should be cannot be read as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(data.SettingsFile()));
    ASSERT_TRUE(test::WriteFile(data.SettingsFile() + QStringLiteral("/inside"), "mine"));

    EXPECT_FALSE(Preferences().Load());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().contains(QDir::toNativeSeparators(data.SettingsFile())));
    // After this failure CanSave is false, so no later save may try to replace the folder.
    EXPECT_FALSE(Preferences().CanSave());

    // The start-up's defaults go to memory only; the user has been told already.
    app::AppInstance().WriteDefaults();
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(Preferences().Get("SunPos"), SettingValue(-1));
    // The save is refused. The folder and its contents stay, and nothing is moved aside, since the
    // path was never read as a damaged file.
    EXPECT_FALSE(Preferences().Save());
    EXPECT_TRUE(QFileInfo(data.SettingsFile()).isDir());
    EXPECT_EQ(test::ReadFile(data.SettingsFile() + QStringLiteral("/inside")), "mine");
    EXPECT_TRUE(KeptFiles().isEmpty());
}

#if defined(__linux__)
// The names in the settings folder with their contents (a folder inside as "<folder>").
std::map<QString, QByteArray> FolderContents(const QString& folder) {
    // A map keeps the names sorted, so two results compare equal only when the same names hold the
    // same bytes. Folders are marked rather than read.
    std::map<QString, QByteArray> contents;
    for (const QFileInfo& entry :
         QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        contents[entry.fileName()] = entry.isDir() ? QByteArray("<folder>") : test::ReadFile(entry.filePath());
    return contents;
}

// Permissions stop only an unprivileged user: where the test runs as the superuser, the
// program's side runs in a child process as the user nobody.
TEST_F(SettingsStore, AFileWithoutReadPermissionIsLeftAlone) {
    QJsonObject mine = test::DefaultsObject();
    mine["SunPos"] = 10.5;
    WriteSettings(mine);
    const QByteArray before = test::ReadFile(data.SettingsFile());
    // Removes every permission, owner's included.
    ASSERT_TRUE(QFile::setPermissions(data.SettingsFile(), QFileDevice::Permissions()));

    // Each failed check returns its own exit code, so the parent's status shows which step went
    // wrong.
    const int status = test::RunInChild([&] {
        if (!test::DropToUnprivilegedUser(data.SettingsFolder())) return 10;
        // If the dropped process can still open the file, the setup failed; code 9 keeps that from
        // passing as a success.
        if (QFile(data.SettingsFile()).open(QIODevice::ReadOnly)) return 9;  // nothing would be tested
        test::MessageCapture told;
        // An unreadable file must make Load fail rather than count as a first start.
        if (Reload()) return 11;
        if (told.Texts().size() != 1) return 12;
        if (!told.Texts().front().contains(QStringLiteral("cannot read its settings file"))) return 14;
        app::AppInstance().WriteDefaults();
        if (told.Texts().size() != 1) return 13;
        // Get still gives the default in memory even though nothing reached the file.
        if (Preferences().Get("SunPos") != SettingValue(-1)) return 15;  // the defaults are in memory
        if (Preferences().Save()) return 16;  // no save over the unreadable file
        return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();

    // Gives the owner read and write again, so the parent can compare the file's bytes.
    ASSERT_TRUE(QFile::setPermissions(data.SettingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(test::ReadFile(data.SettingsFile()), before) << "the file is left as it was";
    EXPECT_TRUE(KeptFiles().isEmpty()) << "nothing was moved aside";
}

TEST_F(SettingsStore, AFolderThatCannotBeSearchedIsNoFirstStart) {
    QJsonObject mine = test::DefaultsObject();
    mine["SunPos"] = 10.5;
    WriteSettings(mine);
    const auto before = FolderContents(data.SettingsFolder());
    // The folder's original permissions, restored once the child ends so the folder can be listed
    // and read again.
    const auto open = QFile::permissions(data.SettingsFolder());
    ASSERT_TRUE(QFile::setPermissions(data.SettingsFolder(), QFileDevice::Permissions()));

    // Codes: what the child found wrong, 0 when all was right.
    const int status = test::RunInChild([&] {
        // Here the drop is given the data folder itself, the parent of the settings folder.
        if (!test::DropToUnprivilegedUser(data.Path())) return 10;
        test::MessageCapture told;
        if (Reload()) return 11;
        // Told once, that the folder cannot be read; not the first start's messages.
        if (told.Texts().size() != 1) return 12;
        if (!told.Texts().front().contains(QDir::toNativeSeparators(data.SettingsFolder()))) return 13;
        if (!told.Texts().front().contains(QStringLiteral("cannot read its settings folder"))) return 14;
        if (Preferences().CanSave()) return 15;
        // The start-up's defaults, then a window storing its place: memory only, no more boxes.
        app::AppInstance().WriteDefaults();
        // Stores a window place; the test expects HWindowTop to read 40, the point's y.
        app::StoreWindowPlace("HWindowTop", "HWindowLeft", QPoint(30, 40));
        if (told.Texts().size() != 1) return 16;
        if (Preferences().Save()) return 17;
        if (Preferences().Get("HWindowTop").toInt() != 40) return 18;
        if (Preferences().Get("SunPos") != SettingValue(-1)) return 19;
        return 0;
    });
    // Restored right after the child ends and before the checks, so the folder is readable
    // whatever the child found.
    ASSERT_TRUE(QFile::setPermissions(data.SettingsFolder(), open));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();
    // No entry was created, moved or changed while the folder could not be searched.
    EXPECT_EQ(FolderContents(data.SettingsFolder()), before);
}
#endif

TEST_F(SettingsStore, AFolderThatCannotBeCreatedIsReportedAndNothingWritten) {
    // A plain file in place of the data folder, so the settings folder cannot be created beneath
    // it.
    const QString plainFile = data.Scratch() + QStringLiteral("/not-a-folder");
    ASSERT_TRUE(test::WriteFile(plainFile, "x"));
    test::TempDataFolder::PointDataFolderAt(plainFile);

    EXPECT_FALSE(Preferences().Load());
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().front().contains(QDir::toNativeSeparators(plainFile)));
    app::AppInstance().WriteDefaults();
    EXPECT_EQ(messages.Texts().size(), 1);
    // The default is held in memory even though nothing could be written.
    EXPECT_EQ(Preferences().Get("House"), SettingValue(1));
    EXPECT_FALSE(Preferences().Save());
    // The plain file keeps its single byte.
    EXPECT_EQ(test::ReadFile(plainFile), "x");
}

TEST_F(SettingsStore, SaveBeforeLoadWritesNothing) {
    // SetUp initialized the store but did not load it. The test expects Save to return false and
    // create no settings folder.
    Preferences().Set("Place", "Oslo");
    EXPECT_FALSE(Preferences().Save());
    EXPECT_FALSE(QFileInfo::exists(data.SettingsFolder()));
}

#if defined(__linux__)
// Makes every write past limit bytes fail (as a full disk would) while it lives.
class FileSizeLimit {
public:
    // Ignoring SIGXFSZ and lowering the soft limit turns a write past the limit into a failed
    // write instead of ending the process.
    explicit FileSizeLimit(rlim_t limit) {
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &mOld);
        rlimit lowered = mOld;
        // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can
        // raise the soft limit back.
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Restores the limit and the handler, so later tests in the same process write freely again.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    // Copying is deleted so the restore happens once, in one destructor.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    // The limit and the SIGXFSZ handler in force before this object, restored on destruction.
    rlimit mOld{};
    void (*mOldHandler)(int);
};

TEST_F(SettingsStore, AFailedSaveLeavesThePreviousFileWhole) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    Preferences().Set("SunPos", 45.5);
    ASSERT_TRUE(Preferences().Save());
    const QByteArray before = test::ReadFile(data.SettingsFile());

    {
        // 64 bytes is less than a settings file with dozens of members, so the save's copy cannot
        // be written whole.
        FileSizeLimit limit(64);
        Preferences().Set("SunPos", 300.25);
        // The direct Save fails and adds no message. Each of the two WriteDefaults calls then adds
        // one save-failed message, which makes the two expected below.
        EXPECT_FALSE(Preferences().Save());
        app::AppInstance().WriteDefaults();
        app::AppInstance().WriteDefaults();
    }
    EXPECT_EQ(messages.Texts(), (QStringList{kSaveFailedText, kSaveFailedText}));
    EXPECT_EQ(test::ReadFile(data.SettingsFile()), before);
    // Only the settings file remains, so the failed copy was not left behind.
    EXPECT_EQ(QDir(data.SettingsFolder()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // The defaults hold in memory all the same.
    EXPECT_EQ(Preferences().Get("SunPos"), SettingValue(-1));
}
#endif

#if defined(__linux__)
// Under a file-size limit the system ends a process that writes past it with SIGXFSZ, unless
// the process ignores that signal: the store must not leave that to whoever runs it.
TEST_F(SettingsStore, ASaveUnderAFileSizeLimitFailsAndKeepsTheOldFile) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    Preferences().Set("SunPos", 45.5);
    ASSERT_TRUE(Preferences().Save());
    const auto before = FolderContents(data.SettingsFolder());

    const int status = test::RunInChild([] {
        // Restores the default action, so a store that does not ignore the signal would be killed
        // and the status would show a signal.
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // Only the soft limit is lowered, to 100 bytes, well under the settings file's size.
        limit.rlim_cur = 100;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        test::MessageCapture told;
        Preferences().Set("SunPos", 300.25);
        // The direct Save fails; the following WriteDefaults must add exactly one save-failed
        // message.
        if (Preferences().Save()) return 11;
        app::AppInstance().WriteDefaults();
        if (told.Texts() != QStringList{kSaveFailedText}) return 12;
        return 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();
    // The settings folder is byte for byte as it was before the child ran.
    EXPECT_EQ(FolderContents(data.SettingsFolder()), before);
}
#endif

TEST(DefaultSettings, TheSnapshotHoldsEveryDefaultInItsType) {
    // No store is involved here: the snapshot comes from the table of defaults alone.
    const engine::SettingsSnapshot defaults = app::DefaultSettingsSnapshot();
    for (const app::DefaultSetting& d : app::DefaultSettings())
        EXPECT_EQ(defaults.Get(d.key), d.Value()) << d.key;
    // Integer defaults come back with the integer kind and the right value, not as doubles.
    EXPECT_EQ(defaults.Get("SunPos"), SettingValue(std::int64_t{-1}));
    EXPECT_EQ(defaults.Get("ShowSsx"), SettingValue(false));
    EXPECT_EQ(defaults.Get("Place"), SettingValue("Cape Town"));
    EXPECT_EQ(defaults.Get("VOCColor"), SettingValue("&h00FFCC66"));
    EXPECT_EQ(defaults.Get("Orb3D"), SettingValue(std::int64_t{6}));
    EXPECT_TRUE(defaults.Get("FutureSetting").isEmpty());
    EXPECT_TRUE(defaults.Get("sunpos").isEmpty()) << "keys match exactly";
}

TEST_F(SettingsStore, ASnapshotAnswersAsTheStoreDoes) {
    EXPECT_FALSE(Preferences().Load());
    app::AppInstance().WriteDefaults();
    Preferences().Set("SunPos", 45.5);
    Preferences().Set("FutureSetting", "x");
    // The snapshot is taken after both Sets, so it holds SunPos 45.5 and the unknown key
    // FutureSetting.
    const engine::SettingsSnapshot snapshot = Preferences().Snapshot();
    // This later Set must not reach the snapshot, which keeps the values of the moment it was
    // taken.
    Preferences().Set("SunPos", 46.5);

    EXPECT_EQ(snapshot.Get("SunPos"), SettingValue(45.5));
    EXPECT_EQ(snapshot.Get("FutureSetting"), SettingValue("x"));
    EXPECT_TRUE(snapshot.Get("NoSuchKey").isEmpty());
    for (const app::DefaultSetting& d : app::DefaultSettings()) {
        // SunPos is skipped because the store now holds 46.5 while the snapshot holds 45.5.
        if (d.key == "SunPos") continue;
        EXPECT_EQ(snapshot.Get(d.key), Preferences().Get(d.key)) << d.key;
    }
}

}  // namespace
