// The update preferences file "Zelk_Preferences": the skipped versions, their round trip, the
// file's layout, damaged files (and anything that is no plain file) set aside rather than
// overwritten, saves that cannot write everything, and copies left by saves cut short.

#include "update/update_prefs.h"
#include "support/child_process.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

#if defined(__linux__)
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#endif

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

    // The file as saved: one JSON object, indented two blanks a level, which reads well when a
    // user opens the file by hand.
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
}

// Whatever stands in the file's place and is no plain file it can read is set aside, as a
// damaged file is, and the skipped versions are stored in a new file.
TEST_F(UpdatePrefs, AnythingButAPlainFileIsSetAsideAndSavingGoesOn) {
    const QString target = dir.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(WriteFile(target, R"({"IgnoreVersionsPref": ["9.9"]})"));
    const struct {
        const char* what;
        std::function<bool()> make;
        std::function<bool(const QFileInfo&)> same;
    } cases[] = {
        {"folder", [&] { return QDir(dir.path()).mkdir(QStringLiteral("Zelk_Preferences")); },
         [](const QFileInfo& i) { return i.isDir() && !i.isSymLink(); }},
        {"pipe", [&] { return ::mkfifo(QFile::encodeName(File()).constData(), 0600) == 0; },
         [](const QFileInfo& i) { return !i.isFile() && !i.isDir() && !i.isSymLink() && i.exists(); }},
        {"link to a file", [&] { return QFile::link(target, File()); },
         [&](const QFileInfo& i) { return i.isSymLink() && i.symLinkTarget() == target; }},
        {"link to nothing", [&] { return QFile::link(dir.filePath(QStringLiteral("gone")), File()); },
         [](const QFileInfo& i) { return i.isSymLink() && !i.exists(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.make());
        UpdatePrefsFile prefs(dir.path());
        EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::SetAside);
        EXPECT_TRUE(prefs.IgnoreVersionsPref.isEmpty());
        const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("Zelk_Preferences.unreadable-*")},
                                                             QDir::AllEntries | QDir::System | QDir::Hidden);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(c.same(QFileInfo(dir.filePath(aside.front()))));

        prefs.IgnoreVersion(QStringLiteral("4.7"));
        ASSERT_TRUE(prefs.Save());
        EXPECT_TRUE(QFileInfo(File()).isFile() && !QFileInfo(File()).isSymLink());
        UpdatePrefsFile again(dir.path());
        EXPECT_EQ(again.Load(), UpdatePrefsFile::LoadStatus::Loaded);
        EXPECT_EQ(again.IgnoreVersionsPref, QStringList{QStringLiteral("4.7")});
        EXPECT_EQ(ReadFile(target), QByteArray(R"({"IgnoreVersionsPref": ["9.9"]})"));

        const QFileInfo kept(dir.filePath(aside.front()));
        if (kept.isDir() && !kept.isSymLink()) {
            QDir(kept.filePath()).removeRecursively();
        } else {
            QFile::remove(kept.filePath());
        }
        QFile::remove(File());
    }
}

// Copies that saves cut short left beside the file (its name, the saves' mark, six letters or
// digits) go at the next load; nothing else does, a user's own copies least of all.
TEST_F(UpdatePrefs, LeftoverCopiesOfCutSavesAreRemovedAtLoad) {
    ASSERT_TRUE(WriteFile(File(), R"({"IgnoreVersionsPref": ["4.5"]})"));
    const QStringList leftovers = {QStringLiteral("Zelk_Preferences.kelvaronde-save-aB3xYz"),
                                   QStringLiteral("Zelk_Preferences.kelvaronde-save-000000")};
    const QStringList others = {QStringLiteral("Zelk_Preferences.backup"), QStringLiteral("Zelk_Preferences.aB3xYz"),
                                QStringLiteral("Zelk_Preferences.unreadable-2026-01-02T03-04-05"),
                                QStringLiteral("Zelk_Preferences.kelvaronde-save-abcde"),
                                QStringLiteral("Zelk_Preferences.kelvaronde-save-abcdefg"),
                                QStringLiteral("Zelk_Preferenceskelvaronde-save-aB3xYz"),
                                QStringLiteral("Other.kelvaronde-save-aB3xYz")};
    for (const QString& name : leftovers + others) ASSERT_TRUE(WriteFile(dir.filePath(name), "{"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Zelk_Preferences.kelvaronde-save-Folder")));

    UpdatePrefsFile prefs(dir.path());
    EXPECT_EQ(prefs.Load(), UpdatePrefsFile::LoadStatus::Loaded);
    EXPECT_EQ(prefs.IgnoreVersionsPref, QStringList{QStringLiteral("4.5")});
    QStringList expected =
        others + QStringList{QStringLiteral("Zelk_Preferences"), QStringLiteral("Zelk_Preferences.kelvaronde-save-Folder")};
    expected.sort();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name), expected);
}

