// The preferences window's web look-ups: "Get" of the own place and of the birth place, "Get
// your data", and the events of their three sockets. The handlers read the controls into the
// look-ups' plain inputs and write the outcomes back; the look-ups themselves
// (place_lookup.h, zone_lookup.h) hold no widget.
//
// Each socket control (DataSocket, DataSocket1, HTTPSSocket1) gets its look-up as a child,
// made on first use, whose client's events are handed on as the socket's events. A look-up
// dies with its window, so a reply that arrives after the window closed changes nothing.

#include "prefs/prefs_window.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <array>
#include <utility>

#include "app/engine_startup.h"
#include "app/preferences.h"
#include "platform/message.h"
#include "prefs/place_lookup.h"
#include "prefs/popup_rows.h"
#include "prefs/zone_lookup.h"

namespace kelvaronde::prefs {
namespace {

using app::PreferencesModule::Preferences;

// Hands the client's events on as the socket control's events. The address handed on keeps
// neither its query (it holds the service key) nor credentials.
void Forward(net::HttpClient& client, LookupSocket* socket) {
    QObject::connect(&client, &net::HttpClient::pageReceived, socket, [socket](const net::HttpResult& r) {
        SocketReply reply;
        reply.url = r.url.toString(QUrl::RemoveQuery | QUrl::RemoveUserInfo | QUrl::RemoveFragment);
        reply.status = r.status;
        reply.headers = r.headers;
        reply.content = r.body;
        emit socket->PageReceived(reply);
    });
    QObject::connect(&client, &net::HttpClient::failed, socket, [socket](int code) { emit socket->Error(code); });
    QObject::connect(&client, &net::HttpClient::receiveProgress, socket,
                     [socket](qint64 received, qint64 total, const QByteArray& data) {
                         emit socket->ReceiveProgress(received, total, data);
                     });
}

// The look-up of type Lookup attached to socket, made on first use.
template <typename Lookup, typename... Args>
Lookup* Attached(LookupSocket* socket, Args&&... args) {
    if (socket == nullptr) return nullptr;
    if (auto* found = socket->findChild<Lookup*>(QString(), Qt::FindDirectChildrenOnly)) return found;
    auto* lookup = new Lookup(std::forward<Args>(args)..., socket);
    Forward(lookup->Socket(), socket);
    return lookup;
}

// The controls one place look-up works on.
struct PlaceControls {
    const char* socket;
    const char* field;
    const char* label;
    const char* wheel;
    std::array<const char*, 6> popups;  // lat degrees, lat minutes, N/S, long degrees, long minutes, E/W
};

constexpr PlaceControls kOwnPlace{"DataSocket", "txtPlace", "lblProg", "DataProgress",
                                  {"popLatD", "popLatM", "popNS", "popLongD", "popLongM", "popEW"}};
constexpr PlaceControls kBirthPlace{"DataSocket1", "txtNPlace", "lblProg2", "DataProgress1",
                                    {"popNLatD", "popNLatM", "popNS1", "popNLongD", "popNLongM", "popEW1"}};

void ShowIndicators(const wPrefs& w, const char* label, const char* wheel, bool shown) {
    if (auto* l = w.Get<QWidget>(label)) l->setVisible(shown);
    if (auto* p = w.Get<QWidget>(wheel)) p->setVisible(shown);
}

void Select(const wPrefs& w, const char* name, int row) {
    if (auto* box = w.Get<QComboBox>(name); box != nullptr && row >= 0 && row < box->count())
        box->setCurrentIndex(row);
}

int RowNumber(const wPrefs& w, const char* name) {
    auto* box = w.Get<QComboBox>(name);
    return box != nullptr ? box->currentText().trimmed().toInt() : 0;
}

int RowIndex(const wPrefs& w, const char* name) {
    auto* box = w.Get<QComboBox>(name);
    return box != nullptr ? box->currentIndex() : -1;
}

bool Ticked(const wPrefs& w, const char* name, int index = -1) {
    auto* button = w.Get<QAbstractButton>(name, index);
    return button != nullptr && button->isChecked();
}

void StartPlaceLookup(wPrefs& w, PlaceKind kind, const PlaceControls& c) {
    auto* field = w.Get<QLineEdit>(c.field);
    PlaceLookup* lookup = Attached<PlaceLookup>(w.Get<LookupSocket>(c.socket), kind);
    if (field == nullptr || lookup == nullptr) return;
    const PlaceStart start = lookup->Start(field->text(), ServiceConfigFrom(Preferences()));
    // A look-up still pending has been cancelled either way.
    ShowIndicators(w, c.label, c.wheel, start.sent);
    if (!start.sent) platform::ShowMessage(start.message);
}

// Applies a geocoding reply; returns it for the birth place's decimal texts.
PlaceOutcome ApplyPlaceReply(wPrefs& w, const PlaceControls& c, const SocketReply& reply) {
    ShowIndicators(w, c.label, c.wheel, false);
    const PlaceOutcome outcome = ReadPlaceReply(reply.content);
    if (!outcome.found) {
        platform::ShowMessage(outcome.message);
        return outcome;
    }
    const CoordinateChoice& choice = outcome.choice;
    Select(w, c.popups[0], choice.latDegrees);
    Select(w, c.popups[1], choice.latMinutes);
    Select(w, c.popups[2], choice.south ? 1 : 0);
    Select(w, c.popups[3], choice.longDegrees);
    Select(w, c.popups[4], choice.longMinutes);
    Select(w, c.popups[5], choice.west ? 1 : 0);
    return outcome;
}

// The Natal tab's birth data, as "Get your data" finds it.
BirthInput ReadBirthInput(const wPrefs& w) {
    BirthInput in;
    in.day = RowNumber(w, "popNDay");
    in.month = RowIndex(w, "popNMonth") + 1;
    in.year = RowNumber(w, "popNYear");
    in.hour12 = RowNumber(w, "popNTimeH");
    in.minute = RowNumber(w, "popNTimeM");
    in.pm = Ticked(w, "rDAP", 1);
    in.latDegrees = RowNumber(w, "popNLatD");
    in.latMinutes = RowNumber(w, "popNLatM");
    in.south = RowIndex(w, "popNS1") == 1;
    in.longDegrees = RowNumber(w, "popNLongD");
    in.longMinutes = RowNumber(w, "popNLongM");
    in.west = RowIndex(w, "popEW1") == 1;
    in.override = Ticked(w, "cbOverride");
    auto* zone = w.Get<QComboBox>("popNTZone");
    in.zone = zone != nullptr ? SelectedTimeZone(*zone).value_or(0.0) : 0.0;
    in.dst = Ticked(w, "cbNDST");
    return in;
}

}  // namespace

void wPrefs::BevelButton1_Action(QPushButton*) { StartPlaceLookup(*this, PlaceKind::Own, kOwnPlace); }

void wPrefs::btnNGet_Action(QPushButton*) { StartPlaceLookup(*this, PlaceKind::Birth, kBirthPlace); }

void wPrefs::DataSocket_PageReceived(LookupSocket*, const SocketReply& reply) {
    ApplyPlaceReply(*this, kOwnPlace, reply);
}

void wPrefs::DataSocket1_PageReceived(LookupSocket*, const SocketReply& reply) {
    const PlaceOutcome outcome = ApplyPlaceReply(*this, kBirthPlace, reply);
    if (!outcome.found) return;
    Lat = outcome.latText;
    Lon = outcome.lonText;
    Ready = true;
}

void wPrefs::DataSocket_ReceiveProgress(LookupSocket*, qint64, qint64 total, const QByteArray&) {
    ShowIndicators(*this, kOwnPlace.label, kOwnPlace.wheel, IndicatorsShownForProgress(total));
}

void wPrefs::DataSocket1_ReceiveProgress(LookupSocket*, qint64, qint64 total, const QByteArray&) {
    ShowIndicators(*this, kBirthPlace.label, kBirthPlace.wheel, IndicatorsShownForProgress(total));
}

void wPrefs::HTTPSSocket1_ReceiveProgress(LookupSocket* sender, qint64 received, qint64 total,
                                          const QByteArray& data) {
    DataSocket1_ReceiveProgress(sender, received, total, data);
}

// A failed look-up hides its indicators and tells the code only.
void wPrefs::DataSocket_Error(LookupSocket*, int code) {
    ShowIndicators(*this, kOwnPlace.label, kOwnPlace.wheel, false);
    ShowSocketError(code);
}

void wPrefs::DataSocket1_Error(LookupSocket*, int code) {
    ShowIndicators(*this, kBirthPlace.label, kBirthPlace.wheel, false);
    ShowSocketError(code);
}

void wPrefs::HTTPSSocket1_Error(LookupSocket* sender, int code) { DataSocket1_Error(sender, code); }

void wPrefs::btnGetData_Action(QPushButton*) {
    ZoneLookup* lookup = Attached<ZoneLookup>(Get<LookupSocket>("HTTPSSocket1"));
    if (lookup == nullptr) return;
    // The chart takes the house system, ephemeris and Part of Fortune rule the window shows.
    const engine::OverlaidSettings shown = engine::WithNatalChartSettings(Preferences(), ShownNatalChartSettings());
    const ZoneStart start =
        lookup->Start(ReadBirthInput(*this), ServiceConfigFrom(Preferences()), app::SharedEngine(), shown);
    // A look-up still pending has been cancelled either way.
    ShowIndicators(*this, kBirthPlace.label, kBirthPlace.wheel, start.sent);
    if (!start.message.isEmpty()) platform::ShowMessage(start.message);
    if (start.chartComputed) {
        DrawNatalList();
        RepaintClock();
    }
}

void wPrefs::HTTPSSocket1_PageReceived(LookupSocket* sender, const SocketReply& reply) {
    ShowIndicators(*this, kBirthPlace.label, kBirthPlace.wheel, false);
    auto* lookup = sender != nullptr ? sender->findChild<ZoneLookup*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (lookup == nullptr) return;
    const ZoneOutcome outcome = lookup->Finish(reply.content, app::SharedEngine(), Preferences());
    if (outcome.applyControls) {
        if (auto* zone = Get<QComboBox>("popNTZone")) SelectTimeZone(*zone, outcome.zoneShown);
        if (auto* dst = Get<QCheckBox>("cbNDST")) dst->setChecked(outcome.dst);
    }
    if (!outcome.message.isEmpty()) platform::ShowMessage(outcome.message);
    if (outcome.chartComputed) {
        DrawNatalList();
        RepaintClock();
    }
}

}  // namespace kelvaronde::prefs
