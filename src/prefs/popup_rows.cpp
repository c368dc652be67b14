#include "prefs/popup_rows.h"

#include <array>
#include <cmath>
#include <utility>

#include "app/list_rows.h"

namespace kelvaronde::prefs {

QStringList LatitudeDegreeRows() { return app::NumberRows(0, 89); }
QStringList MinuteRows() { return app::NumberRows(0, 59); }
QStringList LongitudeDegreeRows() { return app::NumberRows(0, 179); }
QStringList DayRows() { return app::DayOfMonthRows(); }
QStringList HourRows() { return app::NumberRows(1, 12); }
QStringList YearRows() { return app::NumberRows(kFirstYear, kLastYear); }
QStringList MaxHourRows() { return app::NumberRows(1, 24); }

QStringList TimeZoneRows() {
    QStringList rows;
    rows.reserve(kTimeZoneRowCount);
    // Quarter hours are exact in binary, so the shortest text has no trailing zeros.
    for (int k = 0; k < kTimeZoneRowCount; ++k) rows << QString::number(TimeZoneOfRow(k));
    return rows;
}

QStringList OpenRows(std::string_view controlName) {
    using Fill = QStringList (*)();
    static constexpr std::array<std::pair<std::string_view, Fill>, 16> kFills = {{
        {"popLatD", LatitudeDegreeRows},  {"popNLatD", LatitudeDegreeRows},
        {"popLatM", MinuteRows},          {"popLongM", MinuteRows},
        {"popNLatM", MinuteRows},         {"popNLongM", MinuteRows},
        {"popNTimeM", MinuteRows},        {"popLongD", LongitudeDegreeRows},
        {"popNLongD", LongitudeDegreeRows}, {"popNDay", DayRows},
        {"popNDay1", DayRows},            {"popNTimeH", HourRows},
        {"popNYear", YearRows},           {"popNYear1", YearRows},
        {"popNTZone", TimeZoneRows},      {"popMaxHours", MaxHourRows},
    }};
    for (const auto& [name, fill] : kFills) {
        if (name == controlName) return fill();
    }
    return {};
}

double TimeZoneOfRow(int row) { return -12.0 + 0.25 * row; }

std::optional<int> TimeZoneRowOf(double hours) {
    if (!std::isfinite(hours)) return std::nullopt;
    const float wanted = static_cast<float>(hours);
    for (int k = 0; k < kTimeZoneRowCount; ++k) {
        if (wanted == static_cast<float>(TimeZoneOfRow(k))) return k;
    }
    return std::nullopt;
}

int YearOfRow(int row) { return kFirstYear + row; }

std::optional<int> YearRowOf(std::int64_t year) {
    if (year < kFirstYear) return 0;
    if (year > kLastYear) return std::nullopt;
    return static_cast<int>(year - kFirstYear);
}

int HourOfDay(int hourRow, bool pm) {
    const int hour = hourRow + 1;  // 1 to 12
    if (hour == 12) return pm ? 12 : 0;
    return pm ? hour + 12 : hour;
}

}  // namespace kelvaronde::prefs
