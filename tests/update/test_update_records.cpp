// Update records: filling from the update data (only the public members named), the validity
// reasons, the JSON forms, the platform download entry, the safe archive file name, the texts.

#include "update/binary_info.h"
#include "update/update_info.h"
#include "update/updater_exception.h"
#include "update/updater_texts.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace kelvaronde::update::Zelk {
namespace {

// Parses the text and records a test failure if it is not well-formed JSON; a document whose top
// level is not an object comes back as an empty object.
QJsonObject Json(const char* text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return doc.object();
}


// Members the record does not know, such as "Unknown", are ignored, and members it does know need
// not all be present.
TEST(UpdateRecords, ElementBecomesARecord) {
    const QJsonObject o = Json(R"({"Version": "4.4.18b1", "AppName": "X",
        "LinuxBinary": {"URL": "https://h.example/l.zip", "Hash": "ab", "ExecutableName": "kelvaronde"},
        "WindowsBinary": {"URL": "https://h.example/w.zip", "Hash": "cd", "ExecutableName": "Kelvaronde.exe"},
        "Unknown": 5})");
    const UpdateInformation u(o);
    EXPECT_EQ(u.StageCode(), ReleaseStage::Beta);
    // The whole part 4004018 packs the numbers 4, 4 and 18 of "4.4.18b1"; the fraction depends on
    // the beta stage.
    EXPECT_NEAR(u.VersionAsDouble(), 4004018.2001, 1e-6);
    EXPECT_TRUE(u.UseTransparency);
    EXPECT_FALSE(u.RequiresPayment);
    EXPECT_EQ(u.MacBinary, nullptr);
    ASSERT_NE(u.LinuxBinary, nullptr);
    ASSERT_NE(u.WindowsBinary, nullptr);
    EXPECT_EQ(u.WindowsBinary->ExecutableName, QStringLiteral("Kelvaronde.exe"));
    EXPECT_EQ(u.BinaryFor(Platform::Linux), u.LinuxBinary.get());
    EXPECT_EQ(u.BinaryFor(Platform::Windows), u.WindowsBinary.get());
    EXPECT_EQ(u.BinaryFor(Platform::Mac), nullptr);
    // PlatformBinary is BinaryFor applied to the platform the test runs on, so it may be null
    // where that platform's entry is absent.
    EXPECT_EQ(u.PlatformBinary(), u.BinaryFor(CurrentPlatform()));
#if defined(Q_OS_LINUX)
    EXPECT_EQ(PlatformEntryName(CurrentPlatform()), QStringLiteral("LinuxBinary"));
#endif
    // An entry read from update data needs an executable name.
    EXPECT_TRUE(u.LinuxBinary->IsExecutableNameRequired());

    EXPECT_FALSE(UpdateInformation(Json(R"({"UseTransparency": false})")).UseTransparency);
    EXPECT_TRUE(UpdateInformation(Json(R"({"RequiresPayment": true})")).RequiresPayment);
}

// Only public member names are read, so a member spelled like a private field cannot clear the
// name requirement or set the image.
TEST(UpdateRecords, OutsideDataSetsNoPrivateField) {
    // A member named after the private flag does not turn off the executable-name test.
    const UpdateInformation u(Json(R"({"Version": "1.0", "AppName": "X",
        "WindowsBinary": {"URL": "https://h.example/w.zip", "Hash": "cd", "IsExecutableNameRequired": false},
        "mImage": "nothing", "mInvalidReason": "x", "mImageFetch": 1})"));
    ASSERT_NE(u.WindowsBinary, nullptr);
    EXPECT_TRUE(u.WindowsBinary->IsExecutableNameRequired());
    // Invalid because the entry has no ExecutableName and the name is still required.
    EXPECT_FALSE(u.WindowsBinary->IsValid());
    EXPECT_TRUE(u.Image().isNull());
}

// A member of the wrong JSON kind throws ZelkException instead of giving an empty record; null
// counts as a wrong kind for both text and entry members.
TEST(UpdateRecords, MembersOfTheWrongKindMakeTheElementUnreadable) {
    for (const char* text : {R"({"Version": 4.5})", R"({"AppName": null})", R"({"RequiresPayment": "yes"})",
                             R"({"WindowsBinary": "https://h.example/w.zip"})", R"({"LinuxBinary": []})",
                             R"({"MacBinary": null})", R"({"WindowsBinary": {"URL": 3}})"}) {
        EXPECT_THROW(UpdateInformation{Json(text)}, ZelkException) << text;
    }
    // An object or an array where a text belongs is left alone.
    EXPECT_EQ(UpdateInformation(Json(R"({"Version": {"a": 1}})")).Version, QString());
}

