/*
 * Works out the zone for a birth chart and computes the chart with it. The birth input becomes a
 * latitude, a longitude and a timestamp, which go to the time-zone service; its XML reply gives
 * the zone in hours. Start checks the date, then either computes at once from the user's own zone
 * or sends the request and keeps the input and natal calculation settings as pending. Finish acts
 * only while something is pending and clears it first, so each request yields at most one chart.
 * Cancel drops both the transfer and the pending state.
 */
#include "prefs/zone_lookup.h"

#include "engine/chart_cycle.h"
#include "net/xml_query.h"
#include "app/list_rows.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>

#include <array>

namespace kelvaronde::prefs {
namespace {

constexpr std::array<const char*, 12> kMonthAbbreviations = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Hour of the day of the 12-hour clock's hour (1..12).
int HourOfBirth(const BirthInput& in) { return app::HourOfDay(in.hour12 - 1, in.pm); }

}  // namespace

QString NoSuchBirthDayMessage(int month, int year, int day) {
    // A month outside 1..12 is shown as its number rather than indexing past the table.
    const QString name = month >= 1 && month <= 12
                             ? QString::fromLatin1(kMonthAbbreviations[static_cast<std::size_t>(month - 1)])
                             : QString::number(month);
    return QStringLiteral("%1 %2 has no day %3. Choose another birth date.").arg(name).arg(year).arg(day);
}

// Minutes become a fraction of a degree, and south turns negative: 51° 30' south gives -51.5.
double LatitudeOf(const BirthInput& in) {
    const double v = in.latDegrees + in.latMinutes / 60.0;
    return in.south ? -v : v;
}

// West is negative in the same way: 0° 7.5' west gives -0.125.
double LongitudeOf(const BirthInput& in) {
    const double v = in.longDegrees + in.longMinutes / 60.0;
    return in.west ? -v : v;
}

// The date and the 24-hour time of birth are read as UTC and given in seconds since 1970.
std::int64_t BirthTimestamp(const BirthInput& in) {
    const QDateTime moment(QDate(in.year, in.month, in.day), QTime(HourOfBirth(in), in.minute),
                           QTimeZone::utc());
    return moment.toSecsSinceEpoch();
}

QUrl ZoneRequestAddress(const BirthInput& in, const ServiceConfig& config) {
    // Six decimals each, joined by a comma, as in "51.500000,-0.125000".
    const QString location = QString::number(LatitudeOf(in), 'f', 6) + u',' +
                             QString::number(LongitudeOf(in), 'f', 6);
    return ServiceAddress(config.timeZoneBase, QStringLiteral("/maps/api/timezone/xml"),
                          {{"location", location},
                           {"timestamp", QString::number(BirthTimestamp(in))},
                           {"key", config.key}});
}

ZoneReply ReadZoneReply(const QByteArray& body) {
    ZoneReply reply;
    pugi::xml_document document;
    if (!net::ParseReply(body, document)) return reply;
    const std::string status = net::xqlFirstInnerText(document, "//TimeZoneResponse/status");
    // A reply without a status passes; any status other than OK leaves the reply invalid.
    if (!status.empty() && QString::fromStdString(status).trimmed() != u"OK") return reply;
    // Offsets in seconds.
    const std::optional<double> raw =
        ReplyNumber(net::xqlFirstInnerText(document, "//TimeZoneResponse/raw_offset"), -12 * 3600.0, 14 * 3600.0);
    const std::optional<double> dst =
        ReplyNumber(net::xqlFirstInnerText(document, "//TimeZoneResponse/dst_offset"), -2 * 3600.0, 2 * 3600.0);
    // Both offsets must be read, within the bounds passed: -12 to 14 hours raw, ±2 hours daylight.
    if (!raw || !dst) return reply;
    reply.valid = true;
    // Seconds become hours: a raw offset of 19800 gives 5.5.
    reply.zone = *raw / 3600.0;
    reply.dst = *dst / 3600.0;
    return reply;
}

void ComputeBirthChart(engine::ChartEngine& engine, const engine::SettingsSource& settings,
                       const BirthInput& in, double zoneHours) {
    // Degrees and minutes go in unsigned; the hemispheres go as signs, west +1 and south -1.
    engine::ComputeNatalChart(engine, settings, in.day, in.month, in.year, HourOfBirth(in),
                              in.minute, in.longDegrees, in.longMinutes, in.latDegrees,
                              in.latMinutes, zoneHours, in.west ? +1 : -1, in.south ? -1 : +1);
}

ZoneLookup::ZoneLookup(QObject* parent) : QObject(parent) {
    // A child, so that it is found under the look-up (and moves with it); still a member.
    mClient.setParent(this);
    mClient.setMaxBytes(net::kLookupReplyCap);
    mClient.setInactivityTimeout(net::kDefaultInactivityTimeout);
}

void ZoneLookup::Cancel() {
    mClient.cancel();
    mPending.reset();
}

ZoneStart ZoneLookup::Start(const BirthInput& in, const ServiceConfig& config,
                            engine::ChartEngine& engine, const engine::SettingsSource& settings) {
    // Any earlier request is dropped first, so a late reply to it finds nothing pending.
    Cancel();
    ZoneStart start;
    if (!QDate::isValid(in.year, in.month, in.day)) {
        start.message = NoSuchBirthDayMessage(in.month, in.year, in.day);
        return start;
    }
    if (in.override) {
        // No request is sent: the entered zone is used, one hour more when DST is ticked.
        ComputeBirthChart(engine, settings, in, in.zone + (in.dst ? 1.0 : 0.0));
        start.chartComputed = true;
        return start;
    }
    if (!config.hasKey()) {
        start.message = QString::fromLatin1(kZoneNoKeyMessage);
        return start;
    }
    if (!IsUsableServiceBase(config.timeZoneBase)) {
        start.message = ServiceAddressRefusedMessage(kTimeZoneSetting);
        return start;
    }
    // The settings are taken now, so the chart in Finish uses those in force when the request was
    // sent.
    mPending = Pending{in, engine::NatalChartSettingsOf(settings)};
    mClient.get(ZoneRequestAddress(in, config));
    start.sent = true;
    return start;
}

ZoneOutcome ZoneLookup::Finish(const QByteArray& body, engine::ChartEngine& engine,
                               const engine::SettingsSource& settings) {
    ZoneOutcome outcome;
    if (!mPending) return outcome;  // no request of ours is pending
    const Pending pending = *mPending;
    // Cleared before the reply is read, so an invalid reply also ends the request.
    mPending.reset();
    const ZoneReply reply = ReadZoneReply(body);
    if (!reply.valid) {
        outcome.message = QString::fromLatin1(kZoneProblemMessage);
        return outcome;
    }
    outcome.applyControls = true;
    outcome.dst = reply.dst != 0;
    // "DST" adds one hour: a daylight shift of another size goes into the zone shown, so that
    // "Override" gives the chart the same zone.
    outcome.zoneShown = outcome.dst && reply.dst != 1.0 ? reply.zone + reply.dst - 1.0 : reply.zone;
    outcome.zoneHours = reply.zone + reply.dst;
    ComputeBirthChart(engine, engine::WithNatalChartSettings(settings, pending.chartSettings), pending.in,
                      outcome.zoneHours);
    outcome.chartComputed = true;
    return outcome;
}

}  // namespace kelvaronde::prefs
