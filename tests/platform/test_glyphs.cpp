/*
 * Checks how engine glyph strings are shown and which font draws them, in two modes.
 * SetHamburgSymbolsOverride holds process-wide state. The UnicodeGlyphs fixture forces the symbol
 * font off before each test and restores detection after it. The HamburgSymbols tests set and
 * clear the override themselves. With the override off, DisplayText turns glyph letters and marks
 * into Unicode text and GlyphFont lists Symbola then DejaVu Sans. With it on, texts pass through
 * unchanged and only HamburgSymbols is named.
 */
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QList>
#include <QStringList>

#include <string>

#include "engine/chart_engine.h"
#include "engine/tables.h"
#include "engine/texts.h"
#include "platform/glyphs.h"

namespace kelvaronde::platform {
namespace {

namespace eng = kelvaronde::engine;

// Decodes the test's narrow literals as UTF-8 so they compare equal to DisplayText's QString.
QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// Without "HamburgSymbols": glyph letters become Unicode symbols.
class UnicodeGlyphs : public ::testing::Test {
protected:
    // Forcing false makes the result independent of the fonts installed on the test machine.
    void SetUp() override { SetHamburgSymbolsOverride(false); }
    // Resetting to nullopt returns to font detection, so a later test does not inherit the forced
    // value.
    void TearDown() override { SetHamburgSymbolsOverride(std::nullopt); }
};

TEST_F(UnicodeGlyphs, EveryEngineGlyphMapsToItsSymbol) {
    // Sign tables are indexed 1 to 12, and each sign maps to the code point 0x2647 plus its index.
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(DisplayText(eng::kSignGlyphs[n]), QString(QChar(char16_t(0x2647 + n))))
            << "sign " << n;
    }
    const char* bodies[] = {"\u2609", "\u263D", "\u263F", "\u2640", "\u2642",
                            "\u2643", "\u2644", "\u2645", "\u2646", "\u2647",
                            "\u260A", "\u26B7", "AC",     "MC",     "\u2297"};
    // Body indices start at 1, so the expected array is read at i - 1. Bodies 13 and 14 stay as
    // plain letters.
    for (int i = 1; i <= 15; ++i) {
        EXPECT_EQ(DisplayText(eng::kBodyGlyphs[i]), U(bodies[i - 1])) << "body " << i;
    }
    EXPECT_EQ(DisplayText(eng::glyph::kEarth), U("\u2641"));
    EXPECT_EQ(DisplayText(eng::glyph::kNorthNodeLabel), U("\u260A"));

    const char* aspects[] = {"\u260C", "\u26BA", "\u2220", "\u26B9", "\u25A1",
                             "\u25B3", "\u26BC", "\u26BB", "\u260D", "?"};
    // All ten aspect entries are checked, starting from index 0.
    for (int a = 0; a <= 9; ++a) {
        EXPECT_EQ(DisplayText(eng::kAspectGlyphs[a]), U(aspects[a])) << "aspect " << a;
    }