#if defined(__linux__)
// A plain file that cannot be read (permissions count only for an unprivileged user, so the
// program's side runs as the user nobody) is set aside too, and the list is stored anew.
TEST_F(UpdatePrefs, AFileWithoutReadPermissionIsSetAside) {
    ASSERT_TRUE(WriteFile(File(), R"({"IgnoreVersionsPref": ["4.5"]})"));
    ASSERT_TRUE(QFile::setPermissions(File(), QFileDevice::Permissions()));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777)));
    const int status = test::RunInChild([&] {
        if (!test::DropToUnprivilegedUser(dir.path())) return 10;
        if (QFile(File()).open(QIODevice::ReadOnly)) return 9;  // nothing would be tested
        UpdatePrefsFile prefs(dir.path());
        if (prefs.Load() != UpdatePrefsFile::LoadStatus::SetAside) return 11;
        prefs.IgnoreVersion(QStringLiteral("4.7"));
        return prefs.Save() ? 0 : 12;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();
    const QStringList aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1);
    ASSERT_TRUE(QFile::setPermissions(dir.filePath(aside.front()), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_EQ(ReadFile(dir.filePath(aside.front())), QByteArray(R"({"IgnoreVersionsPref": ["4.5"]})"));
    EXPECT_TRUE(QFileInfo(File()).isFile());
}

// Under a file-size limit (as on a full disk) a save that cannot write everything fails and
// leaves the previous file whole; the limit's signal does not end the program.
TEST_F(UpdatePrefs, ASaveThatCannotWriteEverythingFailsAndKeepsTheOldFile) {
    UpdatePrefsFile prefs(dir.path());
    prefs.IgnoreVersion(QStringLiteral("4.5"));
    ASSERT_TRUE(prefs.Save());
    const QByteArray before = ReadFile(File());

    const int status = test::RunInChild([&] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 4096;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        for (int i = 0; i < 1000; ++i) prefs.IgnoreVersion(QStringLiteral("4.5.%1").arg(i));
        return prefs.Save() ? 11 : 0;
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << test::DescribeStatus(status).toStdString();
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Zelk_Preferences")});
}

// On a full file system the same: the save fails and the previous file stays whole.
TEST_F(UpdatePrefs, ASaveOnAFullFileSystemFailsAndKeepsTheOldFile) {
    const QString mounted = dir.filePath(QStringLiteral("small"));
    ASSERT_TRUE(QDir().mkpath(mounted));
    if (::mount("tmpfs", QFile::encodeName(mounted).constData(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (needs the superuser)";
    }
    struct Unmount {
        QByteArray path;
        ~Unmount() { ::umount2(path.constData(), MNT_DETACH); }
    } unmount{QFile::encodeName(mounted)};

    UpdatePrefsFile prefs(mounted);
    prefs.IgnoreVersion(QStringLiteral("4.5"));
    ASSERT_TRUE(prefs.Save());
    const QByteArray before = ReadFile(prefs.FilePath());
    // Fill what is left.
    {
        QFile filler(mounted + QStringLiteral("/filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    for (int i = 0; i < 1000; ++i) prefs.IgnoreVersion(QStringLiteral("4.5.%1").arg(i));
    EXPECT_FALSE(prefs.Save());
    EXPECT_EQ(ReadFile(prefs.FilePath()), before);
    EXPECT_EQ(QDir(mounted).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{QStringLiteral("Zelk_Preferences"), QStringLiteral("filler")}));
}
#endif

}  // namespace
}  // namespace kelvaronde::update
