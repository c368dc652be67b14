#include "platform/glyphs.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace kelvaronde::platform {

namespace {

// Each letter of the symbol font and what shows it without that font. The letters of signs,
// bodies, aspects and marks never coincide, so one table serves every text.
struct GlyphMapping {
    char16_t letter;
    const char16_t* shown;
};

constexpr GlyphMapping kUnicodeGlyphs[] = {
    // Signs, Aries to Pisces.
    {u'a', u"\u2648"}, {u's', u"\u2649"}, {u'd', u"\u264A"}, {u'f', u"\u264B"},
    {u'g', u"\u264C"}, {u'h', u"\u264D"}, {u'j', u"\u264E"}, {u'k', u"\u264F"},
    {u'l', u"\u2650"}, {u'z', u"\u2651"}, {u'x', u"\u2652"}, {u'c', u"\u2653"},
    // Bodies.
    {u'Q', u"\u2609"},       // Sun
    {u'\u2030', u"\u2641"},  // Earth (heliocentric mode)
    {u'W', u"\u263D"},       // Moon
    {u'E', u"\u263F"},       // Mercury
    {u'R', u"\u2640"},       // Venus
    {u'T', u"\u2642"},       // Mars
    {u'Y', u"\u2643"},       // Jupiter
    {u'U', u"\u2644"},       // Saturn
    {u'I', u"\u2645"},       // Uranus
    {u'O', u"\u2646"},       // Neptune
    {u'P', u"\u2647"},       // Pluto
    {u'\u2039', u"\u260A"},  // North Node
    {u'{', u"\u260A"},       // North Node as the preferences labels write it
    {u'M', u"\u26B7"},       // Chiron
    {u'Z', u"AC"},           // Ascendant: no Unicode symbol
    {u'X', u"MC"},           // Midheaven: no Unicode symbol
    {u'<', u"\u2297"},       // Part of Fortune
    // Aspects ("?", the custom aspect, stays as it is).
    {u'q', u"\u260C"},  // conjunction
    {u'i', u"\u26BA"},  // semi-sextile
    {u'y', u"\u2220"},  // semi-square
    {u't', u"\u26B9"},  // sextile
    {u'r', u"\u25A1"},  // square
    {u'e', u"\u25B3"},  // trine
    {u'u', u"\u26BC"},  // sesquiquadrate
    {u'o', u"\u26BB"},  // quincunx
    {u'w', u"\u260D"},  // opposition
    // Marks ("+", "-", "=", "_" and blanks stay as they are).
    {u';', u"\u00B0"},   // degree
    {u'\'', u"\u2032"},  // minute
    {u'>', u"\u211E"},   // retrograde
    {u'#', u"N"},        // declination north
    {u'%', u"S"},        // declination south
};

std::optional<bool>& HamburgSymbolsOverride() {
    static std::optional<bool> value;
    return value;
}

bool FamilyInstalled(const QString& family) {
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.compare(family, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Looks a family up once; before the application object exists the font list is not
// available, so nothing is remembered then.
bool CachedFamilyInstalled(std::optional<bool>& cache, const char* family) {
    if (cache) return *cache;
    if (QGuiApplication::instance() == nullptr) return false;
    cache = FamilyInstalled(QString::fromLatin1(family));
    return *cache;
}

}  // namespace

bool HasHamburgSymbols() {
    if (HamburgSymbolsOverride()) return *HamburgSymbolsOverride();
    static std::optional<bool> installed;
    return CachedFamilyInstalled(installed, kHamburgSymbolsFamily);
}

bool HasSymbolFont() {
    if (HasHamburgSymbols()) return true;
    static std::optional<bool> installed;
    return CachedFamilyInstalled(installed, kFallbackSymbolFamily);
}

void SetHamburgSymbolsOverride(std::optional<bool> installed) {
    HamburgSymbolsOverride() = installed;
}

// Takes an engine text (UTF-8 symbol-font letters); returns the text to draw with
// GlyphFont: unchanged with "HamburgSymbols", else with each glyph letter replaced.
QString DisplayText(std::string_view engineText) {
    const QString text =
        QString::fromUtf8(engineText.data(), static_cast<qsizetype>(engineText.size()));
    if (HasHamburgSymbols()) return text;
    QString shown;
    shown.reserve(text.size() + 4);
    for (const QChar ch : text) {
        const GlyphMapping* found = nullptr;
        for (const GlyphMapping& m : kUnicodeGlyphs) {
            if (m.letter == ch.unicode()) {
                found = &m;
                break;
            }
        }
        if (found)
            shown += QString::fromUtf16(found->shown);
        else
            shown += ch;
    }
    return shown;
}

QFont GlyphFont(const QFont& base) {
    QFont font(base);
    if (HasHamburgSymbols()) {
        font.setFamilies({QString::fromLatin1(kHamburgSymbolsFamily)});
    } else {
        font.setFamilies({QString::fromLatin1(kFallbackSymbolFamily),
                          QString::fromLatin1(kFallbackTextFamily)});
    }
    return font;
}

QFont GlyphFont(double pointSize) {
    QFont font;
    if (pointSize > 0) font.setPointSizeF(pointSize);
    return GlyphFont(font);
}

}  // namespace kelvaronde::platform