// Version is checked before the app name, so the first case reports only the version form. Within
// an entry, Hash is checked before URL, and blanks count as missing. A Mac entry needs no
// executable name, but a Windows or Linux entry does.
TEST(UpdateRecords, ValidityReasons) {
    const QString forms = QStringLiteral(
        "Version must be in one of these forms: 1, 1.2, 1.2.3, 1.2d4, 1.2a4, 1.2b4, 1.2.4b4, 1.3.4 (232), etc.");
    const struct {
        const char* element;
        bool valid;
        QString reason;
    } cases[] = {
        {R"({"Version": "1..2", "AppName": " "})", false, forms},
        {R"({"Version": "4.4.18", "AppName": "  "})", false, QStringLiteral("Missing app name")},
        {R"({"Version": "4.4.18", "AppName": "K"})", true, QString()},
        {R"({"Version": "4.4.18", "AppName": "K", "MacBinary": {"URL": "u", "Hash": "h"}})", true, QString()},
        {R"({"Version": "4.4.18", "AppName": "K", "WindowsBinary": {"URL": "u", "ExecutableName": "e"}})", false,
         QStringLiteral("Windows Binary information is not valid: Missing Hash")},
        {R"({"Version": "4.4.18", "AppName": "K", "LinuxBinary": {"URL": " ", "Hash": " "}})", false,
         QStringLiteral("Linux Binary information is not valid: Missing Hash")},
        {R"({"Version": "4.4.18", "AppName": "K", "LinuxBinary": {"URL": "u", "Hash": "h", "ExecutableName": " "}})",
         false, QStringLiteral("Linux Binary information is not valid: Missing Executable Name")},
        {R"({"Version": "4.4.18", "AppName": "K", "MacBinary": {"Hash": "h"}})", false,
         QStringLiteral("Mac Binary information is not valid: Missing URL")},
    };
    for (const auto& c : cases) {
        UpdateInformation u(Json(c.element));
        EXPECT_EQ(u.IsValid(), c.valid) << c.element;
        EXPECT_EQ(u.InvalidReason(), c.reason) << c.element;
    }
    // A valid test clears the reason an earlier test left.
    UpdateInformation u(Json(R"({"Version": "4.4.18"})"));
    EXPECT_FALSE(u.IsValid());
    u.AppName = QStringLiteral("K");
    EXPECT_TRUE(u.IsValid());
    EXPECT_EQ(u.InvalidReason(), QString());
}

TEST(UpdateRecords, JsonFormsReadBack) {
    const UpdateInformation bare(Json(R"({"Version": "4.5", "AppName": "K"})"));
    // A bare record writes all seven of its own members, even empty ones, but writes no platform
    // entry it lacks.
    const QStringList keys = bare.ToJSON().keys();
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()),
              (QSet<QString>{"AppName", "ImageURL", "MinimumRequiredVersion", "ReleaseNotes", "RequiresPayment",
                             "UseTransparency", "Version"}));

    // An entry built with false leaves out ExecutableName while it is empty, and writes it once it
    // is set, even to blanks.
    BinaryInformation empty(false);
    EXPECT_EQ(empty.ToJSON(), Json(R"({"Hash": "", "URL": ""})"));
    empty.ExecutableName = QStringLiteral("  ");
    EXPECT_EQ(empty.ToJSON(), Json(R"({"Hash": "", "URL": "", "ExecutableName": "  "})"));

    const UpdateInformation full(Json(R"({"Version": "4.5", "AppName": "K", "ReleaseNotes": "<b>n</b>",
        "WindowsBinary": {"URL": "https://h.example/w.zip", "Hash": "cd", "ExecutableName": "K.exe"}})"));
    // Writing, reading back and writing again gives identical JSON, including the Windows entry's
    // executable name.
    const UpdateInformation again(full.ToJSON());
    EXPECT_EQ(again.ToJSON(), full.ToJSON());
    ASSERT_NE(again.WindowsBinary, nullptr);
    EXPECT_EQ(again.WindowsBinary->ExecutableName, QStringLiteral("K.exe"));

    UpdateInformation named;
    // Access by name covers only public members. A private or unknown name throws, and so does
    // text that will not convert to the member's bool.
    named.SetByName(QStringLiteral("Version"), QStringLiteral("4.6"));
    EXPECT_EQ(named.GetByName(QStringLiteral("Version")).toString(), QStringLiteral("4.6"));
    EXPECT_THROW(named.SetByName(QStringLiteral("mImage"), QStringLiteral("x")), ZelkException);
    EXPECT_THROW(named.GetByName(QStringLiteral("Nothing")), ZelkException);
    EXPECT_THROW(named.SetByName(QStringLiteral("RequiresPayment"), QStringLiteral("yes")), ZelkException);
}