    struct Mark {
        std::string_view glyph;
        const char* shown;
    };
    const Mark marks[] = {
        {eng::glyph::kDegree, "\u00B0"}, {eng::glyph::kMinute, "\u2032"},
        {eng::glyph::kRetrograde, "\u211E"}, {eng::glyph::kNorth, "N"},
        {eng::glyph::kSouth, "S"}, {eng::glyph::kPlus, "+"}, {eng::glyph::kMinus, "-"},
        {eng::glyph::kExact, "="}, {eng::glyph::kNoAspect, "_"},
        {eng::glyph::kNoAspectOrb, "      "},
    };
    // The no-aspect orb mark comes out as six blanks, keeping the column width.
    for (const auto& m : marks) {
        EXPECT_EQ(DisplayText(m.glyph), U(m.shown)) << "mark \"" << m.glyph << "\"";
    }
}

TEST_F(UnicodeGlyphs, DigitsBlanksAndOtherPunctuationPassThrough) {
    // Digits, blanks, a tab, a backslash and punctuation outside the glyph set are left alone.
    const std::string plain = "0123456789 .,:()[]/*!&@$^~|\\\"\t";
    EXPECT_EQ(DisplayText(plain), QString::fromStdString(plain));
    // An empty engine text gives an empty QString.
    EXPECT_EQ(DisplayText(""), QString());
}

// The engine's own texts read sensibly: only glyph letters and marks change.
TEST_F(UnicodeGlyphs, EngineTextsKeepTheirDigits) {
    eng::ChartEngine engine;
    // The tables must be filled before PositionText reads them through the engine.
    eng::FillGlyphAndNameTables(engine);
    struct Case {
        std::string engineText;
        const char* shown;
    };
    // Example: 195.75 is 180 + 15.75, which is sign 7 at 15 degrees 45 minutes. The negative speed
    // adds the retrograde mark. 359.999 truncates to 29 59 and does not round to 30.
    const Case cases[] = {
        {"15 g 30>", "15 \u264C 30\u211E"},
        {eng::PositionText(engine, 195.75, -1), "15 \u264E 45\u211E"},
        {eng::PositionText(engine, 359.999, 1), "29 \u2653 59"},
        {eng::PositionText(engine, -1, 0), "29  00"},
        {eng::SpeedText(13.176), "+13\u00B010\u203234"},
        {eng::SpeedText(-0.02), "-0\u00B001\u203212"},
        {eng::DeclinationText(23.439), "23N26"},
        {eng::DeclinationText(-5.1), "5S06"},
        {"03;25+", "03\u00B025+"},
        {"00;10=", "00\u00B010="},
        {"12;00-", "12\u00B000-"},
        {"Q q W", "\u2609 \u260C \u263D"},
        {"\xE2\x80\xB9 w <", "\u260A \u260D \u2297"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DisplayText(c.engineText), U(c.shown)) << "engine text \"" << c.engineText << "\"";
    }
}

// GlyphFont keeps the base font's size and weight and replaces only the family list.
TEST_F(UnicodeGlyphs, FallbackFontIsSymbolaThenDejaVuAndKeepsTheBase) {
    QFont base;
    base.setPointSizeF(17.5);
    base.setBold(true);
    const QFont f = GlyphFont(base);
    EXPECT_EQ(f.families(), QStringList({"Symbola", "DejaVu Sans"}));
    EXPECT_DOUBLE_EQ(f.pointSizeF(), 17.5);
    EXPECT_TRUE(f.bold());
    // The overload taking a point size builds the same family list around that size.
    EXPECT_DOUBLE_EQ(GlyphFont(11.0).pointSizeF(), 11.0);
    EXPECT_EQ(GlyphFont(11.0).families(), QStringList({"Symbola", "DejaVu Sans"}));
}

// The set-up installs Symbola: the fallback font must resolve to it and hold every symbol
// the table produces, so nothing is drawn as an empty box.
TEST_F(UnicodeGlyphs, SymbolaIsInstalledAndCoversEverySymbol) {
    // Without the installed font, the coverage checks below would say nothing, so the test stops
    // here.
    ASSERT_TRUE(HasSymbolFont());
    const QFont f = GlyphFont(24.0);
    // QFontInfo reports the family actually resolved, not the one that was asked for.
    EXPECT_EQ(QFontInfo(f).family(), "Symbola");
    const QFontMetricsF metrics(f);
    std::string all;
    for (int n = 1; n <= 12; ++n) all += eng::kSignGlyphs[n];
    for (int i = 1; i <= 15; ++i) all += eng::kBodyGlyphs[i];
    all += eng::glyph::kEarth;
    for (auto a : eng::kAspectGlyphs) all += a;
    // The marks and digits join the glyphs, so every character DisplayText can produce is covered.
    all += ";'>#%+-=_0123456789";
    const QString shown = DisplayText(all);
    // toUcs4 gives whole code points, so characters beyond the first plane are checked whole, not
    // as surrogate halves.
    for (const char32_t cp : shown.toUcs4()) {
        EXPECT_TRUE(metrics.inFontUcs4(cp)) << "U+" << std::hex << static_cast<unsigned>(cp);
    }
}

// With the override on, the engine's letters already match the font and are shown unchanged.
TEST(HamburgSymbolsGlyphs, TextsAndFontAreUsedAsTheyAre) {
    SetHamburgSymbolsOverride(true);
    EXPECT_TRUE(HasHamburgSymbols());
    EXPECT_TRUE(HasSymbolFont());
    EXPECT_EQ(DisplayText("15 g 30>"), "15 g 30>");
    EXPECT_EQ(DisplayText(eng::glyph::kNorthNode), QString(QChar(char16_t(0x2039))));
    EXPECT_EQ(DisplayText(eng::glyph::kEarth), QString(QChar(char16_t(0x2030))));
    EXPECT_EQ(DisplayText("+13;10'34"), "+13;10'34");
    EXPECT_EQ(GlyphFont(12.0).families(), QStringList({"HamburgSymbols"}));
    // EXPECT failures do not abort the test, so this reset always runs before the next test.
    SetHamburgSymbolsOverride(std::nullopt);
}

TEST(HamburgSymbolsGlyphs, DetectionFollowsTheInstalledFonts) {
    SetHamburgSymbolsOverride(std::nullopt);
    bool installed = false;
    // Family names are compared case-insensitively, the same way the detection is expected to
    // match them.
    for (const QString& f : QFontDatabase::families()) {
        installed = installed || f.compare("HamburgSymbols", Qt::CaseInsensitive) == 0;
    }
    EXPECT_EQ(HasHamburgSymbols(), installed);
    if (!installed) {
        // value(0) gives an empty string on an empty list instead of indexing out of range.
        EXPECT_EQ(GlyphFont(12.0).families().value(0), "Symbola");
    }
}

}  // namespace
}  // namespace kelvaronde::platform
