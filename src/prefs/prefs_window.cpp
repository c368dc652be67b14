// The preferences window: frame, construction from the design rows, event binding, the
// window's instance and its modal showing.

#include "prefs/prefs_window.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QTabBar>
#include <QTableWidget>

#include <array>

#include "platform/darkmode.h"
#include "platform/message.h"
#include "prefs/design_rows.h"
#include "prefs/lookup_service.h"
#include "prefs/popup_rows.h"
#include "prefs/prefs_widgets.h"

namespace kelvaronde::prefs {

namespace {

constexpr const char* kTitle = "Set Kelvaronde Preferences";

// A QPointer becomes null once the dialog is deleted, as WA_DeleteOnClose does on close, so
// wPrefsInstance then builds a new window.
QPointer<wPrefs>& OpenWindow() {
    static QPointer<wPrefs> window;
    return window;
}

// Empty until SetClockHooks runs; each hook is checked before it is called.
ClockHooks& InstalledClockHooks() {
    static ClockHooks hooks;
    return hooks;
}

// Empty by default, in which case ChooseColor falls back to QColorDialog.
ColorChooser& InstalledColorChooser() {
    static ColorChooser chooser;
    return chooser;
}

template <typename T>
T* Sender(const EventArgs& args) {
    // Null when the sender is absent or is not a T. ChooseColor and FillRows return at once for a
    // null sender.
    return qobject_cast<T*>(args.sender);
}

using HandlerFn = bool (*)(wPrefs&, const EventArgs&);
// The name has the form control_event, as HandlerName builds it, and run calls the window's method
// with the event's arguments.
struct Handler {
    std::string_view name;
    HandlerFn run;
};

// The window's 54 handlers by name. An Action, Open, Change or socket handler yields false; a
// MouseDown or KeyDown handler its own result.
#define KV_VOID(handler, Type) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { w.handler(Sender<Type>(a)); return false; } }
// The press position goes to the handler; its bool tells eventFilter whether to consume the press.
#define KV_MOUSE(handler) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { return w.handler(Sender<ColorSwatch>(a), a.x, a.y); } }
#define KV_KEY(handler) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { return w.handler(Sender<ColorSwatch>(a), a.key); } }
// An event that carries no reply passes one static empty SocketReply, so the handler always gets a
// reference.
#define KV_PAGE(handler) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { \
        static const SocketReply kNone; \
        w.handler(Sender<LookupSocket>(a), a.reply != nullptr ? *a.reply : kNone); \
        return false; } }
#define KV_ERROR(handler) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { w.handler(Sender<LookupSocket>(a), a.code); return false; } }
// Passes the bytes received so far, the total and the chunk of data that arrived.
#define KV_PROGRESS(handler) \
    Handler { #handler, [](wPrefs& w, const EventArgs& a) { \
        w.handler(Sender<LookupSocket>(a), a.received, a.total, a.data); return false; } }

