/*
 * Builds the row lists the preferences pop-ups are filled with, and converts between a row and the
 * value it stands for. OpenRows looks a control name up in a fixed table of fill functions. The
 * time-zone functions place row k at -12 + 0.25 k hours. SelectTimeZone adds one extra row after
 * that grid for a zone that is off it, and SelectedTimeZone reads that row's exact hours back from
 * its item data. Year rows are offset from kFirstYear.
 */
#include "prefs/popup_rows.h"

#include <QComboBox>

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
    // A linear search over the sixteen pairs: the first pair whose name matches gives the fill,
    // and a name not in the table gets an empty list.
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

// Row 0 is -12 hours, row 48 is 0 and row 104, the last of the 105, is +14.
double TimeZoneOfRow(int row) { return -12.0 + 0.25 * row; }

QString ZoneRowText(double hours) {
    // The hours are rounded to whole minutes before they are split, so -3.2 gives 192 minutes,
    // shown as "-3:12". A value that rounds to 0 minutes gets no minus sign.
    const long long minutes = std::llround(std::fabs(hours) * 60);
    const QString sign = hours < 0 && minutes > 0 ? QStringLiteral("-") : QString();
    return sign + QString::number(minutes / 60) + QLatin1Char(':') +
           QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

std::optional<int> TimeZoneRowOf(double hours) {
    if (!std::isfinite(hours)) return std::nullopt;
    // Comparing in single precision lets a value within float rounding of a quarter hour still
    // match its row.
    const float wanted = static_cast<float>(hours);
    for (int k = 0; k < kTimeZoneRowCount; ++k) {
        if (wanted == static_cast<float>(TimeZoneOfRow(k))) return k;
    }
    return std::nullopt;
}

bool SelectTimeZone(QComboBox& box, double hours) {
    if (!std::isfinite(hours) || std::fabs(hours) > kWidestTimeZone) return false;
    if (const std::optional<int> row = TimeZoneRowOf(hours); row && *row < box.count()) {
        box.setCurrentIndex(*row);
        return true;
    }
    // The zone's own row: its text shows the hours and minutes, its data holds the hours exactly.
    const QString text = ZoneRowText(hours);
    // The first off-grid zone appends a row, and each later one overwrites that row at index
    // kTimeZoneRowCount, so there is never more than one extra row.
    if (box.count() <= kTimeZoneRowCount) {
        box.addItem(text, hours);
    } else {
        box.setItemText(kTimeZoneRowCount, text);
        box.setItemData(kTimeZoneRowCount, hours);
    }
    box.setCurrentIndex(kTimeZoneRowCount);
    return true;
}

std::optional<double> SelectedTimeZone(const QComboBox& box) {
    const int row = box.currentIndex();
    if (row < 0) return std::nullopt;
    const QVariant exact = box.itemData(row);
    // A row that carries item data, such as the extra row SelectTimeZone fills, gives its exact
    // hours. Any other row gives its grid value.
    if (exact.isValid()) return exact.toDouble();
    return TimeZoneOfRow(row);
}

int YearOfRow(int row) { return kFirstYear + row; }

std::optional<int> YearRowOf(std::int64_t year) {
    // Years before the range are clamped to the first row: 1985 gives row 85, while 1850 gives row
    // 0.
    if (year < kFirstYear) return 0;
    if (year > kLastYear) return std::nullopt;
    return static_cast<int>(year - kFirstYear);
}

}  // namespace kelvaronde::prefs
