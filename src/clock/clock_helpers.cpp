/*
 * Pure helpers for the clock window: they shift a moment by whole minutes, convert a date value
 * for the chart engine or the system clock, size and place controls, build titles, settle the
 * timer period, read the wheel rotation and build help addresses. None keeps state, so they can be
 * called in any order.
 */
#include "clock/clock_helpers.h"

#include <cmath>

#include "engine/chart_engine.h"

namespace kelvaronde::clock {

QDateTime ShiftedMoment(const QDateTime& now, int shiftMinutes) {
    // Adding seconds moves the instant and lets the date value carry the fields (and pick the
    // local offset that holds at the new instant), so the result is exactly now + v minutes.
    return now.addSecs(static_cast<qint64>(shiftMinutes) * 60);
}

engine::LocalDateTime ToLocalDateTime(const QDateTime& moment) {
    engine::LocalDateTime local;
    const QDate date = moment.date();
    const QTime time = moment.time();
    local.year = date.year();
    local.month = date.month();
    local.day = date.day();
    local.hour = time.hour();
    local.minute = time.minute();
    // offsetFromUtc is in seconds, so 19800 s becomes 5.5 hours.
    local.utcOffsetHours = static_cast<double>(moment.offsetFromUtc()) / 3600.0;
    return local;
}

std::chrono::system_clock::time_point ToTimePoint(const QDateTime& moment) {
    // Only the instant counts, so the same moment in any zone gives the same time point.
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(moment.toMSecsSinceEpoch()));
}

int SliderWidthFor(int windowWidth) {
    return static_cast<int>(std::trunc(static_cast<double>(windowWidth) / 4.0));
}

ButtonPlaces PlaceButtons(int canvasWidth, int sliderTop, int doubleWheelWidth, int swapWidth) {
    ButtonPlaces places;
    // With canvas 768 and both widths 54, "2Wheel" goes to x 660 and "Swap" to 714, ending at the
    // right edge.
    places.doubleWheel = QPoint(canvasWidth - (doubleWheelWidth + swapWidth), sliderTop);
    places.swap = QPoint(places.doubleWheel.x() + doubleWheelWidth, places.doubleWheel.y());
    return places;
}

namespace {

QString DateAndTime(const QDateTime& moment, const QLocale& locale) {
    return locale.toString(moment.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           locale.toString(moment.time(), QLocale::ShortFormat);
}

}  // namespace

QString TickTitle(const QDateTime& moment, const QLocale& locale) {
    return QStringLiteral("Kelvaronde 4 - ") + DateAndTime(moment, locale);
}

QString ShiftedTitle(const QDateTime& moment, const QLocale& locale) {
    return QStringLiteral("Kelvaronde - ") + DateAndTime(moment, locale) + QLatin1Char('*');
}

int PeriodAfterTick(int periodMs) {
    // Only the 100 ms start value is replaced, so calling this on every tick changes nothing after
    // the first.
    return periodMs == kFirstTickPeriodMs ? kTickPeriodMs : periodMs;
}

double WheelRotation(const engine::ChartEngine& engine) {
    return engine.NatalInner ? engine.NatalCusps[1] : engine.TransitCusps[1];
}

QUrl HelpPageUrl(const QString& webHost, const QString& path) {
    QString host = webHost.trimmed();
    if (host.isEmpty()) return {};
    // Without a scheme, QUrl would read a bare host as a path, leaving host() empty and the
    // address rejected.
    if (!host.contains(QLatin1String("://"))) host.prepend(QLatin1String("https://"));
    QUrl url(host, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return {};
    // Any given scheme becomes https; path, query and fragment from webHost are replaced.
    url.setScheme(QStringLiteral("https"));
    url.setPath(path);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

}  // namespace kelvaronde::clock