// Built once, on first use. Dispatch finds a handler by exact name, so each name must match what
// HandlerName makes, and a name with no entry simply runs nothing. The 54 in the type, here and in
// HandlerNames, has to equal the number of entries.
const std::array<Handler, 54>& Handlers() {
    static const std::array<Handler, 54> handlers{{
        KV_VOID(btnOK_Action, QPushButton),
        KV_VOID(popLatD_Open, QComboBox),
        KV_VOID(popLatM_Open, QComboBox),
        KV_VOID(popLongD_Open, QComboBox),
        KV_VOID(popLongM_Open, QComboBox),
        KV_VOID(BevelButton1_Action, QPushButton),
        KV_VOID(popZod_Change, QComboBox),
        KV_MOUSE(rcSignColor_MouseDown),
        KV_KEY(rcVocColor_KeyDown),
        KV_MOUSE(rcVocColor_MouseDown),
        KV_KEY(rcPlanetColor_KeyDown),
        KV_MOUSE(rcPlanetColor_MouseDown),
        KV_KEY(rcPlanetCustumColor_KeyDown),
        KV_MOUSE(rcPlanetCustumColor_MouseDown),
        KV_KEY(rcNumberColor_KeyDown),
        KV_MOUSE(rcNumberColor_MouseDown),
        KV_KEY(rcRetroColor_KeyDown),
        KV_MOUSE(rcRetroColor_MouseDown),
        KV_VOID(sldPlanetsize_ValueChanged, QSlider),
        KV_MOUSE(rcAspColor_MouseDown),
        KV_VOID(popNDay_Open, QComboBox),
        KV_VOID(popNLatD_Open, QComboBox),
        KV_VOID(popNLatM_Open, QComboBox),
        KV_VOID(popNLongD_Open, QComboBox),
        KV_VOID(popNLongM_Open, QComboBox),
        KV_VOID(popNTimeH_Open, QComboBox),
        KV_VOID(popNTimeM_Open, QComboBox),
        KV_VOID(popNYear_Open, QComboBox),
        KV_VOID(btnNGet_Action, QPushButton),
        KV_VOID(btnGetData_Action, QPushButton),
        KV_VOID(popNTZone_Open, QComboBox),
        KV_KEY(rcNPlanetColor_KeyDown),
        KV_MOUSE(rcNPlanetColor_MouseDown),
        KV_KEY(rcNNumberColor_KeyDown),
        KV_MOUSE(rcNNumberColor_MouseDown),
        Handler{"cbShowOuter_MouseDown",
                [](wPrefs& w, const EventArgs& a) { return w.cbShowOuter_MouseDown(Sender<QCheckBox>(a), a.x, a.y); }},
        KV_PAGE(DataSocket_PageReceived),
        KV_ERROR(DataSocket_Error),
        KV_PAGE(DataSocket_DownloadComplete),
        KV_PROGRESS(DataSocket_ReceiveProgress),
        KV_VOID(btnCancel_Action, QPushButton),
        KV_PAGE(DataSocket1_PageReceived),
        KV_ERROR(DataSocket1_Error),
        KV_PAGE(DataSocket1_DownloadComplete),
        KV_PROGRESS(DataSocket1_ReceiveProgress),
        KV_PROGRESS(HTTPSSocket1_ReceiveProgress),
        KV_PAGE(HTTPSSocket1_PageReceived),
        KV_ERROR(HTTPSSocket1_Error),
        KV_PAGE(HTTPSSocket1_DownloadComplete),
        KV_VOID(popNYear1_Open, QComboBox),
        KV_VOID(popNDay1_Open, QComboBox),
        Handler{"ColorPicker1_ColorSelected",
                [](wPrefs& w, const EventArgs& a) {
                    w.ColorPicker1_ColorSelected(Sender<ColorPickerPanel>(a), a.color);
                    return false;
                }},
        KV_VOID(popMaxHours_Open, QComboBox),
        KV_VOID(btnCheckNow_Action, QPushButton),
    }};
    return handlers;
}

#undef KV_VOID
#undef KV_MOUSE
#undef KV_KEY
#undef KV_PAGE
#undef KV_ERROR
#undef KV_PROGRESS

// The event suffix of a handler name. An event outside this list gives an empty suffix, so its
// name ends in an underscore and matches no handler.
std::string_view EventName(ControlEvent event) {
    switch (event) {
    case kOpen: return "Open";
    case kAction: return "Action";
    case kChange: return "Change";
    case kMouseDown: return "MouseDown";
    case kKeyDown: return "KeyDown";
    case kValueChanged: return "ValueChanged";
    case kPageReceived: return "PageReceived";
    case kError: return "Error";
    case kDownloadComplete: return "DownloadComplete";
    case kReceiveProgress: return "ReceiveProgress";
    case kColorSelected: return "ColorSelected";
    default: return "";
    }
}

// Example: the row rcVocColor with kKeyDown gives "rcVocColor_KeyDown".
std::string HandlerName(const ControlRow& row, ControlEvent event) {
    return std::string(row.name) + "_" + std::string(EventName(event));
}

}  // namespace

