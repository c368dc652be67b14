// The MD5 digest of a downloaded file and its comparison with the update's digest.

#include "update/download_digest.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

namespace {

using kelvaronde::update::DigestsMatch;
using kelvaronde::update::HashOfFile;

// Writes bytes to name in dir and returns its path; a failed open only records a test failure, so
// the path still comes back and the hash check that follows fails too.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.path() + u'/' + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return path;
}

TEST(HashOfFile, GivesTheDigestAsLowerCaseHexOrNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(HashOfFile(WriteFile(dir, "empty", {})), QStringLiteral("d41d8cd98f00b204e9800998ecf8427e"));
    EXPECT_EQ(HashOfFile(WriteFile(dir, "abc", "abc")), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    // An empty path, a missing file and a folder all give an empty QString, which the comparison
    // below never accepts.
    EXPECT_EQ(HashOfFile({}), QString());
    EXPECT_EQ(HashOfFile(dir.path() + QStringLiteral("/missing")), QString());
    EXPECT_EQ(HashOfFile(dir.path()), QString());  // a folder cannot be read as a file

    // One piece, and one byte over it, give the digest of the whole content.
    for (const int size : {1'000'000, 1'000'001, 2'500'000}) {
        QByteArray bytes(size, '\0');
        // The fill depends on size, so each file holds different bytes; for size 1,000,001, byte 1
        // is (7 + 1000001) & 0xff = 72.
        for (int i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + size) & 0xff);
        // The expected digest comes from hashing the whole buffer at once, so it does not depend
        // on how HashOfFile reads the file.
        const QString expected =
            QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex());
        EXPECT_EQ(HashOfFile(WriteFile(dir, QString::number(size), bytes)), expected) << size;
    }
}

TEST(DigestsMatch, NeedsTwoWellFormedEqualDigestsInEitherCase) {
    const QString lower = QStringLiteral("900150983cd24fb0d6963f7d28e17f72");
    struct Case {
        QString computed;
        QString expected;
        bool match;
    };
    // Equal sides are not enough: 31 or 33 characters, a non-hex 'g' and empty strings all fail,
    // while case is ignored.
    const Case cases[] = {
        {lower, lower, true},
        {lower, lower.toUpper(), true},
        {lower.toUpper(), lower, true},
        {lower, QStringLiteral("900150983cd24fb0d6963f7d28e17f73"), false},
        {lower, QString(), false},
        {QString(), QString(), false},
        {QString(), lower, false},
        {lower.left(31), lower.left(31), false},
        {lower + u'0', lower + u'0', false},
        {QStringLiteral("g00150983cd24fb0d6963f7d28e17f72"), QStringLiteral("g00150983cd24fb0d6963f7d28e17f72"), false},
        {lower, u' ' + lower.left(31), false},
    };
    for (const Case& c : cases) {
        // On a mismatch, both digests are printed to name the failing case.
        EXPECT_EQ(DigestsMatch(c.computed, c.expected), c.match)
            << '"' << c.computed.toStdString() << "\" vs \"" << c.expected.toStdString() << '"';
    }
}

}  // namespace
