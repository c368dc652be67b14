// Version texts and numbers: sample versions, the malformed texts, the texts the program
// writes, and the tuple order (a build of 1000 or more never passes a final release).

#include "update/updater_exception.h"
#include "update/versions.h"

#include <gtest/gtest.h>

#include <QString>

namespace kelvaronde::update::Zelk {
namespace {

struct NumberCase {
    const char* text;
    double number;
};

TEST(Versions, NumbersOfSampleVersions) {
    // The rows show how the number is built: major times 1000000, plus minor times 1000, plus
    // revision, plus a stage tenth (d 0, a 1, b 2, final 4), plus build over 10000. So "1.2b4" is
    // 1000000 + 2000 + 0.2 + 0.0004 = 1002000.2004. Reading is lenient: "" gives 0 with no stage
    // tenth, empty parts count as 0, a fourth part is dropped, and places run into each other, so
    // "1.2000" gives 1000000 + 2000000 = 3000000.4.
    const NumberCase cases[] = {
        {"", 0},
        {"1", 1000000.4},
        {"1.0", 1000000.4},
        {"1.2", 1002000.4},
        {"1.2.3", 1002003.4},
        {"1.2d4", 1002000.0004},
        {"1.2a4", 1002000.1004},
        {"1.2b4", 1002000.2004},
        {"1.2.4b4", 1002004.2004},
        {"1.3.4 (232)", 1003004.4232},
        {"4.4.17d9", 4004017.0009},
        {"4.4.17a1", 4004017.1001},
        {"4.4.17b235", 4004017.2235},
        {"4.4.17", 4004017.4},
        {"4.4.17 (235)", 4004017.4235},
        {"4.4.18d1", 4004018.0001},
        {"1.2.3.4", 1002003.4},
        {"1..2", 1000002.4},
        {".", 0.4},
        {"1.2000", 3000000.4},
        {"1.0a1000", 1000000.2},
        {"1.2B4", 1002000.2004},  // an upper-case letter counts as its stage
        {"x\n1.2.3", 1002003.4},  // the first line that matches is read
    };
    for (const NumberCase& c : cases) {
        // The text is streamed after a failure so the failing row is named.
        EXPECT_NEAR(VersionToDouble(QString::fromUtf8(c.text)), c.number, 1e-6) << '"' << c.text << '"';
    }
}

TEST(Versions, MalformedTextsRaiseWithTheTextAndTheMethod) {
    // Each text breaks one rule: a stage letter with no build, a blank before or after, a
    // parenthesised build with no blank before it, no digits, an unknown stage letter, or a number
    // too large to read.
    for (const char* text : {"1.2.3b", " 1.2", "1.2 ", "1.2.3(45)", "abc", "1.2c3", "99999999999999999999.1"}) {
        try {
            VersionToDouble(QString::fromUtf8(text));
            // Reached only when no exception was thrown.
            ADD_FAILURE() << '"' << text << "\" was read";
        } catch (const ZelkException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Version is not properly formatted: ") + QString::fromUtf8(text));
            // Checked first so that back() is never called on an empty list.
            ASSERT_FALSE(e.MethodNames().isEmpty());
            EXPECT_EQ(e.MethodNames().back(), QStringLiteral("Zelk.VersionToDouble"));
        }
        // ParseVersion must refuse the same texts, though only the exception type is checked for
        // it.
        EXPECT_THROW(ParseVersion(QString::fromUtf8(text)), ZelkException) << text;
    }
}

TEST(Versions, MadeTexts) {
    // Here stage is 0 for d, 1 for a, 2 for b and 3 for a final release, unlike the tenths digit
    // in the numbers.
    const struct {
        int major, minor, revision, stage, build;
        const char* text;
    } cases[] = {
        {4, 4, 17, 2, 235, "4.4.17b235"}, {4, 4, 0, 2, 235, "4.4b235"},  {4, 4, 17, 3, 235, "4.4.17 (235)"},
        {4, 4, 17, 3, 0, "4.4.17"},       {4, 4, 17, 0, 0, "4.4.17d0"},  {1, 0, 0, 3, 0, "1.0"},
        {4, 4, 17, 1, 3, "4.4.17a3"},
    };
    // The rows show what is left out: a revision of 0 ("4.4b235") and a final build of 0
    // ("4.4.17"). A final build above 0 is written as " (235)", while a development build of 0 is
    // still written ("d0").
    for (const auto& c : cases) {
        EXPECT_EQ(MakeVersionString(c.major, c.minor, c.revision, c.stage, c.build).toStdString(), c.text);
    }
    // Pins the program's own version text, so changing that version needs this expectation changed
    // too.
    EXPECT_EQ(AppVersionString(), QStringLiteral("4.4.17b235"));
    EXPECT_DOUBLE_EQ(VersionToDouble(AppVersionString()), VersionToDouble(QStringLiteral("4.4.17b235")));
}

// Each row: a < b as versions.
TEST(Versions, TupleOrder) {
    // The numbers alone fail on the lower rows: "1.2000" reads as 3000000.4 and "2.0" as
    // 2000000.4, so only a comparison place by place puts 1.2000 first.
    const struct {
        const char* older;
        const char* newer;
    } cases[] = {
        {"4.4.17d9", "4.4.17a1"},
        {"4.4.17a1", "4.4.17b235"},
        {"4.4.17b235", "4.4.17"},
        {"4.4.17", "4.4.17 (235)"},
        {"4.4.17 (235)", "4.4.18d1"},
        {"1.2", "1.10"},
        {"", "0d1"},
        // The boundary where the numbers run into each other: the tuple keeps every place apart.
        {"1.0a999", "1.0a1000"},
        {"1.0a1000", "1.0b0"},
        {"1.0b99999", "1.0"},
        {"1.999", "1.1000"},
        {"1.2000", "2.0"},
        {"4.4.17b1000", "4.4.17"},
    };
    // Both directions are checked, so a comparison that ignored its argument order would fail.
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.older);
        const QString b = QString::fromUtf8(c.newer);
        EXPECT_TRUE(CompareVersions(a, b) < 0) << c.older << " < " << c.newer;
        EXPECT_TRUE(CompareVersions(b, a) > 0) << c.newer << " > " << c.older;
    }
    // Where the numbers agree the tuples do too, and texts that read alike are equal.
    EXPECT_TRUE(CompareVersions(QStringLiteral("1"), QStringLiteral("1.0")) == 0);
    EXPECT_TRUE(CompareVersions(QStringLiteral("1.2.3.4"), QStringLiteral("1.2.3")) == 0);
    // A missing revision reads as 0.
    EXPECT_TRUE(CompareVersions(QStringLiteral("4.4b235"), QStringLiteral("4.4.0b235")) == 0);
    // The numbers alone would call these equal or reverse them.
    EXPECT_DOUBLE_EQ(VersionToDouble(QStringLiteral("1.0a1000")), VersionToDouble(QStringLiteral("1.0b0")));
    // "4.4.17b10000" gives 4004017.2 + 1.0 = 4004018.2, above 4004017.4 for the final 4.4.17, yet
    // the tuple still puts the beta first.
    EXPECT_GT(VersionToDouble(QStringLiteral("4.4.17b10000")), VersionToDouble(QStringLiteral("4.4.17")));
    EXPECT_TRUE(CompareVersions(QStringLiteral("4.4.17b10000"), QStringLiteral("4.4.17")) < 0);
}

