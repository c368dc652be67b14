// The update preferences file "Zelk_Preferences": the skipped versions, their round trip, the
// file's layout, and damaged files set aside rather than overwritten.

#include "update/update_prefs.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace kelvaronde::update {
namespace {

using test::ReadFile;
using test::WriteFile;

class UpdatePrefs : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString File() const { return dir.filePath(QStringLiteral("Zelk_Preferences")); }
    QStringList AsideFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral("Zelk_Preferences.unreadable-*")}, QDir::Files);
    }
};

TEST_F(UpdatePrefs, SkippedVersionsRoundTripInOrderOnce) {
    UpdatePrefsFile prefs(dir.path());
    EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::Missing);
    for (const char* v : {"4.5", "4.4.18b1", "", "4.5", "4.6 (12)"}) prefs.IgnoreVersion(QString::fromUtf8(v));
    EXPECT_EQ(prefs.IgnoreVersionsPref, (QStringList{"4.5", "4.4.18b1", "4.6 (12)"}));
    ASSERT_TRUE(prefs.Save());

    // The Parts' layout: one object, indented two blanks a level.
    const QByteArray text = ReadFile(File());
    EXPECT_TRUE(text.startsWith("{\n  \"IgnoreVersionsPref\": [\n    \"4.5\",")) << text.toStdString();

    UpdatePrefsFile again(dir.path());
    EXPECT_EQ(again.Load(), UpdatePrefsFile::LoadStatus::Loaded);
    EXPECT_EQ(again.IgnoreVersionsPref, prefs.IgnoreVersionsPref);
    EXPECT_TRUE(again.IsIgnored(QStringLiteral("4.4.18b1")));
    EXPECT_FALSE(again.IsIgnored(QStringLiteral("4.4.18B1")));

    again.ResetIgnored();
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(QJsonDocument::fromJson(ReadFile(File())).object(),
              QJsonObject({{QStringLiteral("IgnoreVersionsPref"), QJsonArray()}}));
}

TEST_F(UpdatePrefs, ReadsWhatOthersWroteAndDropsTheRest) {
    const struct {
        const char* text;
        QStringList loaded;
    } cases[] = {
        {"", {}},
        {"  \n", {}},
        {R"({"IgnoreVersionsPref": []})", {}},
        {R"({"Other": 1})", {}},
        {R"({"IgnoreVersionsPref": ["4.5", 4.6, true, null, "4.5"], "Other": 1})", {"4.5", "4.6", "true"}},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(WriteFile(File(), c.text));
        UpdatePrefsFile prefs(dir.path());
        EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::Loaded) << c.text;
        EXPECT_EQ(prefs.IgnoreVersionsPref, c.loaded) << c.text;
        ASSERT_TRUE(prefs.Save());
        const QJsonObject saved = QJsonDocument::fromJson(ReadFile(File())).object();
        EXPECT_EQ(saved.keys(), QStringList{QStringLiteral("IgnoreVersionsPref")}) << c.text;
    }
    EXPECT_TRUE(AsideFiles().isEmpty());
}

TEST_F(UpdatePrefs, DamagedFileIsSetAsideNotOverwritten) {
    for (const char* damaged : {"{\"IgnoreVersionsPref\": [\"4.5\"", "[\"4.5\"]", "\"4.5\"",
                                R"({"IgnoreVersionsPref": "4.5"})", "\xff\xfe{}"}) {
        ASSERT_TRUE(WriteFile(File(), damaged));
        UpdatePrefsFile prefs(dir.path());
        EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::SetAside) << damaged;
        EXPECT_TRUE(prefs.IgnoreVersionsPref.isEmpty());
        const QStringList aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1) << damaged;
        EXPECT_EQ(ReadFile(dir.filePath(aside.front())), QByteArray(damaged));
        EXPECT_FALSE(QFile::exists(File()));

        // The next save writes a fresh file beside the one set aside.
        prefs.IgnoreVersion(QStringLiteral("4.7"));
        ASSERT_TRUE(prefs.Save());
        EXPECT_EQ(ReadFile(dir.filePath(aside.front())), QByteArray(damaged));
        QFile::remove(dir.filePath(aside.front()));
    }
}

TEST_F(UpdatePrefs, NoFolderMeansNoFile) {
    UpdatePrefsFile prefs{QString()};
    EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::NoFolder);
    prefs.IgnoreVersion(QStringLiteral("4.5"));
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(QDir(dir.path()).isEmpty());

    // A folder in place of the file cannot be read: it is left alone and never written.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Zelk_Preferences")));
    UpdatePrefsFile blocked(dir.path());
    EXPECT_EQ(blocked.Load(), UpdatePrefsFile::LoadStatus::Unreadable);
    EXPECT_FALSE(blocked.Save());
    EXPECT_TRUE(QFileInfo(File()).isDir());
}

}  // namespace
}  // namespace kelvaronde::update
