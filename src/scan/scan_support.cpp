/*
 * Builds the Qt-side inputs of a daily scan: DayMinutes walks one local day minute by minute and
 * asks the zone for each minute's offset, carrying the last good offset across skipped times;
 * ShortDateText formats the date that leads each report block; LeadingNumber reads the number a
 * box's text begins with.
 */
#include "scan/scan_support.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include "scan/day_scan.h"

namespace kelvaronde::scan {

std::vector<engine::LocalDateTime> DayMinutes(QDate day, const QTimeZone& zone) {
    std::vector<engine::LocalDateTime> minutes;
    minutes.reserve(kMinutesPerDay);
    // A skipped minute at midnight takes the offset of the evening before.
    int offsetSeconds = QDateTime(day.addDays(-1), QTime(23, 59), zone).offsetFromUtc();
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            const QTime time(hour, minute);
            const QDateTime moment(day, time, zone);
            // Qt leaves a wall-clock time that the zone skips invalid.
            if (moment.isValid() && moment.time() == time) offsetSeconds = moment.offsetFromUtc();
            engine::LocalDateTime local;
            local.year = day.year();
            local.month = day.month();
            local.day = day.day();
            local.hour = hour;
            local.minute = minute;
            // Divided in floating point so that half-hour zones keep their fraction: 19800 seconds
            // gives 5.5 hours.
            local.utcOffsetHours = offsetSeconds / 3600.0;
            minutes.push_back(local);
        }
    }
    return minutes;
}

std::string ShortDateText(QDate day) {
    return QLocale::system().toString(day, QLocale::ShortFormat).toStdString();
}

double LeadingNumber(const QString& text) {
    // Built once and shared by every call; accepts "5.", ".5" and "1e3", and a lone sign or point
    // does not match.
    static const QRegularExpression kNumber(
        QStringLiteral(R"(^\s*([+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?))"));
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch()) return 0.0;
    return match.captured(1).toDouble();
}

}  // namespace kelvaronde::scan
