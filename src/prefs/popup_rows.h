#pragma once
// The rows that the preferences window's pop-up menus receive from their Open handlers, and
// the conversions between a row of those lists and the value it stands for.

#include <QStringList>

class QComboBox;

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelvaronde::prefs {

inline constexpr int kFirstYear = 1900;
inline constexpr int kLastYear = 2099;
inline constexpr int kTimeZoneRowCount = 105;  // -12 to +14 hours (the civil zones) in quarter hours

QStringList LatitudeDegreeRows();   // "0" to "89"
QStringList MinuteRows();           // "0" to "59": minutes of arc or of time
QStringList LongitudeDegreeRows();  // "0" to "179"
QStringList DayRows();              // "1" to "31", the scan window's day list too
QStringList HourRows();             // "1" to "12": hours of the 12-hour clock
QStringList YearRows();             // "1900" to "2099"
QStringList TimeZoneRows();         // "-12", "-11.75", ..., "-0.25", "0", "0.25", ..., "14"
QStringList MaxHourRows();          // "1" to "24", appended after the design row "2"

// Takes a control name; returns the rows that control's Open handler appends (popLatD,
// popNLatD, popLatM, popLongM, popNLatM, popNLongM, popNTimeM, popLongD, popNLongD, popNDay,
// popNDay1, popNTimeH, popNYear, popNYear1, popNTZone, popMaxHours); empty for any other name.
QStringList OpenRows(std::string_view controlName);

// Time-zone rows: row k stands for -12 + 0.25 k hours.
double TimeZoneOfRow(int row);
// The text of a zone's own row (off the quarter-hour grid): its hours and minutes, rounded to
// the minute, as "h:mm" with a "-" west of Greenwich: 0.3427777 hours is "0:21", -3.2 is
// "-3:12".
QString ZoneRowText(double hours);
// Takes hours; returns the row whose number equals them in single precision (so a stored
// quarter hour always finds its row), or nullopt for a value off the quarter-hour grid, outside
// -12 to 14 or not finite.
std::optional<int> TimeZoneRowOf(double hours);

// The widest zone a time-zone pop-up takes, in hours either side of Greenwich.
inline constexpr double kWidestTimeZone = 24.0;

// Takes a time-zone pop-up filled with TimeZoneRows and hours; selects the row of those hours.
// Hours that have no row (off the quarter-hour grid) get one row of their own after the grid,
// showing them as ZoneRowText and holding them exactly; a later zone without a row takes that row over.
// False, selecting nothing, for hours that are not finite or beyond kWidestTimeZone.
bool SelectTimeZone(QComboBox& box, double hours);

// The hours of the selected row of a time-zone pop-up; nullopt when no row is selected.
std::optional<double> SelectedTimeZone(const QComboBox& box);

// Year rows: row r stands for 1900 + r. A year before 1900 selects the first row; a year after
// 2099 has no row (nullopt).
int YearOfRow(int row);
std::optional<int> YearRowOf(std::int64_t year);

}  // namespace kelvaronde::prefs