std::span<const std::string_view> HandlerNames() {
    // The names in table order, copied once. The views point into the table's string literals, so
    // they stay valid for the life of the program.
    static const auto names = [] {
        std::array<std::string_view, 54> out{};
        for (std::size_t k = 0; k < out.size(); ++k) out[k] = Handlers()[k].name;
        return out;
    }();
    return names;
}

// Replaces every hook at once.
void SetClockHooks(ClockHooks hooks) { InstalledClockHooks() = std::move(hooks); }

ColorChooser SetColorChooser(ColorChooser chooser) {
    // Returns the chooser it replaces so that a caller can put it back; installing an empty
    // chooser brings back QColorDialog.
    ColorChooser previous = std::move(InstalledColorChooser());
    InstalledColorChooser() = std::move(chooser);
    return previous;
}

// The starting colour of every colour prompt, given in CMYK and converted to RGB.
QColor ColorDialogStart() { return QColor::fromCmykF(0.35f, 0.9f, 0.6f, 0.0f).toRgb(); }

// ---------------------------------------------------------------------------------------------
// Construction

wPrefs::wPrefs(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("wPrefs"));
    // Deleted when it closes, which also clears the pointer in OpenWindow.
    setAttribute(Qt::WA_DeleteOnClose);
    // The order matters: the frame first, then the controls, then their Open handlers, which
    // OpenControls runs only after every control exists, and last the window's own Open event.
    Layout();
    CreateControls();
    OpenControls();
    Event_Open();
    // Qt calls no close event on accept, reject or Escape: the close work runs when the
    // dialog has finished, whichever way.
    connect(this, &QDialog::finished, this, [this] { Event_Close(); });
}

wPrefs::~wPrefs() {
    Lat.clear();
    Lon.clear();
}

void wPrefs::Layout() {
    setWindowTitle(QString::fromLatin1(kTitle));
    // A movable modal dialog with a close box and a minimise box, not resizable.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    setFixedSize(kWindowWidth, kWindowHeight);
    setFont(WindowFont());
    setSizeGripEnabled(false);
}

void wPrefs::CreateControls() {
    // The builder calls Bind for each event a design row declares, so every control's handlers are
    // connected as the control is made. The tab order is applied after both row sets, once every
    // control exists.
    mBuilder = std::make_unique<WindowBuilder>(
        this, mRegistry, [this](QObject* control, const ControlRow& row, ControlEvent event) { Bind(control, row, event); });
    mBuilder->Build(FirstDesignRows());
    mBuilder->Build(SecondDesignRows());
    mBuilder->ApplyTabOrder();
    // "Show outer wheel" without a natal chart is refused whatever ticks it (Space, a shortcut);
    // so is "natal on inner", which would turn the clock by the houses of no chart.
    for (const char* name : {"cbShowOuter", "cbNatalInner"}) {
        // A name with no check box gives null and is skipped. name points to a string literal, so
        // capturing the pointer stays valid.
        if (auto* box = Get<QCheckBox>(name)) {
            connect(box, &QCheckBox::toggled, this, [this, name](bool on) {
                // Only ticking is checked; unticking passes.
                if (on) RefuseOuterWheel(name);
            });
        }
    }
    // Return in a place field runs that field's "Get", not "OK".
    for (const char* field : {"txtPlace", "txtNPlace"}) {
        // The window's filter sees these fields' key presses before the fields do; see
        // eventFilter.
        if (auto* edit = Get<QLineEdit>(field)) edit->installEventFilter(this);
    }
}

QTabBar* wPrefs::TabPanel1() const { return Get<QTabBar>("TabPanel1"); }

