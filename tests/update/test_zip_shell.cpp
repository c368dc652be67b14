// Unpacking update archives: the end event inside the call, replacing items, and archives with
// unsafe or clashing entries refused before anything is written.

#include "update/zip_shell.h"
#include "zip_shell_fixture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

using kelvaronde::test::MakeZip;
using kelvaronde::test::ZipEntry;
using kelvaronde::update::CheckEntryName;
using kelvaronde::update::ZipShell;

// A missing or unreadable file yields a marker text, so it fails a comparison with any expected
// content, the empty one included.
QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Hidden and system entries are counted too, so any leftover item makes the folder non-empty.
bool FolderIsEmpty(const QString& path) {
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

class ZipShellTest : public ::testing::Test {
protected:
    // An assertion in SetUp ends the test before any path under an invalid temporary folder is
    // used.
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    // Every path a test touches lies under the temporary folder, which QTemporaryDir removes with
    // its content when the fixture is destroyed.
    QString P(const QString& rel) const { return dir_.path() + u'/' + rel; }

    // Unpacks archive into target and returns the error detail, or the empty text when
    // DecompressCompleted came (exactly once, with the archive and the folder, before the call
    // returned, and no Error).
    QString Unpack(const QString& archive, const QString& target, ZipShell::Limits limits = {}) {
        ZipShell zipper;
        zipper.SetLimits(limits);
        // The spies are attached before Decompress, so signals sent during the call are recorded.
        QSignalSpy done(&zipper, &ZipShell::DecompressCompleted);
        QSignalSpy failed(&zipper, &ZipShell::Error);
        ZipShell::Operation duringEvent = ZipShell::Operation::Idle;
        // Records the operation while the completion signal is handled. Decompressing here shows
        // the signal is sent from inside Decompress, before the state returns to Idle.
        QObject::connect(&zipper, &ZipShell::DecompressCompleted, [&] { duringEvent = zipper.CurrentOperation(); });
        zipper.Decompress(archive, target);
        // Exactly one of the two signals: never both, never none.
        EXPECT_EQ(done.count() + failed.count(), 1);
        // The first argument of Error is the detail the tests inspect.
        if (failed.count() == 1) return failed.at(0).at(0).toString();
        EXPECT_EQ(done.at(0).at(0).toString(), archive);
        // An empty target means the folder holding the archive.
        const QString expected = target.isEmpty() ? QFileInfo(archive).absolutePath() : target;
        // Comparing canonical paths ignores differences in spelling, such as links or relative
        // steps.
        EXPECT_EQ(QFileInfo(done.at(0).at(1).toString()).canonicalFilePath(), QFileInfo(expected).canonicalFilePath());
        EXPECT_EQ(duringEvent, ZipShell::Operation::Decompressing);
        EXPECT_EQ(zipper.CurrentOperation(), ZipShell::Operation::Idle);
        return {};
    }

    QTemporaryDir dir_;
};

TEST_F(ZipShellTest, UnpacksIntoANewFolderWithContentAndExecutableMarks) {
    // The modes are Unix file modes: 040755 is a folder, 0100755 an executable file and 0100644 a
    // plain file.
    ASSERT_TRUE(MakeZip(P("u.zip"), {
                                        {"Foo/", {}, 040755},
                                        {"Foo/foo", "#!/bin/sh\necho new\n", 0100755},
                                        {"Foo/lib/data.txt", "data", 0100644},
                                        {"_notes/readme", "notes"},
                                        {"Foo/My Docs/read me.txt", "blanks"},
                                    }));
    // The target does not exist yet and is created by the call; its name holds a blank and a
    // hyphen.
    EXPECT_EQ(Unpack(P("u.zip"), P("Foo- decompressed")), QString());
    EXPECT_EQ(Read(P("Foo- decompressed/Foo/foo")), "#!/bin/sh\necho new\n");
    // The executable bit follows the entry's mode.
    EXPECT_TRUE(QFileInfo(P("Foo- decompressed/Foo/foo")).isExecutable());
    EXPECT_FALSE(QFileInfo(P("Foo- decompressed/Foo/lib/data.txt")).isExecutable());
    EXPECT_EQ(Read(P("Foo- decompressed/Foo/lib/data.txt")), "data");
    EXPECT_EQ(Read(P("Foo- decompressed/_notes/readme")), "notes");
    EXPECT_EQ(Read(P("Foo- decompressed/Foo/My Docs/read me.txt")), "blanks");
}

TEST_F(ZipShellTest, WithoutATargetUnpacksBesideTheArchive) {
    QDir().mkpath(P("downloads"));
    ASSERT_TRUE(MakeZip(P("downloads/u.zip"), {{"a.txt", "a"}}));
    EXPECT_EQ(Unpack(P("downloads/u.zip"), QString()), QString());
    EXPECT_EQ(Read(P("downloads/a.txt")), "a");
}

TEST_F(ZipShellTest, ReplacesItemsOfTheSameNameWithoutAsking) {
    QDir().mkpath(P("t/sub"));
    QFile old(P("t/sub/a.txt"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // This content is longer than the new one: if the file were only overwritten in place, reading
    // it would give "new and longer" instead of "new".
    old.write("old and longer");
    old.close();
    // t/b.txt is a link to a file that does not exist.
    ASSERT_TRUE(QFile::link(P("elsewhere.txt"), P("t/b.txt")));
    ASSERT_TRUE(MakeZip(P("u.zip"), {{"sub/a.txt", "new"}, {"b.txt", "b"}}));
    EXPECT_EQ(Unpack(P("u.zip"), P("t")), QString());
    EXPECT_EQ(Read(P("t/sub/a.txt")), "new");
    // The link is replaced by a file; its target is never written.
    EXPECT_FALSE(QFileInfo(P("t/b.txt")).isSymLink());
    EXPECT_EQ(Read(P("t/b.txt")), "b");
    // Writing through the link would have created elsewhere.txt.
    EXPECT_FALSE(QFileInfo::exists(P("elsewhere.txt")));
}

TEST_F(ZipShellTest, AFileThatIsNoArchiveOrAMissingParentEndsInError) {
    QFile junk(P("junk.zip"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a zip archive");
    junk.close();
    EXPECT_FALSE(Unpack(P("junk.zip"), P("t")).isEmpty());
    // A failed unpack leaves the target uncreated.
    EXPECT_FALSE(QFileInfo::exists(P("t")));
    // A missing archive fails the same way.
    EXPECT_FALSE(Unpack(P("nothing-here.zip"), P("t")).isEmpty());

    ASSERT_TRUE(MakeZip(P("u.zip"), {{"a.txt", "a"}}));
    // Only the target itself is created, not missing folders above it.
    EXPECT_FALSE(Unpack(P("u.zip"), P("no/such/parent")).isEmpty());
}

// Each archive holds a harmless entry first and one unsafe entry after it; the whole archive is
// refused and nothing, not even the harmless entry, is written.
TEST_F(ZipShellTest, ArchivesWithUnsafeEntriesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        ZipEntry bad;
    };
    // The names leave the target by parent steps, roots or drive letters, or are names Windows
    // treats specially. The last entries have a mode marking a link (0120777), a character device
    // (0020644), a pipe (0010644) or a socket (0140644). "nul.txt" is refused despite its
    // extension.
    const Case cases[] = {
        {"parent step", {"../evil.txt", "x"}},
        {"parent step inside", {"Foo/../../evil.txt", "x"}},
        {"absolute path", {"/tmp/evil.txt", "x"}},
        {"drive letter", {"C:/evil.txt", "x"}},
        {"drive-relative", {"C:evil.txt", "x"}},
        {"backslash parent", {"Foo\\..\\..\\evil.txt", "x"}},
        {"backslash absolute", {"\\evil.txt", "x"}},
        {"empty component", {"Foo//evil.txt", "x"}},
        {"dot component", {"./evil.txt", "x"}},
        {"trailing dots", {"Foo/.. /evil.txt", "x"}},
        {"device name", {"Foo/nul.txt", "x"}},
        {"control character", {"Foo/ev\til.txt", "x"}},
        {"symbolic link", {"Foo/link", "/etc/passwd", 0120777}},
        {"link to a folder", {"Foo/up", "..", 0120755}},
        {"character device", {"Foo/dev", "", 0020644}},
        {"named pipe", {"Foo/fifo", "", 0010644}},
        {"socket", {"Foo/sock", "", 0140644}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = P(QStringLiteral("bad.zip"));
        // The harmless entry comes first, so a check that worked entry by entry would already have
        // written it.
        ASSERT_TRUE(MakeZip(archive, {{"Foo/good.txt", "good", 0100644}, c.bad}));
        const QString target = P(QStringLiteral("out/target"));
        // The parent is remade empty each round, so it exists for the target and leftovers of one
        // case do not count for the next.
        QDir(P("out")).removeRecursively();
        QDir().mkpath(P("out"));
        const QString detail = Unpack(archive, target);
        EXPECT_FALSE(detail.isEmpty());
        // The target may be created as long as it stays empty.
        EXPECT_TRUE(!QFileInfo::exists(target) || FolderIsEmpty(target)) << detail.toStdString();
        // These are the places the unsafe names could reach from the target.
        EXPECT_FALSE(QFileInfo::exists(P("out/evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(P("evil.txt")));
        EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tmp/evil.txt")));
    }
}

// Two entries that cannot both be written: the same name twice, or one name both a file and a
// folder (in either order). The check refuses them, naming the entry, before anything is
// written. libzip writes no name twice, so such archives are made with a stand-in name of the
// same length that is then replaced in the archive's bytes.
TEST_F(ZipShellTest, EntriesThatClashAreRefusedByNameBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        QByteArray twice;  // a stand-in name that becomes the name before it, or empty
        QByteArray named;  // the entry the refusal names
    };
    const Case cases[] = {
        {"file, then a file below it", {{"Top/a", "a"}, {"Top/a/b", "b"}}, {}, "\"Top/a\""},
        {"file below, then a file of the folder's name", {{"Top/a/b", "b"}, {"Top/a", "a"}}, {}, "\"Top/a\""},
        {"file, then a folder entry of its name", {{"Top/a", "a"}, {"Top/a/", ""}}, {}, "\"Top/a\""},
        {"folder entry, then a file of its name", {{"Top/a/", ""}, {"Top/a", "a"}}, {}, "\"Top/a\""},
        {"the same file twice", {{"Top/a", "first"}, {"Top/b", "second"}}, "Top/b", "\"Top/a\""},
        {"the same folder twice", {{"Top/d/", ""}, {"Top/e/", ""}}, "Top/e/", "\"Top/d/\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString archive = P(QStringLiteral("clash.zip"));
        // As above, a harmless entry leads, so an early write would show.
        std::vector<ZipEntry> entries = {{"Top/good.txt", "good", 0100644}};
        entries.insert(entries.end(), c.entries.begin(), c.entries.end());
        ASSERT_TRUE(MakeZip(archive, entries));
        if (!c.twice.isEmpty()) {
            QByteArray bytes = Read(archive);
            ASSERT_EQ(bytes.count(c.twice), 2);  // local and central header
            const QByteArray& first = c.entries.front().name;
            // replace changes every occurrence, which the count check limits to one entry's two
            // headers. "Top/b" and "Top/a" have the same length, so no offset or size in the
            // headers changes.
            bytes.replace(c.twice, first);
            QFile out(archive);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Truncate drops the old content, and the byte count catches a short write.
            ASSERT_EQ(out.write(bytes), bytes.size());
        }
        const QString target = P(QStringLiteral("out"));
        // Each case starts with no target folder at all.
        QDir(target).removeRecursively();
        const QString detail = Unpack(archive, target);
        // The refusal quotes the first of the clashing names, as in "Top/a".
        EXPECT_TRUE(detail.contains(QString::fromUtf8(c.named))) << detail.toStdString();
        EXPECT_TRUE(detail.startsWith(QStringLiteral("The update archive was refused"))) << detail.toStdString();
        EXPECT_TRUE(!QFileInfo::exists(target) || FolderIsEmpty(target)) << detail.toStdString();
    }
}

TEST_F(ZipShellTest, EntryNamesThatStayInsideTheTargetAreAccepted) {
    for (const char* name : {"a", "Foo/", "Foo/bar.txt", "Foo/..bar", "Foo/.hidden", "_x/y", "Ünïcode/dätä.txt",
                             "Foo/name with blanks.txt", "Foo/CONSOLE.txt"}) {
        // An empty result means the name is accepted; a value is the reason for refusal. Leading
        // dots are not refused, nor is a device word with more letters ("CONSOLE").
        EXPECT_FALSE(CheckEntryName(QByteArray(name)).has_value()) << name;
    }
    // Bytes that are not valid UTF-8, and a name of 1100 bytes, are refused.
    EXPECT_TRUE(CheckEntryName(QByteArray("\xff\xfe")).has_value());
    EXPECT_TRUE(CheckEntryName(QByteArray(1100, 'a')).has_value());
}

TEST_F(ZipShellTest, ArchivesOverTheCapsAreRefusedBeforeAnythingIsWritten) {
    // Two entries of 600 bytes, 1200 in all.
    ASSERT_TRUE(MakeZip(P("big.zip"), {{"a.bin", QByteArray(600, 'a')}, {"b.bin", QByteArray(600, 'b')}}));
    ZipShell::Limits bytes;
    bytes.maxTotalBytes = 1000;
    // 1200 is above the cap of 1000, so the archive is refused although each entry alone fits.
    EXPECT_FALSE(Unpack(P("big.zip"), P("t1"), bytes).isEmpty());
    EXPECT_TRUE(!QFileInfo::exists(P("t1")) || FolderIsEmpty(P("t1")));

    ZipShell::Limits entries;
    entries.maxEntries = 1;
    // Two entries against a cap of one.
    EXPECT_FALSE(Unpack(P("big.zip"), P("t2"), entries).isEmpty());
    EXPECT_TRUE(!QFileInfo::exists(P("t2")) || FolderIsEmpty(P("t2")));

    // With default limits the same archive unpacks, so the refusals above come from the caps.
    EXPECT_EQ(Unpack(P("big.zip"), P("t3")), QString());
}

TEST_F(ZipShellTest, ATargetThatIsALinkIsRefused) {
    QDir().mkpath(P("real"));
    // target-link is a link to an existing, empty folder.
    ASSERT_TRUE(QFile::link(P("real"), P("target-link")));
    ASSERT_TRUE(MakeZip(P("u.zip"), {{"a.txt", "a"}}));
    EXPECT_FALSE(Unpack(P("u.zip"), P("target-link")).isEmpty());
    // Nothing is written through the link into the folder it points to.
    EXPECT_TRUE(FolderIsEmpty(P("real")));
}

}  // namespace