TEST(Versions, StrictFormAndStage) {
    // IsWellFormedVersion is stricter than VersionToDouble. It takes one to three parts, then
    // optionally a stage letter in either case that must carry a build, or a blank and a build in
    // parentheses.
    for (const char* good : {"1", "1.2", "1.2.3", "1.2d4", "1.2a4", "1.2b4", "1.2.4b4", "1.3.4 (232)", "1.2B4"}) {
        EXPECT_TRUE(IsWellFormedVersion(QString::fromUtf8(good))) << good;
    }
    for (const char* bad : {"", "1..2", "1.2.3.4", ".5", "1.2.", "1.2\n", "1.2b", "1.2 (x)", "a1.2"}) {
        EXPECT_FALSE(IsWellFormedVersion(QString::fromUtf8(bad))) << bad;
    }
    // A build in parentheses marks a final release, and the stage letter chooses Development,
    // Alpha or Beta.
    EXPECT_EQ(StageOf(QStringLiteral("1.3.4 (232)")), ReleaseStage::Final);
    EXPECT_EQ(StageOf(QStringLiteral("1.2d4")), ReleaseStage::Development);
    EXPECT_EQ(StageOf(QStringLiteral("1.2a4")), ReleaseStage::Alpha);
    EXPECT_EQ(StageOf(QStringLiteral("4.4.18b1")), ReleaseStage::Beta);
    // ParseVersion fills stage the same way StageOf reports it.
    EXPECT_EQ(ParseVersion(QStringLiteral("4.4.18b1")).stage, ReleaseStage::Beta);
}

}  // namespace
}  // namespace kelvaronde::update::Zelk
