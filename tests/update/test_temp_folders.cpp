// Temporary folders, recursive delete without following links, ".DS_Store" clearing and safe
// names.

#include "support/child_process.h"
#include "support/data_folder.h"
#include "update/temp_folders.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using namespace kelvaronde::update;

// The parent folders are made first, so any nested path can be written. A failed ASSERT here
// leaves only this helper, and the calling test goes on with the failure recorded.
void Write(const QString& path, const QByteArray& bytes = "x") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// QFileInfo::exists follows a link and is false when the link's target is missing, so isSymLink is
// added to count a dangling link as present.
bool Exists(const QString& path) { return QFileInfo(path).exists() || QFileInfo(path).isSymLink(); }

class TempFolders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override {
        // Give write permission back so the temporary folder can go.
        for (const QString& p : readOnly_) ::chmod(QFile::encodeName(p).constData(), 0755);
    }
    QString P(const QString& rel) const { return dir_.path() + u'/' + rel; }
    // Folders get 0555 rather than 0444 so they can still be entered and listed. The path is
    // recorded so that TearDown can restore write permission.
    void MakeReadOnly(const QString& path, bool folder) {
        ::chmod(QFile::encodeName(path).constData(), folder ? 0555 : 0444);
        readOnly_.append(path);
    }

    QTemporaryDir dir_;
    QStringList readOnly_;
};

TEST_F(TempFolders, TwoTemporaryFoldersAreDifferentEmptyPrivateAndInTheTemporaryFolder) {
    const QString a = GetTemporaryFolder();
    const QString b = GetTemporaryFolder();
    ASSERT_FALSE(a.isEmpty());
    ASSERT_FALSE(b.isEmpty());
    EXPECT_NE(a, b);
    // Both sides are compared canonically because the temporary path may pass through a link.
    const QString temp = QFileInfo(QDir::tempPath()).canonicalFilePath();
    for (const QString& f : {a, b}) {
        EXPECT_TRUE(QFileInfo(f).isDir());
        EXPECT_EQ(QFileInfo(QFileInfo(f).absolutePath()).canonicalFilePath(), temp);
        EXPECT_TRUE(QDir(f).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(f).constData(), &st), 0);
        // Only the owner may read, write or enter each folder; no other user has any access bits.
        EXPECT_EQ(st.st_mode & 0777, 0700u) << f.toStdString();
        // These folders were made outside dir_, so the test removes them itself.
        QDir(f).removeRecursively();
    }
}

// The id of a process that has ended.
pid_t EndedProcess() {
    // The child exits at once, and waitpid reaps it. The returned id then names neither a running
    // process nor an unreaped one.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Of the items in a temporary folder only the updater's own folders of ended processes go:
// not those of running processes, not links (nor what they lead to), files, other names or
// other users' folders.
TEST_F(TempFolders, LeftoverFoldersOfEndedRunsAreRemovedAndNothingElse) {
    const QString ended = QString::number(EndedProcess());
    const QString prefix = QStringLiteral("kelvaronde-update-");
    // A removable leftover name is the prefix, the id of an ended process, a dash and a
    // six-character suffix.
    const QString gone = prefix + ended + QStringLiteral("-aB3xYz");
    Write(P(gone + QStringLiteral("/sub/partial.zip")));
    Write(P(QStringLiteral("victim/keep.txt")));
    ASSERT_TRUE(QFile::link(P(QStringLiteral("victim")), P(gone + QStringLiteral("/sub/link"))));

    // The kept folders are: one named for this process; one for process 1, which is running; one
    // with no process id; one whose suffix is one character longer; and one with another prefix.
    QStringList kept = {prefix + QString::number(::getpid()) + QStringLiteral("-aB3xYz"),  // this process
                        prefix + QStringLiteral("1-aB3xYz"),                               // a running one
                        prefix + QStringLiteral("aB3xYz"),
                        prefix + ended + QStringLiteral("-aB3xYz7"),
                        QStringLiteral("other-update-") + ended + QStringLiteral("-aB3xYz")};
    for (const QString& name : kept) Write(P(name + QStringLiteral("/file")));
    // A plain file and a link whose names match the leftover form must also stay, because only
    // real folders are removed.
    const QString file = prefix + ended + QStringLiteral("-plainf");
    Write(P(file));
    const QString link = prefix + ended + QStringLiteral("-linkto");
    ASSERT_TRUE(QFile::link(P(QStringLiteral("victim")), P(link)));
    kept << file << link << QStringLiteral("victim");

    RemoveLeftoverTemporaryFolders(dir_.path());
    EXPECT_FALSE(Exists(P(gone)));
    for (const QString& name : kept) EXPECT_TRUE(Exists(P(name))) << name.toStdString();
    EXPECT_TRUE(Exists(P(QStringLiteral("victim/keep.txt"))));
    // The link itself stays a link; it was neither replaced nor removed.
    EXPECT_TRUE(QFileInfo(P(link)).isSymLink());
}

// The folder of an ended run that belongs to another user stays. Only the superuser can give a
// folder to another user; the other half of the rule on users is the test below.
TEST_F(TempFolders, AnotherUsersFolderOfAnEndedRunStays) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "Only the superuser can make a folder of another user; the rule on another "
                        "user's live process is tested in AnotherUsersLiveProcessKeepsItsFolder.";
    }
    const QString ended = QString::number(EndedProcess());
    const QString others = QStringLiteral("kelvaronde-update-%1-nobody").arg(ended);
    const QString mine = QStringLiteral("kelvaronde-update-%1-mine00").arg(ended);
    Write(P(others + QStringLiteral("/file")));
    Write(P(mine + QStringLiteral("/file")));
    // The folder and everything below it are handed to another user id. The sweep, running as
    // root, must then leave them alone.
    ASSERT_EQ(::chown(QFile::encodeName(P(others)).constData(), 65534, 65534), 0);
    RemoveLeftoverTemporaryFolders(dir_.path());
    EXPECT_TRUE(Exists(P(others + QStringLiteral("/file"))));
    EXPECT_FALSE(Exists(P(mine)));
}

