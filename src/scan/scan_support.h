#pragma once
// Qt-side helpers of the daily scan: the minutes of a local day with their offsets from UT,
// the day's short date, and the numbers typed into the window's boxes.

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <string>
#include <vector>

#include "engine/chart_cycle.h"

namespace kelvaronde::scan {

// Takes a calendar day and a time zone; returns the day's 1,440 wall-clock minutes 0.00 ..
// 23.59 in order, each with the zone's offset from UT in hours in force at that minute. A
// minute repeated when the clocks go back takes the offset the zone gives that wall-clock
// time; a minute the clocks skip takes the offset in force just before the skip.
std::vector<engine::LocalDateTime> DayMinutes(QDate day, const QTimeZone& zone);

// The lead of the report's blocks: the day's short date in the system's local style.
std::string ShortDateText(QDate day);

// Takes a box's text; returns the number it begins with after any blanks (sign, digits,
// decimal point and exponent), or 0 when it begins with none: "15" -> 15, "1.5x" -> 1.5,
// " -2" -> -2, "abc" -> 0.
double LeadingNumber(const QString& text);

}  // namespace kelvaronde::scan