void wPrefs::Bind(QObject* control, const ControlRow& row, ControlEvent event) {
    // The handler name is worked out once per bound event and captured by value. Each lambda below
    // calls dispatch with the arguments its signal brings. The handler's bool becomes the lambda's
    // result, which a signal connection ignores.
    const std::string name = HandlerName(row, event);
    auto dispatch = [this, name](EventArgs args) {
        bool result = false;
        Dispatch(name, args, &result);
        return result;
    };
    switch (event) {
    case kOpen:
        break;  // run by OpenControls once every control exists
    case kAction:
        // clicked fires for mouse and keyboard presses and for click() from code, as eventFilter
        // and keyPressEvent use.
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            connect(button, &QAbstractButton::clicked, this, [dispatch, button] { dispatch({.sender = button}); });
        }
        break;
    case kChange:
        // A row the user picks; a row selected by the window's own code raises nothing.
        if (auto* box = qobject_cast<QComboBox*>(control)) {
            connect(box, &QComboBox::activated, this, [dispatch, box] { dispatch({.sender = box}); });
        }
        break;
    case kMouseDown:
        // A swatch raises its own signal. Any other widget gets the window as its event filter,
        // and eventFilter dispatches its presses by the name the registry gives.
        if (auto* swatch = qobject_cast<ColorSwatch*>(control)) {
            connect(swatch, &ColorSwatch::MouseDown, this,
                    [dispatch, swatch](int x, int y) { dispatch({.sender = swatch, .x = x, .y = y}); });
        } else if (auto* widget = qobject_cast<QWidget*>(control)) {
            widget->installEventFilter(this);
        }
        break;
    case kKeyDown:
        // Only swatches report KeyDown; for any other control a KeyDown row connects nothing.
        if (auto* swatch = qobject_cast<ColorSwatch*>(control)) {
            connect(swatch, &ColorSwatch::KeyDown, this,
                    [dispatch, swatch](const QString& key) { dispatch({.sender = swatch, .key = key}); });
        }
        break;
    case kValueChanged:
        if (auto* slider = qobject_cast<QSlider*>(control)) {
            // valueChanged also fires when code sets the value, unlike Change on pop-ups.
            connect(slider, &QSlider::valueChanged, this, [dispatch, slider] { dispatch({.sender = slider}); });
        }
        break;
    case kPageReceived:
        if (auto* socket = qobject_cast<LookupSocket*>(control)) {
            connect(socket, &LookupSocket::PageReceived, this,
                    [dispatch, socket](const SocketReply& reply) { dispatch({.sender = socket, .reply = &reply}); });
        }
        break;
    case kError:
        if (auto* socket = qobject_cast<LookupSocket*>(control)) {
            connect(socket, &LookupSocket::Error, this,
                    [dispatch, socket](int code) { dispatch({.sender = socket, .code = code}); });
        }
        break;
    case kDownloadComplete:
        if (auto* socket = qobject_cast<LookupSocket*>(control)) {
            connect(socket, &LookupSocket::DownloadComplete, this,
                    [dispatch, socket](const SocketReply& reply) { dispatch({.sender = socket, .reply = &reply}); });
        }
        break;
    case kReceiveProgress:
        if (auto* socket = qobject_cast<LookupSocket*>(control)) {
            connect(socket, &LookupSocket::ReceiveProgress, this,
                    [dispatch, socket](qint64 received, qint64 total, const QByteArray& data) {
                        dispatch({.sender = socket, .received = received, .total = total, .data = data});
                    });
        }
        break;
    case kColorSelected:
        if (auto* picker = qobject_cast<ColorPickerPanel*>(control)) {
            connect(picker, &ColorPickerPanel::ColorSelected, this,
                    [dispatch, picker](const QColor& color) { dispatch({.sender = picker, .color = color}); });
        }
        break;
    // kOpen rows and unknown events connect nothing here.
    default:
        break;
    }
}

// A linear search by name. The return value says whether a handler exists. result is written only
// when one ran, so otherwise it keeps the value the caller gave it.
bool wPrefs::Dispatch(std::string_view name, const EventArgs& args, bool* result) {
    for (const Handler& handler : Handlers()) {
        if (handler.name == name) {
            const bool r = handler.run(*this, args);
            if (result != nullptr) *result = r;
            return true;
        }
    }
    return false;
}

