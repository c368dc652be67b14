// The preferences window's settings: loading every bound key into its control when the window
// opens, writing every control back on "OK", the natal list, and the engine refresh.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include <string>

#include "app/app.h"
#include "app/default_settings.h"
#include "app/engine_startup.h"
#include "app/preferences.h"
#include "app/qt_color.h"
#include "engine/chart_cycle.h"
#include "engine/tables.h"
#include "platform/darkmode.h"
#include "platform/glyphs.h"
#include "platform/message.h"
#include "prefs/popup_rows.h"
#include "prefs/prefs_widgets.h"
#include "prefs/prefs_window.h"
#include "prefs/settings_bindings.h"

namespace kelvaronde::prefs {

namespace {

using app::PreferencesModule::Preferences;
using engine::SettingValue;

SettingValue DefaultOf(std::string_view key) {
    const app::DefaultSetting* d = app::FindDefaultSetting(key);
    return d != nullptr ? d->Value() : SettingValue();
}

constexpr std::uint32_t kHelpTextColor = 0x004080;
constexpr std::uint32_t kDarkHelpTextColor = 0xF9D346;

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening

void wPrefs::Event_Open() {
    engine::ChartEngine& engine = app::SharedEngine();
    mNatalAtOpen = engine;
    mZodiacAtOpen = Preferences().Get("Zodiac").toDouble();

    LoadSettings(1, 3);
    // The natal texts stay as the engine built them, retrograde marks included; they are built
    // here only when missing.
    if (engine.HasNatalChart() && engine.NatalPositionTexts[1].empty()) engine::BuildNatalTexts(engine);
    DrawNatalList();

    // Help texts and their marks in the rows' dark blue (kHelpBlue) are unreadable on a dark
    // window: all of them take the light yellow (the instruction on the Outer Wheel page and
    // the two arrow marks as well as the help labels, so that no dark-blue text is left).
    if (platform::IsDarkMode()) {
        for (const auto& built : Builder().Controls()) {
            if (built.row->kind != ControlKind::Label || built.row->color != kHelpTextColor) continue;
            if (auto* label = qobject_cast<QLabel*>(built.control)) {
                QPalette colours = label->palette();
                colours.setColor(QPalette::WindowText, QColor::fromRgb(kDarkHelpTextColor));
                label->setPalette(colours);
            }
        }
    }
    LoadSettings(4, 6);
}

void wPrefs::LoadSettings(int firstStep, int lastStep) {
    auto& store = Preferences();
    for (const SettingBinding* b : LoadOrder()) {
        if (b == nullptr || b->loadStep < firstStep || b->loadStep > lastStep || (b->flags & kWriteOnly) != 0) continue;
        const SettingValue stored = store.Get(b->key);
        const SettingValue fallback = DefaultOf(b->key);
        QObject* control = Control(b->control, b->index);
        switch (b->kind) {
        case ValueKind::Text: {
            const QString text = QString::fromStdString(stored.isEmpty() ? fallback.toText() : stored.toText());
            if (auto* field = qobject_cast<QLineEdit*>(control)) field->setText(text);
            else if (auto* label = qobject_cast<QLabel*>(control)) label->setText(text);
            break;
        }
        case ValueKind::TimeZoneRow: {
            auto* box = qobject_cast<QComboBox*>(control);
            if (box == nullptr) break;
            // Any zone of the world finds its row (one of its own when it is off the grid); a
            // value that is no zone selects the row of the key's default.
            const bool number = stored.kind() == SettingValue::Kind::Int || stored.kind() == SettingValue::Kind::Double;
            if (!number || !SelectTimeZone(*box, stored.toDouble())) SelectTimeZone(*box, fallback.toDouble());
            break;
        }
        case ValueKind::Row:
        case ValueKind::DayRow:
        case ValueKind::YearRow: {
            auto* box = qobject_cast<QComboBox*>(control);
            if (box == nullptr) break;
            // A stored value outside the rows selects the row of the key's default.
            std::optional<int> row = RowFromStored(b->kind, stored, box->count());
            if (!row) row = RowFromStored(b->kind, fallback, box->count());
            box->setCurrentIndex(row.value_or(0));
            break;
        }
        case ValueKind::RadioPair: {
            std::optional<int> element = RowFromStored(b->kind, stored, 2);
            if (!element) element = RowFromStored(b->kind, fallback, 2);
            if (auto* radio = Get<QRadioButton>(b->control, element.value_or(0))) radio->setChecked(true);
            break;
        }
        case ValueKind::CheckBox:
        case ValueKind::InvertedCheckBox: {
            std::optional<bool> on = CheckedFromStored(b->kind, stored);
            if (!on) on = CheckedFromStored(b->kind, fallback);
            // No double wheel without a natal chart, whatever the file says.
            if ((b->key == "ShowOuter" || b->key == "NatalInner") && !app::SharedEngine().HasNatalChart()) on = false;
            if (auto* box = qobject_cast<QAbstractButton*>(control)) {
                // Loading sets the box; it is no user's choice ("Show outer wheel" included).
                const QSignalBlocker quiet(box);
                box->setChecked(on.value_or(false));
            }
            break;
        }
        case ValueKind::Colour: {
            std::optional<engine::Color> colour = ColourFromStored(stored);
            if (!colour) colour = ColourFromStored(fallback);
            if (auto* swatch = qobject_cast<ColorSwatch*>(control)) swatch->SetFillColor(app::ToQColor(colour.value_or(0)));
            break;
        }
        case ValueKind::Slider: {
            auto* slider = qobject_cast<QSlider*>(control);
            if (slider == nullptr) break;
            const auto inRange = [slider](const SettingValue& v) {
                return (v.kind() == SettingValue::Kind::Int || v.kind() == SettingValue::Kind::Double) &&
                       v.toDouble() >= slider->minimum() && v.toDouble() <= slider->maximum();
            };
            const SettingValue& value = inRange(stored) ? stored : fallback;
            slider->setValue(static_cast<int>(value.toInt()));
            break;
        }
        case ValueKind::NatalPosition:
        case ValueKind::NatalCusp:
        case ValueKind::NatalChartSetting:
            break;
        }
    }
}

void wPrefs::DrawNatalList() {
    auto* list = Get<QTableWidget>("lstNatalPos");
    if (list == nullptr) return;
    const engine::ChartEngine& engine = app::SharedEngine();
    list->setRowCount(0);
    const auto cell = [](const std::string& text) {
        auto* item = new QTableWidgetItem(platform::DisplayText(text));
        item->setTextAlignment(Qt::AlignCenter);
        return item;
    };
    // Without a natal chart the engine's natal texts are those of no chart (0° Aries and the
    // like): the positions and cusps stay blank rather than show a chart that does not exist.
    const bool chart = engine.HasNatalChart();
    const auto natal = [&](const std::string& text) { return cell(chart ? text : std::string()); };
    for (int i = 1; i <= engine::kBodyCount; ++i) {
        const int row = list->rowCount();
        list->insertRow(row);
        list->setItem(row, 0, cell(std::string(engine::ShownGlyph(engine.BodyGlyphs[static_cast<std::size_t>(i)]))));
        list->setItem(row, 1, natal(engine.NatalPositionTexts[static_cast<std::size_t>(i)]));
    }
    for (int h = 1; h <= 12; ++h) {
        list->setItem(h - 1, 2, cell(std::to_string(h)));
        list->setItem(h - 1, 3, natal(engine.NatalCuspTexts[static_cast<std::size_t>(h)]));
    }
    // The rows decide whether a scroll bar takes part of the width.
    if (auto* shared = qobject_cast<ShareColumnsList*>(list)) shared->FitColumns();
}

// ---------------------------------------------------------------------------------------------
// Confirming

std::optional<SettingValue> wPrefs::StoredValue(const SettingBinding& b) const {
    const engine::ChartEngine& engine = app::SharedEngine();
    QObject* control = b.control.empty() ? nullptr : Control(b.control, b.index);
    switch (b.kind) {
    case ValueKind::Text:
        // A label shows a value that is written where it changes ("LastUpdated" by the
        // update check, which may complete while the window is open): the store keeps it.
        if (auto* field = qobject_cast<QLineEdit*>(control)) return SettingValue(field->text().toStdString());
        break;
    case ValueKind::Row:
    case ValueKind::DayRow:
    case ValueKind::YearRow:
        if (auto* box = qobject_cast<QComboBox*>(control)) return StoredFromRow(b.kind, box->currentIndex());
        break;
    case ValueKind::TimeZoneRow:
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            if (const std::optional<double> zone = SelectedTimeZone(*box)) return SettingValue(*zone);
        }
        break;
    case ValueKind::RadioPair:
        if (auto* am = Get<QRadioButton>(b.control, 0)) return StoredFromRow(b.kind, am->isChecked() ? 0 : 1);
        break;
    case ValueKind::CheckBox:
        if (auto* box = qobject_cast<QAbstractButton*>(control)) return SettingValue(box->isChecked());
        break;
    case ValueKind::InvertedCheckBox:
        if (auto* box = qobject_cast<QAbstractButton*>(control)) return SettingValue(!box->isChecked());
        break;
    case ValueKind::Colour:
        if (auto* swatch = qobject_cast<ColorSwatch*>(control)) {
            return SettingValue(SettingValue::colorText(app::FromQColor(swatch->FillColor())));
        }
        break;
    case ValueKind::Slider:
        if (auto* slider = qobject_cast<QSlider*>(control)) return SettingValue(static_cast<std::int64_t>(slider->value()));
        break;
    case ValueKind::NatalPosition:
        return SettingValue(engine.NatalPositions[static_cast<std::size_t>(b.index)]);
    case ValueKind::NatalCusp:
        return SettingValue(engine.NatalCusps[static_cast<std::size_t>(b.index)]);
    case ValueKind::NatalChartSetting:
        // Unknown (no natal chart, or one whose birth data are not known): the key's default.
        if (!engine.NatalSettings) return DefaultOf(b.key);
        return SettingValue((*engine.NatalSettings)[static_cast<std::size_t>(b.index)]);
    }
    return std::nullopt;
}

void wPrefs::StoreSettings() {
    auto& store = Preferences();
    for (const SettingBinding& b : StoreOrder()) {
        if (const std::optional<SettingValue> value = StoredValue(b)) store.Set(b.key, *value);
    }
    // The engine takes the settings just written as the start-up reads them, and the natal
    // chart becomes what the next start makes of them: birth data confirmed without "Get your
    // data" that no longer give it leave it without birth data and calculation settings of its
    // own, and birth data set back to ones that give it again bring them back. Its values are
    // written once more, so that the file says what the running program holds.
    engine::ChartEngine& engine = app::SharedEngine();
    app::LoadEngineSettings(engine, store);
    app::LoadNatalChart(engine, store);
    for (const SettingBinding& b : StoreOrder()) {
        if (b.kind != ValueKind::NatalPosition && b.kind != ValueKind::NatalCusp &&
            b.kind != ValueKind::NatalChartSetting) {
            continue;
        }
        if (const std::optional<SettingValue> value = StoredValue(b)) store.Set(b.key, *value);
    }
}

engine::NatalChartSettings wPrefs::ShownNatalChartSettings() const {
    engine::NatalChartSettings shown{};
    for (std::size_t k = 0; k < shown.size(); ++k) {
        const std::string_view key = engine::kNatalChartSettingKeys[k];
        const SettingBinding* b = FindBinding(key);
        const std::optional<SettingValue> value = b != nullptr ? StoredValue(*b) : std::nullopt;
        shown[k] = value.value_or(Preferences().Get(key)).toInt();
    }
    return shown;
}

void wPrefs::btnOK_Action(QPushButton*) {
    auto& store = Preferences();
    // Also refreshes the engine's copies of the switches and colours, through the start-up's
    // own reading.
    StoreSettings();
    engine::ChartEngine& engine = app::SharedEngine();
    // A store that cannot save has told the user so at start-up.
    if (!store.Save() && store.CanSave()) platform::ShowMessage(QString::fromLatin1(kSavePreferencesFailedMessage));
    app::LoadDoubleWheelSwitches(engine, store);
    accept();
}

void wPrefs::btnCancel_Action(QPushButton*) { QDialog::reject(); }

void wPrefs::RestoreNatalChart() {
    engine::ChartEngine& engine = app::SharedEngine();
    engine::AdoptNatalChart(engine, mNatalAtOpen);
    // The zodiac was written at once and stays: the chart of the opening follows it.
    if (Preferences().Get("Zodiac").toDouble() != mZodiacAtOpen) NatalChartFollowsZodiac();
}

void wPrefs::NatalChartFollowsZodiac() {
    engine::ChartEngine& engine = app::SharedEngine();
    if (!engine.HasNatalChart()) return;
    if (engine::RecomputeNatalChart(engine, Preferences()) || mToldNatalKeepsZodiac) return;
    mToldNatalKeepsZodiac = true;
    platform::ShowMessage(QString::fromLatin1(kNatalChartKeepsZodiacMessage));
}

void wPrefs::Event_Close() {
    // Anything but "OK" discards the window's natal chart.
    if (result() != QDialog::Accepted) RestoreNatalChart();
    RepaintClock();
}

// ---------------------------------------------------------------------------------------------
// Handlers that touch the settings

void wPrefs::popZod_Change(QComboBox* sender) {
    if (sender == nullptr || sender->currentIndex() < 0) return;
    Preferences().Set("Zodiac", SettingValue(sender->currentIndex()));
    // The natal chart is always in the zodiac of the transits it is compared with.
    NatalChartFollowsZodiac();
    DrawNatalList();
}

bool wPrefs::RefuseOuterWheel(std::string_view name) {
    if (app::SharedEngine().HasNatalChart()) return false;
    if (auto* box = Get<QCheckBox>(name)) {
        const QSignalBlocker quiet(box);
        box->setChecked(false);
    }
    platform::ShowMessage(QString::fromLatin1(kNeedNatalChartMessage));
    return true;
}

bool wPrefs::cbShowOuter_MouseDown(QCheckBox*, int, int) {
    // Without a natal chart the press is claimed, so the box does not tick on release.
    return RefuseOuterWheel();
}

void wPrefs::btnCheckNow_Action(QPushButton*) {
    // The check records the time of a completed check and saves it itself; the label shows the
    // new time once it is recorded (the check runs on after this handler returns).
    QPointer<wPrefs> self(this);
    app::AppInstance().CheckForUpdate([self] {
        if (self == nullptr) return;
        if (auto* label = self->Get<QLabel>("lblUpdates")) {
            label->setText(QString::fromStdString(Preferences().Get("LastUpdated").toText()));
        }
    });
}

}  // namespace kelvaronde::prefs