// The user of a process that has no right to signal a live one (EPERM: another user's) takes
// it for alive: its folder stays. As the superuser, which may signal every process, the sweep
// runs in a child that is the user nobody, beside a folder named for this (the superuser's)
// process; otherwise beside a folder named for process 1 when that is another user's.
TEST_F(TempFolders, AnotherUsersLiveProcessKeepsItsFolder) {
    // Process 1 is used by default. As the superuser, the test uses its own id instead, because
    // the sweep then runs in a child under another user.
    pid_t live = 1;
    if (::geteuid() != 0) {
        struct stat st {};
        // The owner of /proc/1 is taken as the user of process 1. If it cannot be read, or it is
        // this user, there is no foreign process to test against.
        if (::stat("/proc/1", &st) != 0 || st.st_uid == ::geteuid()) {
            GTEST_SKIP() << "No process of another user to test against: process 1 is this user's. The rule "
                            "is tested when the suite runs as the superuser.";
        }
    } else {
        live = ::getpid();
    }
    // Runs the sweep over folder as the user it runs as; 0 when the live process's folder
    // stayed and an ended one's went.
    const auto sweep = [live](const QString& folder) {
        const QString prefix = folder + QStringLiteral("/kelvaronde-update-");
        const QString theirs = prefix + QString::number(live) + QStringLiteral("-aB3xYz");
        const QString gone = prefix + QString::number(EndedProcess()) + QStringLiteral("-aB3xYz");
        if (!QDir().mkpath(theirs) || !QDir().mkpath(gone)) return 10;
        errno = 0;
        // Signal 0 sends nothing and only checks permission. Success, or any error other than
        // EPERM, means the case under test is absent.
        if (::kill(live, 0) == 0 || errno != EPERM) return 11;  // the case needs EPERM
        RemoveLeftoverTemporaryFolders(folder);
        if (!QFileInfo(theirs).isDir()) return 1;
        if (QFileInfo::exists(gone)) return 2;
        return 0;
    };
    if (::geteuid() != 0) {
        EXPECT_EQ(sweep(dir_.path()), 0);
        return;
    }
    // The folder is given to the other user, so that the child, once it has dropped to that user,
    // can create and delete inside it.
    const QString folder = P(QStringLiteral("nobody"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    // The lambda's return value is read back as the child's exit status through WEXITSTATUS, so 0
    // is the only passing value.
    const int status = kelvaronde::test::RunInChild([&] {
        if (!kelvaronde::test::DropToUnprivilegedUser(folder)) return 20;
        return sweep(folder);
    });
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << kelvaronde::test::DescribeStatus(status).toStdString();
}

// A program killed during a download leaves its temporary folder; the next run removes it.
TEST_F(TempFolders, TheFolderOfAKilledRunGoesAtTheNextRun) {
    const kelvaronde::test::TempPathAt temp(dir_.path());
    const QString record = P(QStringLiteral("made.txt"));
    const int status = kelvaronde::test::RunInChild([&] {
        const QString folder = GetTemporaryFolder();
        QFile out(record);
        if (folder.isEmpty() || !out.open(QIODevice::WriteOnly)) return 1;
        // The record holds the folder path, one blank, then the child's process id.
        out.write(QFile::encodeName(folder) + ' ' + QByteArray::number(::getpid()));
        out.close();
        ::raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << kelvaronde::test::DescribeStatus(status).toStdString();
    QFile in(record);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    // The folder's path may hold blanks; the process number after the last one holds none.
    const QByteArray line = in.readAll();
    // Splitting at the last blank keeps any blanks inside the path in the first part.
    const qsizetype blank = line.lastIndexOf(' ');
    ASSERT_GT(blank, 0);
    const QList<QByteArray> made{line.left(blank), line.mid(blank + 1)};
    const QString folder = QFile::decodeName(made[0]);
    ASSERT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith(QStringLiteral("kelvaronde-update-%1-").arg(QString::fromLatin1(made[1]))));

    // A folder for this running process is made before the sweep, so the sweep must tell it apart
    // from the killed child's folder.
    const QString mine = GetTemporaryFolder();
    RemoveLeftoverTemporaryFolders(QDir::tempPath());
    EXPECT_FALSE(Exists(folder));
    EXPECT_TRUE(QFileInfo(mine).isDir()) << "a folder of the running process stays";
    QDir(mine).removeRecursively();
}

TEST_F(TempFolders, DeleteRecursiveLeavesNothingMissingAndReadOnlyItemsAlone) {
    // An empty path and a missing path must both pass without error and without effect.
    DeleteRecursive({});
    DeleteRecursive(P("missing"));
    Write(P("ro.txt"));
    MakeReadOnly(P("ro.txt"), false);
    // The parent folder is writable, so unlinking would succeed. The file stays only because
    // DeleteRecursive itself refuses items that are not writable.
    DeleteRecursive(P("ro.txt"));
    EXPECT_TRUE(Exists(P("ro.txt")));
    Write(P("rodir/inside.txt"));
    MakeReadOnly(P("rodir"), true);
    // A 0555 folder does not allow its entries to be unlinked, so both the folder and its file
    // stay.
    DeleteRecursive(P("rodir"));
    EXPECT_TRUE(Exists(P("rodir/inside.txt")));
}

TEST_F(TempFolders, DeleteRecursiveRemovesAFileOrAWholeTree) {
    Write(P("plain.txt"));
    Write(P("beside.txt"));
    DeleteRecursive(P("plain.txt"));
    EXPECT_FALSE(Exists(P("plain.txt")));
    EXPECT_TRUE(Exists(P("beside.txt")));

    Write(P("tree/a.txt"));
    Write(P("tree/one/b.txt"));
    Write(P("tree/one/two/c.txt"));
    Write(P("tree/one/two/three/.hidden"));
    QDir().mkpath(P("tree/empty"));
    DeleteRecursive(P("tree/"));  // a trailing separator names the same folder
    EXPECT_FALSE(Exists(P("tree")));
    EXPECT_TRUE(Exists(P("beside.txt")));
}

// Deletion goes on past a failure, so the siblings still go. "keep" and "tree" stay only because
// they are not empty.
TEST_F(TempFolders, DeleteRecursiveKeepsAReadOnlySubfolderAndTheFoldersAboveIt) {
    Write(P("tree/a.txt"));
    Write(P("tree/keep/locked/x.txt"));
    Write(P("tree/keep/y.txt"));
    Write(P("tree/other/z.txt"));
    MakeReadOnly(P("tree/keep/locked"), true);
    DeleteRecursive(P("tree"));
    EXPECT_TRUE(Exists(P("tree/keep/locked/x.txt")));
    EXPECT_FALSE(Exists(P("tree/keep/y.txt")));
    EXPECT_FALSE(Exists(P("tree/other")));
    EXPECT_FALSE(Exists(P("tree/a.txt")));
}

// Links inside the tree are removed as links, and a link given as the top path is removed itself.
// Neither link's target is touched.
TEST_F(TempFolders, DeleteRecursiveRemovesLinksWithoutEnteringThem) {
    Write(P("outside/precious.txt"));
    Write(P("outside.txt"));
    Write(P("tree/file.txt"));
    ASSERT_TRUE(QFile::link(P("outside"), P("tree/folder-link")));
    ASSERT_TRUE(QFile::link(P("outside.txt"), P("tree/file-link")));
    ASSERT_TRUE(QFile::link(P("outside"), P("top-link")));

    DeleteRecursive(P("tree"));
    EXPECT_FALSE(Exists(P("tree")));
    DeleteRecursive(P("top-link"));
    EXPECT_FALSE(Exists(P("top-link")));
    EXPECT_TRUE(Exists(P("outside/precious.txt")));
    EXPECT_TRUE(Exists(P("outside.txt")));
}

// Only an item that resolves to a direct child of the folder may be deleted.
TEST_F(TempFolders, DeleteRecursiveInRemovesOnlyItemsDirectlyInsideTheFolder) {
    Write(P("app/kelvaronde"));
    Write(P("app/Foo- decompressed/Foo/x"));
    Write(P("app/sub/deeper/y"));
    Write(P("elsewhere/z"));
    const QString app = P("app");
    // The refused paths, in order, are a grandchild, a ".." path that resolves outside, the folder
    // itself, its parent, and an empty path. None of them deletes anything.
    EXPECT_FALSE(DeleteRecursiveIn(P("app/sub/deeper"), app));
    EXPECT_FALSE(DeleteRecursiveIn(P("app/../elsewhere"), app));
    EXPECT_FALSE(DeleteRecursiveIn(app, app));
    EXPECT_FALSE(DeleteRecursiveIn(P("app/.."), app));
    EXPECT_FALSE(DeleteRecursiveIn(QString(), app));
    EXPECT_TRUE(Exists(P("app/sub/deeper/y")));
    EXPECT_TRUE(Exists(P("elsewhere/z")));

    ASSERT_TRUE(QFile::link(app, P("app-link")));
    // A path reached through a link into "app" resolves to a direct child, so it is accepted. The
    // blank and dash in the name cause no trouble.
    EXPECT_TRUE(DeleteRecursiveIn(P("app-link/Foo- decompressed"), app));
    EXPECT_FALSE(Exists(P("app/Foo- decompressed")));
    EXPECT_TRUE(Exists(P("app/kelvaronde")));
}

TEST_F(TempFolders, DeleteDSStoreFilesClearsEveryDepthAndNothingElse) {
    Write(P("up/.DS_Store"));
    Write(P("up/a/.DS_Store"));
    // The lower-case ".ds_store" is removed too, so the name matches regardless of letter case.
    Write(P("up/a/b/c/.ds_store"));
    // Names that only contain ".DS_Store", with something before or after it, are kept.
    Write(P("up/a/x.DS_Store"));
    Write(P("up/.DS_Store-not"));
    Write(P("up/sub/.DS_Store/inner/.DS_Store"));  // a folder of that name is visited, not removed
    Write(P("outside/.DS_Store"));
    // The link must not be followed, so "outside/.DS_Store" survives the clearing.
    ASSERT_TRUE(QFile::link(P("outside"), P("up/link")));

    DeleteDSStoreFiles(P("up"));
    EXPECT_FALSE(QFileInfo(P("up/.DS_Store")).isFile());
    EXPECT_FALSE(Exists(P("up/a/.DS_Store")));
    EXPECT_FALSE(Exists(P("up/a/b/c/.ds_store")));
    EXPECT_FALSE(Exists(P("up/sub/.DS_Store/inner/.DS_Store")));
    EXPECT_TRUE(QFileInfo(P("up/sub/.DS_Store/inner")).isDir());
    EXPECT_TRUE(Exists(P("up/a/x.DS_Store")));
    EXPECT_TRUE(Exists(P("up/.DS_Store-not")));
    EXPECT_TRUE(Exists(P("outside/.DS_Store")));

    Write(P("file.txt"));
    // A file path and an empty path are no-ops.
    DeleteDSStoreFiles(P("file.txt"));
    DeleteDSStoreFiles({});
    EXPECT_TRUE(Exists(P("file.txt")));
}

TEST(SafePathComponent, ReducesNamesToOneComponent) {
    struct Case {
        const char* in;
        const char* out;
    };
    // In the cases, both kinds of slash become '_' and control characters are dropped. Trailing
    // dots and blanks are trimmed, and ".", ".." or blanks alone give an empty name. The
    // characters ?<>|*" each become '_'. For "../../bin/sh", replacing the slashes alone would
    // give ".._.._bin_sh". The expected "_.._bin_sh" shows the leading dots also go, while inner
    // dots stay.
    const Case cases[] = {
        {"Kelvaronde", "Kelvaronde"},
        {"Kelvaronde 4", "Kelvaronde 4"},
        {"../../bin/sh", "_.._bin_sh"},
        {"..", ""},
        {".", ""},
        {"   ", ""},
        {"", ""},
        {"C:\\Windows\\evil.exe", "C__Windows_evil.exe"},
        {"/etc/passwd", "_etc_passwd"},
        {"a\nb\tc", "abc"},
        {"name. . ", "name"},
        {"what?<>|*\"", "what______"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SafePathComponent(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << "input: " << c.in;
    }
    // A 300-character name is cut to 200 characters.
    EXPECT_EQ(SafePathComponent(QString(300, u'k')).size(), 200);
}

}  // namespace