// The last path segment is percent-decoded, and the query stays part of the name. A segment that
// is empty, "." or "..", contains either slash, a newline or NUL, even when encoded, falls back to
// "update.zip".
TEST(UpdateRecords, ArchiveFileNameIsOneSafeComponent) {
    const struct {
        const char* url;
        const char* name;
    } cases[] = {
        {"https://h.example/dl/Kelvaronde%204.5.zip", "Kelvaronde 4.5.zip"},
        {"Kelvaronde.zip", "Kelvaronde.zip"},
        {"https://h.example/dl/k.zip?x=1", "k.zip?x=1"},
        {"https://h.example/dl/", "update.zip"},
        {"", "update.zip"},
        {"https://h.example/dl/..", "update.zip"},
        {"https://h.example/dl/%2E%2E", "update.zip"},
        {"https://h.example/dl/.", "update.zip"},
        {"https://h.example/dl/..%2F..%2Fetc%2Fpasswd", "update.zip"},
        {"https://h.example/dl/..%5Cevil.zip", "update.zip"},
        {"https://h.example/dl/a%0Ab.zip", "update.zip"},
        {"https://h.example/dl/a%00b.zip", "update.zip"},
    };
    for (const auto& c : cases) {
        BinaryInformation b(true);
        b.URL = QString::fromUtf8(c.url);
        EXPECT_EQ(b.FileName().toStdString(), c.name) << c.url;
    }
}

// Required only when the running version is below MinimumRequiredVersion. With no minimum, or a
// minimum equal to the running version, it is not required. A beta build such as 4.4.17b235 ranks
// below the 4.4.17 release.
TEST(UpdateRecords, RequiredAgainstTheRunningVersion) {
    UpdateInformation u;
    u.Version = QStringLiteral("4.4.18");
    EXPECT_FALSE(u.IsRequired(QStringLiteral("4.4.17b235")));
    u.MinimumRequiredVersion = QStringLiteral("4.4.17b235");
    EXPECT_FALSE(u.IsRequired(QStringLiteral("4.4.17b235")));
    u.MinimumRequiredVersion = QStringLiteral("4.4.17");
    EXPECT_TRUE(u.IsRequired(QStringLiteral("4.4.17b235")));
}

TEST(UpdaterTexts, EnglishTextsUnderTheirKeys) {
    const auto texts = ZelkLocale::AllTexts();
    // The count and the set of names must both be 36, so no name repeats.
    EXPECT_EQ(texts.size(), 36u);
    QSet<QString> names;
    for (const auto& t : texts) {
        names.insert(QString::fromLatin1(t.name));
        const QString english = QString::fromUtf8(t.english);
        EXPECT_FALSE(english.isEmpty()) << t.name;
        for (const QChar c : english) EXPECT_LT(c.unicode(), 0x80) << t.name << " is plain ASCII";
    }
    EXPECT_EQ(names.size(), 36);
    // Asking for "de" still gives the English text.
    EXPECT_EQ(ZelkLocale::kErrorOccurredMessage(QStringLiteral("de")),
              QStringLiteral("An error has occurred. Would you like to try again now or later?"));
    // The doubled ampersand is kept in the text, as the window's button label expects.
    EXPECT_EQ(ZelkLocale::kQuitButton(), QStringLiteral("Quit && Install"));
    EXPECT_EQ(ZelkLocale::kThisApplication(), QStringLiteral("this application"));
    EXPECT_EQ(ZelkLocale::kTryAgainButton(), QStringLiteral("Try Again"));
    EXPECT_EQ(ZelkLocale::kLaterButton(), QStringLiteral("Later"));
    // The test expects a curly apostrophe here, so this exception text cannot be among AllTexts,
    // whose English is checked to be plain ASCII.
    EXPECT_EQ(ZelkException::kErrorCantFindLibsFolder(), QString::fromUtf8("Can\u2019t locate this applications Libs folder."));
    EXPECT_EQ(ZelkException::kErrorMissingUpdateURL(), QStringLiteral("The update URL is missing."));

    // The message is kept exactly as given, trailing blank included, and the method name passed in
    // comes last in MethodNames.
    const ZelkException e(QStringLiteral("ends in a blank "), QStringLiteral("Zelk.Somewhere"));
    EXPECT_EQ(e.Message(), QStringLiteral("ends in a blank "));
    EXPECT_EQ(e.MethodNames().back(), QStringLiteral("Zelk.Somewhere"));
}

}  // namespace
}  // namespace kelvaronde::update::Zelk
