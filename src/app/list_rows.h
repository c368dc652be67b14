#pragma once
// Rows of number lists that several windows' pop-up menus share.

#include <QStringList>

namespace kelvaronde::app {

// Takes two whole numbers; returns the decimal texts of first to last, ascending (no leading
// zeros, a minus sign for negative numbers); empty when last < first.
QStringList NumberRows(int first, int last);

// The days of a month, "1" to "31": the day pop-ups of the scan and preferences windows.
QStringList DayOfMonthRows();

}  // namespace kelvaronde::app
