/*
 * Reads version texts such as "1.2.3b4" or "1.0 (5)" as three places, a release stage and a build,
 * and writes them back. Parse applies a lenient grammar to the first line that matches.
 * ParseVersion turns its parts into the VersionKey that CompareVersions orders by, and
 * VersionToDouble folds them into one number. A malformed non-empty text raises ZelkException.
 */
#include "update/versions.h"

#include "app/app.h"
#include "update/updater_exception.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>

namespace kelvaronde::update::Zelk {
namespace {

// The parts of a version text as the lenient grammar finds them.
struct VersionParts {
    std::array<std::uint64_t, 3> places{};
    QChar letter;  // 'd', 'a', 'b' (lower case), or null for a final release
    std::uint64_t build = 0;
};

[[noreturn]] void RaiseMalformed(const QString& version) {
    throw ZelkException(QStringLiteral("Version is not properly formatted: ") + version,
                        QStringLiteral("Zelk.VersionToDouble"));
}

// A place or build of decimal digits ("" counts 0); raises when it does not fit 64 bits.
std::uint64_t Number(const QString& digits, const QString& version) {
    if (digits.isEmpty()) return 0;
    bool ok = false;
    const std::uint64_t n = digits.toULongLong(&ok, 10);
    // toULongLong fails for a value past 64 bits, and such a value is treated as malformed.
    if (!ok) RaiseMalformed(version);
    return n;
}

// Takes a non-empty version text; returns its parts from the first line that matches the
// lenient grammar, or raises.
VersionParts Parse(const QString& version) {
    // Multi-line and case-insensitive; group 2 is the stage letter or the blank before a
    // build in parentheses, group 3 the build digits.
    static const QRegularExpression kParse(
        QStringLiteral(R"((?mi-Us)^([\d.]+)(?|([dab])(\d+)|( )\((\d+)\))?$)"));
    const QRegularExpressionMatch m = kParse.match(version);
    if (!m.hasMatch()) RaiseMalformed(version);

    VersionParts parts;
    const QStringList items = m.captured(1).split(QLatin1Char('.'));
    for (int i = 0; i < 3 && i < items.size(); ++i) parts.places[i] = Number(items[i], version);
    // For "1.0 (5)", group 2 holds the blank, which is not a stage letter, so the letter stays
    // null, the stage is Final and the build is 5.
    const QString letter = m.captured(2).toLower();
    if (letter == QLatin1String("d") || letter == QLatin1String("a") || letter == QLatin1String("b")) {
        parts.letter = letter.at(0);
    }
    parts.build = Number(m.captured(3), version);
    return parts;
}

ReleaseStage StageOfLetter(QChar letter) {
    if (letter == QLatin1Char('d')) return ReleaseStage::Development;
    if (letter == QLatin1Char('a')) return ReleaseStage::Alpha;
    if (letter == QLatin1Char('b')) return ReleaseStage::Beta;
    return ReleaseStage::Final;
}

}  // namespace

VersionKey ParseVersion(const QString& version) {
    // An empty text gives all zeros at Development instead of raising.
    if (version.isEmpty()) return VersionKey{0, 0, 0, ReleaseStage::Development, 0};
    const VersionParts p = Parse(version);
    return VersionKey{p.places[0], p.places[1], p.places[2], StageOfLetter(p.letter), p.build};
}

double VersionToDouble(const QString& version) {
    if (version.isEmpty()) return 0;
    const VersionParts p = Parse(version);
    double n = 0;
    // Each place takes three decimal digits. "1.2.3b4" gives 1002003, beta adds 0.2 and build 4
    // adds 0.0004, which makes 1002003.2004.
    for (const std::uint64_t place : p.places) n = 1000 * n + static_cast<double>(place);
    switch (StageOfLetter(p.letter)) {
    case ReleaseStage::Development: break;
    case ReleaseStage::Alpha: n += 0.1; break;
    case ReleaseStage::Beta: n += 0.2; break;
    case ReleaseStage::Final: n += 0.4; break;
    }
    return static_cast<double>(p.build) / 10000 + n;
}

std::strong_ordering CompareVersions(const QString& a, const QString& b) {
    return ParseVersion(a) <=> ParseVersion(b);
}

bool IsWellFormedVersion(const QString& text) {
    // Stricter than Parse: it tests the whole text, allows one to three places with none empty and
    // a single blank before a parenthesised build, and accepts upper-case letters.
    static const QRegularExpression kValid(
        QStringLiteral(R"((?mi-Us)\A\d+(\.\d+){0,2}(?:[dab]\d+|\x20\(\d+\))?\z)"));
    return kValid.match(text).hasMatch();
}

QString MakeVersionString(int major, int minor, int revision, int stage, int build) {
    QString text = QString::number(major) + QLatin1Char('.') + QString::number(minor);
    // A zero revision is left out: (1, 2, 0, Final, 0) gives "1.2", and (1, 2, 3, Final, 7) gives
    // "1.2.3 (7)".
    if (revision > 0) text += QLatin1Char('.') + QString::number(revision);
    if (stage == static_cast<int>(ReleaseStage::Final)) {
        if (build > 0) text += QStringLiteral(" (") + QString::number(build) + QLatin1Char(')');
        return text;
    }
    static constexpr std::array<char, 3> kLetters = {'d', 'a', 'b'};
    // A non-final code from 0 to 2 picks d, a or b in that order, and any other code picks d. The
    // build is written even when it is 0, as in "2.0a0".
    const char letter = stage >= 0 && stage < 3 ? kLetters[static_cast<std::size_t>(stage)] : 'd';
    return text + QLatin1Char(letter) + QString::number(build);
}

QString AppVersionString() {
    const app::App& a = app::AppInstance();
    return MakeVersionString(a.MajorVersion(), a.MinorVersion(), a.BugVersion(), static_cast<int>(a.StageCode()),
                             a.NonReleaseVersion());
}

ReleaseStage StageOf(const QString& version) {
    // Looks only for the first d, a or b in any case, without parsing, so "1.0 (5)" and any text
    // without those letters count as Final.
    for (const QChar c : version) {
        const QChar lower = c.toLower();
        if (lower == QLatin1Char('d') || lower == QLatin1Char('a') || lower == QLatin1Char('b')) {
            return StageOfLetter(lower);
        }
    }
    return ReleaseStage::Final;
}

}  // namespace kelvaronde::update::Zelk
