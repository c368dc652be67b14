#include "engine/aspects.h"

#include <algorithm>
#include <cmath>

#include "engine/texts.h"

namespace kelvaronde::engine {
namespace {

// Display switches of the aspect kinds, read from the settings the first time a pair needs
// one within one list computation, then kept until that computation ends.
class ShowSwitches {
public:
    explicit ShowSwitches(const SettingsSource& settings) : settings_(settings) { state_.fill(-1); }

    bool On(const AspectKind& kind) {
        auto& s = state_[static_cast<std::size_t>(kind.index)];
        if (s < 0) s = settings_.Get(kind.showKey).toBool() ? 1 : 0;
        return s == 1;
    }

private:
    const SettingsSource& settings_;
    std::array<signed char, 10> state_{};
};

// The aspect a pair makes, if any.
struct FoundAspect {
    const AspectKind* kind = nullptr;
    double angle = 0;      // exact angle in degrees
    double deviation = 0;  // |separation - angle| in degrees
};

// A custom angle beyond this is no angle at all; it also keeps the orb text's integer safe.
constexpr double kCustomAngleLimit = 1.0e6;

// Angles of the fixed kinds in test order, held apart for a tight test loop.
constexpr std::array<double, 9> kKindAngles = [] {
    std::array<double, 9> a{};
    for (std::size_t k = 0; k < a.size(); ++k) a[k] = kAspectKinds[k].angle;
    return a;
}();

// The orbs of one list in test order (the nine fixed kinds, then the custom one), widened to
// double for the fixed kinds' tests and kept single for the custom kind's.
struct TestOrbs {
    std::array<double, 9> fixed{};
    double widestFixed = 0;  // the largest of fixed
    float custom = 0;
};

// Takes a separation in degrees; returns its distance from the nearest multiple of 15
// degrees. Every fixed aspect angle is such a multiple, so no fixed kind lies closer.
double DistanceFromMultipleOf15(double s) {
    const double k = std::floor(s * (1.0 / 15.0));  // any neighbour will do: three are tried
    const double below = std::fabs(s - 15.0 * (k - 1.0));
    const double at = std::fabs(s - 15.0 * k);
    const double above = std::fabs(s - 15.0 * (k + 1.0));
    return std::min(std::min(below, at), above);
}

// Takes two longitudes in degrees; returns their separation folded into 0..180, held in
// single precision as the aspect tests use it.
float Separation(double lon1, double lon2) {
    float sep = static_cast<float>(std::fabs(lon1 - lon2));
    if (sep > 180.0f) sep = static_cast<float>(std::fabs(static_cast<double>(sep) - 360.0));
    return sep;
}

// Takes a separation (degrees, single precision), the orbs, the custom angle and the display
// switches; returns the first kind in test order that lies within its orb (the limit
// included) and is switched on. The fixed kinds compare in double precision; the custom kind
// subtracts in single precision.
FoundAspect FindAspect(float sep, const TestOrbs& orbs, double customAngle, ShowSwitches& show) {
    const double s = static_cast<double>(sep);
    // Which fixed kinds lie within their orbs, found without branching on each kind; with
    // narrow orbs most separations are far from every fixed angle and skip the test.
    unsigned within = 0;
    const bool nearFixedAngle = !(DistanceFromMultipleOf15(s) > orbs.widestFixed);
    for (std::size_t k = 0; nearFixedAngle && k < kKindAngles.size(); ++k) {
        within |= static_cast<unsigned>(std::fabs(s - kKindAngles[k]) <= orbs.fixed[k]) << k;
    }
    for (std::size_t k = 0; within != 0; ++k, within >>= 1) {
        if ((within & 1u) != 0 && show.On(kAspectKinds[k])) {
            return {&kAspectKinds[k], kKindAngles[k], std::fabs(s - kKindAngles[k])};
        }
    }
    if (std::fabs(customAngle) <= kCustomAngleLimit) {
        const float dev = std::fabs(sep - static_cast<float>(customAngle));
        if (static_cast<double>(dev) <= static_cast<double>(orbs.custom) &&
            show.On(kCustomAspectKind)) {
            return {&kCustomAspectKind, customAngle, static_cast<double>(dev)};
        }
    }
    return {};
}

// Writes one entry of a pair list: the aspect's glyph and orb text, or the no-aspect texts.
void WriteEntry(const FoundAspect& found, std::string_view mark, std::string& glyph,
                std::string& orbText) {
    if (found.kind == nullptr) {
        if (orbText != kNoAspectOrbText) orbText = kNoAspectOrbText;
        if (glyph != kNoAspectGlyph) glyph = kNoAspectGlyph;
        return;
    }
    orbText = OrbText(found.deviation, mark);
    glyph = found.kind->glyph;
}

}  // namespace

std::int64_t ArcMinutes(double fraction) {
    const double m = std::round(fraction * 60.0);
    if (!std::isfinite(m)) return 0;
    return static_cast<std::int64_t>(m);
}

std::string ApplyingMark(double lon1, double speed1, double lon2, double speed2, double angle) {
    auto fold = [](double s) {
        if (s < 0) s += 360.0;
        if (s > 180.0) s = 360.0 - s;
        return std::fabs(s);
    };
    const double h = std::fabs(angle - fold(lon1 - lon2));
    const double later1 = lon1 + speed1 / 1440.0;
    const double later2 = lon2 + speed2 / 1440.0;
    const double r = std::fabs(angle - fold(later1 - later2));
    if (std::fabs(h - r) == 0.0) return std::string(glyph::kExact);
    if (h > r) return std::string(glyph::kPlus);
    return std::string(glyph::kMinus);
}

std::string OrbText(double deviation, std::string_view mark) {
    if (!(deviation >= 0.0 && deviation <= kCustomAngleLimit + 360.0)) deviation = 0.0;
    const double whole = std::floor(deviation);
    const float fraction = static_cast<float>(deviation - whole);
    std::int64_t degrees = static_cast<std::int64_t>(whole);
    std::int64_t minutes = ArcMinutes(static_cast<double>(fraction));
    if (minutes >= 60) {
        degrees += minutes / 60;
        minutes %= 60;
    }
    std::string text;
    text.reserve(8);
    AppendTwoDigitField(text, static_cast<double>(degrees));
    text += glyph::kDegree;
    AppendTwoDigitField(text, static_cast<double>(minutes));
    text += mark;
    return text;
}

void TransitAspects(const BodyDoubles& longitudes, const BodyDoubles& speeds,
                    const AspectOrbs& orbs, double customAngle, const SettingsSource& settings,
                    PairTexts& glyphs, PairTexts& orbTexts) {
    ShowSwitches show(settings);
    TestOrbs testOrbs;
    for (std::size_t k = 0; k < kAspectKinds.size(); ++k) {
        testOrbs.fixed[k] = static_cast<double>(orbs[static_cast<std::size_t>(kAspectKinds[k].index)]);
    }
    testOrbs.widestFixed = *std::max_element(testOrbs.fixed.begin(), testOrbs.fixed.end());
    testOrbs.custom = orbs[kCustomAspect];
    int n = 1;
    for (int i = 1; i <= 13; ++i) {
        for (int j = i + 1; j <= 15; ++j, ++n) {
            const float sep = Separation(longitudes[i], longitudes[j]);
            const FoundAspect found = FindAspect(sep, testOrbs, customAngle, show);
            const std::string mark =
                found.kind ? ApplyingMark(longitudes[i], speeds[i], longitudes[j], speeds[j],
                                          found.angle)
                           : std::string();
            WriteEntry(found, mark, glyphs[n], orbTexts[n]);
        }
    }
}

void NatalAspects(const BodyDoubles& transitLongitudes, const BodyDoubles& transitSpeeds,
                  const BodyDoubles& natalLongitudes, float orb, double customAngle,
                  const SettingsSource& settings, PairTexts& glyphs, PairTexts& orbTexts) {
    ShowSwitches show(settings);
    TestOrbs testOrbs;
    testOrbs.fixed.fill(static_cast<double>(orb));
    testOrbs.widestFixed = static_cast<double>(orb);
    testOrbs.custom = orb;
    int n = 1;
    for (int i = 1; i <= 13; ++i) {
        for (int j = 1; j <= 15; ++j, ++n) {
            const float sep = Separation(transitLongitudes[i], natalLongitudes[j]);
            const FoundAspect found = FindAspect(sep, testOrbs, customAngle, show);
            const std::string mark =
                found.kind ? ApplyingMark(transitLongitudes[i], transitSpeeds[i],
                                          natalLongitudes[j], 0.0, found.angle)
                           : std::string();
            WriteEntry(found, mark, glyphs[n], orbTexts[n]);
        }
    }
}

}  // namespace kelvaronde::engine
