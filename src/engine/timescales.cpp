#include "engine/timescales.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/chart_engine.h"

namespace kelvaronde::engine {

std::int64_t JulianDayNumber(std::int64_t month, std::int64_t day, std::int64_t year) {
    // Months counted from March of year -4800; March is month 0 of each year in this count.
    const std::int64_t n = 12 * (year + 4800) + month - 3;
    const double nd = static_cast<double>(n);
    const double m = nd - 12.0 * std::floor(nd / 12.0);
    const auto a = static_cast<std::int64_t>(std::trunc((2.0 * m + 7.0 + 365.0 * nd) / 12.0));
    const std::int64_t j =
        a + day + static_cast<std::int64_t>(std::floor(nd / 48.0)) - 32083;  // Julian calendar
    if (j >= 2299172) {
        return j + static_cast<std::int64_t>(std::floor(nd / 4800.0)) -
               static_cast<std::int64_t>(std::floor(nd / 1200.0)) + 38;
    }
    return j;
}

void SplitHours(double hours, std::int64_t& wholeHours, std::int64_t& minutes,
                std::int64_t& seconds) {
    wholeHours = 0;
    minutes = 0;
    seconds = 0;
    // The working value is single precision: every assignment to v rounds to float.
    float v = static_cast<float>(hours + 1.0 / 7200.0);
    if (!std::isfinite(v)) return;
    const double h = std::floor(static_cast<double>(v));
    v = static_cast<float>(static_cast<double>(v) - h);
    const double m = std::floor(60.0 * static_cast<double>(v));
    v = static_cast<float>(static_cast<double>(v) - m / 60.0);
    const double s = std::floor(3600.0 * static_cast<double>(v));
    wholeHours = static_cast<std::int64_t>(h);
    minutes = static_cast<std::int64_t>(m);
    seconds = static_cast<std::int64_t>(s);
}

double ObliquityOf(double centuries) {
    return (23.452294 - 0.0130125 * centuries) * kPi / 180.0;
}

void SiderealTimeAndObliquity(ChartEngine& engine, std::int64_t julianDay, double hours,
                              double& localSiderealTime, double& centuries, double& obliquity,
                              double longitude, std::string& siderealTimeText) {
    const double jd = static_cast<double>(julianDay);
    const double t = (jd - 2415020.0 + hours / 24.0 - 0.5) / 36525.0;
    centuries = t;
    // Formed on its own, not as t + 1/36525.
    engine.JulianCenturiesNextDay = (jd - 2415019.0 + hours / 24.0 - 0.5) / 36525.0;

    // Sidereal time in degrees; t carries the fraction of the day, so the hours go in unscaled.
    const double theta =
        (6.6460656 + 2400.0513 * t + 0.0000258 * t * t + hours) * 15.0 - longitude;
    double lst = Mod360(theta) / 15.0;
    // An angle too large to reduce exactly (a longitude far beyond any place) can come out
    // just below 0; brought up by 24 hours it can round to 24.
    if (lst < 0) lst += 24.0;
    if (lst >= 24.0) lst = 0.0;
    localSiderealTime = lst;

    obliquity = ObliquityOf(t);

    std::int64_t h = 0;
    std::int64_t m = 0;
    std::int64_t s = 0;
    SplitHours(lst, h, m, s);
    siderealTimeText =
        std::to_string(h) + "H" + std::to_string(m) + "M" + std::to_string(s) + "S";

    // Sidereal zodiac: the offset is minus the true ayanamsa (mean ayanamsa at 1900 plus the
    // general precession since, with the two main nutation terms).
    if (engine.ZodiacOffset != 0) {
        const double node = Mod360((933060.0 - 6962911.0 * t + 7.5 * t * t) / 3600.0);
        const double twiceSun = (2013816.0 + 259205536.0 * t) / 3600.0;
        engine.ZodiacOffset = (17.23 * std::sin(node * kRadiansPerDegree) +
                               1.27 * std::sin(twiceSun * kRadiansPerDegree) -
                               (5025.64 + 1.11 * t) * t - 84038.27) /
                              3600.0;
    }
}

}  // namespace kelvaronde::engine