void wPrefs::OpenControls() {
    for (const auto& built : mBuilder->Controls()) {
        // events is a bit mask; only rows that declare kOpen run an Open handler, and they run in
        // the builder's order.
        if ((built.row->events & kOpen) == 0) continue;
        Dispatch(HandlerName(*built.row, kOpen), {.sender = built.control});
    }
    // Qt selects row 0 when rows are added to an empty pop-up; a design selection beyond the
    // design rows applies now that the rows are there.
    for (const auto& built : mBuilder->Controls()) {
        auto* box = qobject_cast<QComboBox*>(built.control);
        if (box == nullptr) continue;
        const QVariant designRow = box->property("designRow");
        // Example: a pop-up with 12 rows and designRow 7 selects row 7; with designRow 12 it keeps
        // row 0. setCurrentIndex does not raise activated, so no Change handler runs.
        if (designRow.isValid() && designRow.toInt() < box->count()) box->setCurrentIndex(designRow.toInt());
    }
}

bool wPrefs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Return or Enter in a place field clicks that field's Get button, but only if the
            // button exists and is enabled.
            const char* get = watched == Control("txtPlace") ? "BevelButton1"
                              : watched == Control("txtNPlace") ? "btnNGet"
                                                                : nullptr;
            if (get != nullptr) {
                if (auto* button = Get<QPushButton>(get); button != nullptr && button->isEnabled()) button->click();
                // The key is consumed even when no click happens, so Return in these fields never
                // reaches the dialog's default button.
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress) {
        std::string name;
        int index = -1;
        // Only widgets the registry knows are dispatched, as those that Bind's MouseDown case gave
        // this filter. Example: cbShowOuter_MouseDown returning true keeps the check box from ever
        // seeing the press.
        if (mRegistry.NameOf(watched, &name, &index)) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            bool claimed = false;
            Dispatch(name + "_MouseDown", {.sender = watched, .x = at.x(), .y = at.y()}, &claimed);
            if (claimed) return true;
        }
    }
    // Other events, unnamed widgets and presses no handler claims go on to QDialog's handling.
    return QDialog::eventFilter(watched, event);
}

