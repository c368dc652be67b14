/*
 * Builds the decimal rows of numbered pop-up lists and turns an hour-list row with AM or PM into
 * the hour of the day.
 */
#include "app/list_rows.h"

namespace kelvaronde::app {

QStringList NumberRows(int first, int last) {
    QStringList rows;
    if (last < first) return rows;
    rows.reserve(last - first + 1);
    for (int n = first; n <= last; ++n) rows << QString::number(n);
    return rows;
}

QStringList DayOfMonthRows() { return NumberRows(1, 31); }

int HourOfDay(int hourRow, bool pm) {
    const int hour = hourRow + 1;  // 1 to 12
    // Row 11 is hour 12, so AM gives 0 and PM gives 12, while row 0 with PM gives 13.
    if (hour == 12) return pm ? 12 : 0;
    return pm ? hour + 12 : hour;
}

}  // namespace kelvaronde::app
