#pragma once
// Version texts, their order and their numbers.
//
// A version text is a numeric part of one to three whole numbers ("1", "1.2", "1.2.3") with an
// optional stage suffix: "d", "a" or "b" followed by the build number ("1.2b4"), or a blank
// and the build number in parentheses for a final release ("1.3.4 (232)"), or nothing (final).
// Versions are ordered as integer tuples (major, minor, revision, stage, build), so no place
// ever carries into the next; VersionToDouble gives the number that is shown and used where a
// single number is asked for.

#include <QString>

#include <compare>
#include <cstdint>

namespace kelvaronde::update::Zelk {

enum class ReleaseStage : int { Development = 0, Alpha = 1, Beta = 2, Final = 3 };

// A parsed version: the tuple that orders versions. Missing places count 0.
struct VersionKey {
    std::uint64_t major = 0;
    std::uint64_t minor = 0;
    std::uint64_t revision = 0;
    ReleaseStage stage = ReleaseStage::Final;
    std::uint64_t build = 0;

    auto operator<=>(const VersionKey&) const = default;
};

// Parses a version text with the lenient grammar (the first line of the text that matches
// is read; empty places count 0; places after the third are dropped). Takes a text; returns
// its tuple; "" gives the all-zero development tuple, below every other version. Raises
// ZelkException ("Version is not properly formatted: " + text) when no line matches, or when a
// number is too long to hold.
VersionKey ParseVersion(const QString& version);

// The version's number: (major * 1000 + minor) * 1000 + revision + stage offset (d 0, a 0.1,
// b 0.2, final 0.4) + build / 10000, in double precision in that order; 0 for "". Raises like
// ParseVersion. Only for showing and for callers that need one number: order versions with
// ParseVersion / CompareVersions.
double VersionToDouble(const QString& version);

// Orders two version texts as tuples; raises like ParseVersion.
std::strong_ordering CompareVersions(const QString& a, const QString& b);

// True when text matches the strict version grammar as a whole (the form an update record
// must have to be valid).
bool IsWellFormedVersion(const QString& text);

// The version text of this version data: "major.minor[.revision]" (revision only when above 0),
// then for a final release " (build)" when build is above 0, otherwise the stage letter and
// the build number (0 included).
QString MakeVersionString(int major, int minor, int revision, int stage, int build);

// The running program's version text, read from the application object at every call
// ("4.4.17b235").
QString AppVersionString();

// The release stage of a version text: the first "d", "a" or "b" in it (either case), else Final.
ReleaseStage StageOf(const QString& version);

}  // namespace kelvaronde::update::Zelk
