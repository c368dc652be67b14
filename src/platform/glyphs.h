#pragma once
// The glyph layer: how an engine text in the letters of the astrological symbol font reaches
// the screen. When the font family "HamburgSymbols" is installed, texts are drawn in it as
// they are. Otherwise every glyph letter becomes its Unicode astrological symbol, drawn with
// "Symbola" (the symbols) and "DejaVu Sans" (the rest); digits, blanks and other punctuation
// pass through unchanged.
//
// Only symbol-font texts go through here (glyphs, position, speed, declination and orb
// texts); plain names such as "Sun" are shown as they are, never mapped.
//
// Use on the UI thread. Before the QGuiApplication exists no font is found installed.

#include <QFont>
#include <QString>

#include <optional>
#include <string_view>

namespace kelvaronde::platform {

inline constexpr const char* kHamburgSymbolsFamily = "HamburgSymbols";
inline constexpr const char* kFallbackSymbolFamily = "Symbola";
inline constexpr const char* kFallbackTextFamily = "DejaVu Sans";

// True when the font family "HamburgSymbols" is installed (letter case ignored). The font
// list is read once and remembered.
bool HasHamburgSymbols();

// True when glyphs can be shown as symbols: "HamburgSymbols" or the fallback "Symbola" is
// installed.
bool HasSymbolFont();

// Forces the answer of HasHamburgSymbols for tests; std::nullopt gives the font list's
// answer back.
void SetHamburgSymbolsOverride(std::optional<bool> installed);

// The text to draw for an engine text (UTF-8): the text itself with "HamburgSymbols";
// otherwise each glyph letter replaced by its Unicode symbol (see glyphs.cpp for the table),
// e.g. "15 g 30>" -> "15 ♌ 30℞", "+13;10'34" -> "+13°10′34", "23#26" -> "23N26".
QString DisplayText(std::string_view engineText);

// The font for symbol-font texts: `base` (size, weight, style kept) with its family set to
// "HamburgSymbols", or to "Symbola" with "DejaVu Sans" after it.
QFont GlyphFont(const QFont& base);
QFont GlyphFont(double pointSize);

}  // namespace kelvaronde::platform
