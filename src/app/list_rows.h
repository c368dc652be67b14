#pragma once
// Rows of number lists that several windows' pop-up menus share.

#include <QStringList>

namespace kelvaronde::app {

// Takes two whole numbers; returns the decimal texts of first to last, ascending (no leading
// zeros, a minus sign for negative numbers); empty when last < first.
QStringList NumberRows(int first, int last);

// The days of a month, "1" to "31": the day pop-ups of the scan and preferences windows.
QStringList DayOfMonthRows();

// Takes a row of the hour list ("1" to "12", so row r is the hour r + 1) and whether "PM" is
// chosen; returns the hour of the day, 0 to 23: 12 AM is 0, 12 PM is 12, 1 PM is 13.
int HourOfDay(int hourRow, bool pm);

}  // namespace kelvaronde::app