void wPrefs::keyPressEvent(QKeyEvent* event) {
    // Escape presses "Cancel".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking Cancel runs btnCancel_Action. Without a Cancel button, or with a modifier held,
        // QDialog handles Escape itself by rejecting.
        if (auto* cancel = Get<QPushButton>("btnCancel")) {
            cancel->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void wPrefs::reject() { QDialog::reject(); }

// ---------------------------------------------------------------------------------------------
// Window events

void wPrefs::RepaintClock() {
    // Does nothing until a repaint hook is installed.
    if (InstalledClockHooks().repaint) InstalledClockHooks().repaint();
}

// ---------------------------------------------------------------------------------------------
// Handlers

// The list fills: each appends its rows to the pop-up that raised the event, selecting nothing.
void wPrefs::FillRows(QComboBox* sender) {
    if (sender == nullptr) return;
    std::string name;
    // A null sender or a control unknown to the registry adds nothing. OpenRows gives the rows for
    // the control's name, and each call appends them.
    if (!mRegistry.NameOf(sender, &name, nullptr)) return;
    sender->addItems(OpenRows(name));
}

void wPrefs::popLatD_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popLatM_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popLongD_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popLongM_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNDay_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNLatD_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNLatM_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNLongD_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNLongM_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNTimeH_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNTimeM_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNYear_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNTZone_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNYear1_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popNDay1_Open(QComboBox* sender) { FillRows(sender); }
void wPrefs::popMaxHours_Open(QComboBox* sender) { FillRows(sender); }

void wPrefs::ChooseColor(ColorSwatch* swatch) {
    if (swatch == nullptr) return;
    const QString prompt = QString::fromLatin1(kColorPrompt);
    std::optional<QColor> chosen;
    // An installed chooser replaces QColorDialog. Either one may give no colour, and only a valid
    // colour is stored.
    if (InstalledColorChooser()) {
        chosen = InstalledColorChooser()(this, prompt, ColorDialogStart());
    } else {
        const QColor color = QColorDialog::getColor(ColorDialogStart(), this, prompt);
        // QColorDialog returns an invalid colour when the user cancels, so the swatch then keeps
        // its colour.
        if (color.isValid()) chosen = color;
    }
    if (chosen && chosen->isValid()) swatch->SetFillColor(*chosen);
}

// Each swatch's press and key open the same modal chooser. The position and key text are unused,
// and each handler returns false, claiming nothing.
bool wPrefs::rcSignColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcVocColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcVocColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcPlanetColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcPlanetColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcNumberColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcNumberColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcRetroColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcRetroColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcNPlanetColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcNPlanetColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcNNumberColor_KeyDown(ColorSwatch* sender, const QString&) { ChooseColor(sender); return false; }
bool wPrefs::rcNNumberColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcPlanetCustumColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }
bool wPrefs::rcAspColor_MouseDown(ColorSwatch* sender, int, int) { ChooseColor(sender); return false; }

// A key on the custom row opens the non-modal picker; its choice goes to this swatch.
bool wPrefs::rcPlanetCustumColor_KeyDown(ColorSwatch* sender, const QString&) {
    // The swatch is remembered until the panel reports a choice. If the swatch is deleted first,
    // the null check in ColorPicker1_ColorSelected drops the choice.
    mPickerTarget = sender;
    if (auto* picker = Get<ColorPickerPanel>("ColorPicker1")) {
        picker->Open(QString::fromLatin1(kColorPrompt), ColorDialogStart(), QRect(10, 10, 100, 100));
    }
    return false;
}

void wPrefs::sldPlanetsize_ValueChanged(QSlider*) {}

// The web look-ups: the handlers that start them and receive their sockets' events are in
// prefs_lookups.cpp. No request of the window downloads into a file.
void wPrefs::DataSocket_DownloadComplete(LookupSocket*, const SocketReply&) {}
void wPrefs::DataSocket1_DownloadComplete(LookupSocket*, const SocketReply&) {}
void wPrefs::HTTPSSocket1_DownloadComplete(LookupSocket*, const SocketReply&) {}

void wPrefs::ShowSocketError(int code) {
    // Shows the text ErrorCodeMessage gives for the code.
    platform::ShowMessage(ErrorCodeMessage(code));
}

void wPrefs::ColorPicker1_ColorSelected(ColorPickerPanel*, const QColor& color) {
    // Ignored when no swatch is waiting or the colour is invalid.
    if (!mPickerTarget.isNull() && color.isValid()) mPickerTarget->SetFillColor(color);
}

// ---------------------------------------------------------------------------------------------
// Instance

wPrefs* OpenPrefsWindow() { return OpenWindow().data(); }

wPrefs* wPrefsInstance() {
    // The open window is reused while it exists.
    if (!OpenWindow().isNull()) return OpenWindow().data();
    // The parent comes from the clock window hook when one is installed, and is null otherwise.
    QWidget* clock = InstalledClockHooks().window ? InstalledClockHooks().window() : nullptr;
    // Owned by the clock window when there is one; otherwise it deletes itself when closed.
    auto* window = new wPrefs(clock);
    // Stored so that later calls and OpenPrefsWindow find this window until it is deleted.
    OpenWindow() = window;
    return window;
}

bool ShowPreferencesWindow() {
    wPrefs* window = wPrefsInstance();
    // A window that is already showing is brought to the front instead of starting a second modal
    // loop.
    if (window->isVisible()) {
        window->raise();
        window->activateWindow();
        return true;
    }
    // Blocks until the dialog finishes; the result of exec is not passed on, and the function
    // returns true either way.
    window->exec();
    return true;
}

}  // namespace kelvaronde::prefs
