// The update selection: platform entry, stage, newer, required, ignored; unreadable data.

#include "update/update_selection.h"
#include "update/updater_exception.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <vector>

namespace kelvaronde::update::Zelk {
namespace {

constexpr const char* kRunning = "4.4.17b235";

// One update element with a download entry for each platform named ("L", "W", "M").
QJsonObject Element(const char* version, const char* platforms = "L", const char* minimum = "") {
    QJsonObject o{{"Version", QString::fromUtf8(version)}, {"AppName", "Kelvaronde"}};
    // An empty minimum leaves the MinimumRequiredVersion key out altogether rather than writing an
    // empty string.
    if (*minimum != '\0') o.insert("MinimumRequiredVersion", QString::fromUtf8(minimum));
    const QJsonObject entry{{"URL", "https://h.example/k.zip"}, {"Hash", "ab"}, {"ExecutableName", "kelvaronde"}};
    // Each letter adds that system's key with the same entry. A repeated letter only rewrites it
    // and other letters add nothing. An empty string gives an element with no download entry at
    // all, which the "another system's entry only" case relies on.
    for (const char* p = platforms; *p != '\0'; ++p) {
        if (*p == 'L') o.insert("LinuxBinary", entry);
        if (*p == 'W') o.insert("WindowsBinary", entry);
        if (*p == 'M') o.insert("MacBinary", entry);
    }
    return o;
}

// Serialises the elements as one top-level JSON array in the order given, which is the raw form
// SelectUpdates parses.
QByteArray Data(const std::vector<QJsonObject>& elements) {
    QJsonArray a;
    for (const QJsonObject& e : elements) a.append(e);
    return QJsonDocument(a).toJson();
}

// Keeps the order of s.offered, so every comparison with a Case's offered list checks order as
// well as content.
QStringList Versions(const Selection& s) {
    QStringList v;
    for (const auto& u : s.offered) v.append(u->Version);
    return v;
}

// One row of the table. what names the row in failure output, ignored becomes the input's ignored
// versions, and result and offered are the expected outcome.
struct Case {
    const char* what;
    std::vector<QJsonObject> elements;
    QStringList ignored;
    ReleaseStage allowedStage;
    bool honorIgnored;
    bool dryRun;
    ResultType result;
    QStringList offered;
};

// Required depends on the minimum alone. A minimum of 4.4.17 is above the running 4.4.17b235, so
// 4.4.18 is required even when skipped. A minimum equal to the running version leaves it an
// ordinary update.
TEST(UpdateSelection, Table) {
    using R = ResultType;
    using S = ReleaseStage;
    // Some rows traced. In "stage below the allowed one", 4.5b1 is both a beta under a Final limit
    // and ignored; the result is NoUpdateAvailable, not IgnoredUpdateAvailable, so the stage
    // filter drops it before the ignored list is looked at. In "every newer one skipped", 4.0 is
    // older, so the result is IgnoredUpdateAvailable with nothing offered. In the dry run, 4.0 is
    // offered though older, 4.1 is dropped for having only a Windows entry, and 4.0's minimum
    // makes it required.
    const Case cases[] = {
        {"empty array", {}, {}, S::Development, true, false, R::NoUpdateAvailable, {}},
        {"same and older versions", {Element("4.4.17b235"), Element("4.4.17b234"), Element("4.4.17a900")}, {},
         S::Development, true, false, R::NoUpdateAvailable, {}},
        {"final and final with build are newer", {Element("4.4.17"), Element("4.4.17 (235)")}, {}, S::Development,
         true, false, R::UpdateAvailable, {"4.4.17", "4.4.17 (235)"}},
        {"a build of 1000 stays below the final release", {Element("4.4.17b1000")}, {}, S::Development, true,
         false, R::UpdateAvailable, {"4.4.17b1000"}},
        {"another system's entry only", {Element("4.5", "WM"), Element("4.6", "")}, {}, S::Development, true,
         false, R::NoUpdateAvailable, {}},
        {"another system's entry is never read as a version", {Element("not a version", "W"), Element("4.5")}, {},
         S::Development, true, false, R::UpdateAvailable, {"4.5"}},
        {"stage below the allowed one is dropped, not skipped", {Element("4.5b1")}, {"4.5b1"}, S::Final, true,
         false, R::NoUpdateAvailable, {}},
        {"stage at the allowed one", {Element("4.5b1"), Element("4.5a1")}, {}, S::Beta, true, false,
         R::UpdateAvailable, {"4.5b1"}},
        {"required", {Element("4.4.18", "L", "4.4.17")}, {}, S::Development, true, false,
         R::RequiredUpdateAvailable, {"4.4.18"}},
        {"required even when skipped", {Element("4.4.18", "L", "4.4.17")}, {"4.4.18"}, S::Development, true, false,
         R::RequiredUpdateAvailable, {"4.4.18"}},
        {"minimum equal to the running version", {Element("4.4.18", "L", "4.4.17b235")}, {}, S::Development, true,
         false, R::UpdateAvailable, {"4.4.18"}},
        {"one of two skipped", {Element("4.4.18"), Element("4.5")}, {"4.5"}, S::Development, true, false,
         R::UpdateAvailable, {"4.4.18"}},
        {"every newer one skipped", {Element("4.4.18"), Element("4.5"), Element("4.0")}, {"4.5", "4.4.18"},
         S::Development, true, false, R::IgnoredUpdateAvailable, {}},
        {"skipped versions compare as exact text", {Element("4.5")}, {"4.5.0"}, S::Development, true, false,
         R::UpdateAvailable, {"4.5"}},
        {"ignored versions not honoured", {Element("4.5")}, {"4.5"}, S::Development, false, false,
         R::UpdateAvailable, {"4.5"}},
        {"dry run offers older versions and every minimum is required",
         {Element("4.0", "L", "1.0"), Element("4.4.17b235"), Element("4.1", "W")}, {}, S::Development, true, true,
         R::RequiredUpdateAvailable, {"4.0", "4.4.17b235"}},
        {"order of the update data is kept", {Element("4.5"), Element("4.7"), Element("4.6")}, {}, S::Development,
         true, false, R::UpdateAvailable, {"4.5", "4.7", "4.6"}},
    };
    // Only the fields a case varies are set. The platform is fixed to Linux, so only LinuxBinary
    // entries count in the table.
    for (const Case& c : cases) {
        SelectionInput input;
        input.runningVersion = QString::fromLatin1(kRunning);
        input.allowedStage = c.allowedStage;
        input.honorIgnored = c.honorIgnored;
        input.dryRun = c.dryRun;
        input.ignoredVersions = c.ignored;
        input.platform = Platform::Linux;
        const Selection s = SelectUpdates(Data(c.elements), input);
        // c.what labels each failure, since every row runs inside this one test.
        EXPECT_EQ(s.result, c.result) << c.what;
        EXPECT_EQ(Versions(s), c.offered) << c.what;
    }
}

// The same three elements give each system only the element that carries its own key.
TEST(UpdateSelection, EachSystemReadsItsOwnEntry) {
    const QByteArray data = Data({Element("4.5", "W"), Element("4.6", "M"), Element("4.7", "L")});
    const struct {
        Platform platform;
        const char* offered;
    } cases[] = {{Platform::Windows, "4.5"}, {Platform::Mac, "4.6"}, {Platform::Linux, "4.7"}};
    for (const auto& c : cases) {
        // Only the running version and the platform are set here; the other fields keep
        // SelectionInput's defaults.
        SelectionInput input;
        input.runningVersion = QString::fromLatin1(kRunning);
        input.platform = c.platform;
        EXPECT_EQ(Versions(SelectUpdates(data, input)), QStringList{QString::fromLatin1(c.offered)});
    }
}

// Unreadable data throws instead of offering what could be read. The cases are empty bytes, a
// cut-off array, an object instead of an array, an array with a bare number among its elements, a
// version that is not one, a minimum that is not a version, and a platform entry that is a string
// instead of an object.
TEST(UpdateSelection, UnreadableDataOffersNothing) {
    const QByteArray good = Data({Element("4.5"), Element("4.6")});
    const QByteArray cases[] = {
        "",
        "[{\"Version\": \"4.5\"",
        "{\"Version\": \"4.5\"}",
        "[{\"Version\": \"4.5\", \"LinuxBinary\": {}}, {\"Version\": \"4.6\", \"LinuxBinary\": {}}, 3]",
        Data({Element("4.5"), Element("4.6 beta")}),
        Data({Element("4.5", "L", "soon")}),
        "[{\"Version\": \"4.5\", \"LinuxBinary\": \"https://h.example/k.zip\"}]",
    };
    SelectionInput input;
    input.runningVersion = QString::fromLatin1(kRunning);
    input.platform = Platform::Linux;
    // The good data is accepted first, so each throw below comes from the bad bytes and not from
    // the input settings.
    EXPECT_EQ(SelectUpdates(good, input).offered.size(), 2u);
    // Printing the data names the failing case.
    for (const QByteArray& data : cases) EXPECT_THROW(SelectUpdates(data, input), ZelkException) << data.toStdString();
}

}  // namespace
}  // namespace kelvaronde::update::Zelk
