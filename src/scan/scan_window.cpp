#include "scan/scan_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimeZone>
#include <QTimer>

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

#include "app/engine_startup.h"
#include "app/list_rows.h"
#include "app/preferences.h"
#include "app/window_place.h"
#include "platform/glyphs.h"
#include "platform/message.h"
#include "platform/now.h"
#include "platform/text_fit.h"
#include "platform/window_front.h"
#include "engine/aspects.h"
#include "engine/tables.h"
#include "scan/day_scan.h"
#include "scan/scan_support.h"
#include "scan/scan_thread.h"

namespace kelvaronde::scan {
namespace {

using app::PreferencesModule::Preferences;

constexpr int kWidth = 283;
constexpr int kHeight = 586;
constexpr int kProgressPeriodMs = 250;
constexpr int kYearsOffered = 10;
constexpr std::array<const char*, 12> kMonthRows = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

ClockAccess& InstalledClockAccess() {
    static ClockAccess access;
    return access;
}

QPointer<frmScan>& OpenScanWindow() {
    static QPointer<frmScan> window;
    return window;
}

ClockParts ReachClock() {
    const ClockAccess& access = InstalledClockAccess();
    return access ? access() : ClockParts{};
}

// The report as the text area shows it, each line on its own. A line's lead (the date and
// time, up to the first two blanks) is plain text; the rest, the pair and its orb, goes
// through the glyph layer.
QString ShownReport(const std::string& report) {
    const std::string_view all(report);
    QString text;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\r', start);
        const bool ended = end != std::string_view::npos;
        if (!ended) end = all.size();
        const std::string_view line = all.substr(start, end - start);
        std::size_t glyphs = line.find("  ");
        if (glyphs == std::string_view::npos) glyphs = 0;
        const std::string_view lead = line.substr(0, glyphs);
        text += QString::fromUtf8(lead.data(), static_cast<qsizetype>(lead.size()));
        text += platform::DisplayText(line.substr(glyphs));
        if (ended) text += QLatin1Char('\n');
        start = end + 1;
    }
    return text;
}

// The widest report line the text area may show, as it shows it: the widest short date of the
// years offered, the widest time of day, the widest pair of bodies with the widest aspect
// glyph, and the widest orb text. Measured with the area's font.
QString WidestReportLine(const QFont& font, int firstYear) {
    const QFontMetrics fm(font);
    auto widest = [&](const std::vector<std::string>& texts, bool glyphs) {
        std::string best;
        int bestWidth = -1;
        for (const std::string& text : texts) {
            const QString shown = glyphs ? platform::DisplayText(text) : QString::fromStdString(text);
            const int width = fm.horizontalAdvance(shown);
            if (width > bestWidth) {
                bestWidth = width;
                best = text;
            }
        }
        return best;
    };
    std::vector<std::string> dates;
    for (int year = firstYear; year < firstYear + kYearsOffered; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 22, 28}) dates.push_back(ShortDateText(QDate(year, month, day)));
        }
    }
    std::vector<std::string> times;
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) times.push_back(MinuteTimeText(hour, minute));
    }
    std::vector<std::string> bodies{std::string(engine::glyph::kEarth)};
    for (int i = engine::kSun; i <= DayScan::kLastScannedBody; ++i) {
        bodies.emplace_back(engine::kBodyGlyphs[static_cast<std::size_t>(i)]);
    }
    std::vector<std::string> aspects;
    for (const std::string_view glyph : engine::kAspectGlyphs) aspects.emplace_back(glyph);
    std::vector<std::string> orbs;
    for (int degrees = 0; degrees < 10; ++degrees) {
        for (const char* mark : {"+", "-", "="}) orbs.push_back(engine::OrbText(degrees + 59.0 / 60, mark));
    }
    const std::string body = widest(bodies, true);
    return ShownReport(ReportLine(ReportLead(widest(dates, false), widest(times, false)),
                                  body + widest(aspects, true) + body, widest(orbs, true)));
}

}  // namespace

void SetClockAccess(ClockAccess access) { InstalledClockAccess() = std::move(access); }

QString NoSuchDayMessage(const QString& monthAbbreviation, int year, int day) {
    return QStringLiteral("%1 %2 has no day %3. Choose another date.")
        .arg(monthAbbreviation)
        .arg(year)
        .arg(day);
}

frmScan::frmScan(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmScan"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // The controls' own opening steps.
    popNDay_Open();
    popNYear_Open();
    // Every text is in place: captions, labels and the date and orb boxes show whole at the
    // desktop's font, and the frame its whole title.
    platform::FitTextBoxes(this);
    platform::FitTitle(this);
    // A scan still running when the program quits is stopped before anything goes away.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        mClosed = true;
        StopScan();
    });
}

frmScan::~frmScan() {
    mClosed = true;
    StopScan();
}

void frmScan::Layout() {
    setWindowTitle(QStringLiteral("Transit Scan"));
    // An ordinary window frame with a minimise button only: no close box, no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint);
    setFixedSize(kWidth, kHeight);
}

void frmScan::CreateControls() {
    auto place = [](QWidget* w, const char* name, int left, int top, int width, int height) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(left, top, width, height);
    };

    mOK = new QPushButton(QStringLiteral("Scan"), this);
    place(mOK, "btnOK", 181, 61, 80, 20);
    mOK->setDefault(true);
    connect(mOK, &QPushButton::clicked, this, &frmScan::btnOK_Action);

    mCancel = new QPushButton(QStringLiteral("Close"), this);
    place(mCancel, "btnCancel", 93, 61, 80, 20);
    mCancel->setAutoDefault(false);
    connect(mCancel, &QPushButton::clicked, this, &frmScan::btnCancel_Action);

    auto orbBox = [this, &place](const char* name, int left, int width, const QStringList& rows,
                                 int selected) {
        auto* box = new QComboBox(this);
        place(box, name, left, 29, width, 20);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);
        box->addItems(rows);
        box->setCurrentIndex(selected);
        return box;
    };
    QStringList degreeRows;
    for (int d = 0; d <= 10; ++d) degreeRows << QString::number(d);
    mDeg = orbBox("optDeg", 149, 44, degreeRows, 0);
    mMin = orbBox("optMin", 205, 56, {QStringLiteral("0"), QStringLiteral("15"),
                                      QStringLiteral("30"), QStringLiteral("45")},
                  1);

    place(new QLabel(QStringLiteral("Scan orb:"), this), "Label1", 27, 29, 54, 20);

    auto* degreeSign = new QLabel(platform::DisplayText(engine::glyph::kDegree), this);
    // The degree sign between the two orb boxes. A 7 by 7 box would clip a 22-point glyph
    // away entirely (the sign sits about 7 pixels below the top of its line), so the box
    // takes the row's height and the sign's width (its ink spans 9 pixels from the second
    // column), starting at 195 so that it ends where the minutes box (left 205) begins.
    place(degreeSign, "Label2", 195, 29, 10, 20);
    degreeSign->setFont(platform::GlyphFont(22.0));
    degreeSign->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    mMonth = new QComboBox(this);
    place(mMonth, "popNMonth", 127, 6, 63, 20);
    for (const char* month : kMonthRows) mMonth->addItem(QString::fromLatin1(month));
    mMonth->setCurrentIndex(0);

    place(new QLabel(QStringLiteral("Date"), this), "Label3", 27, 7, 29, 21);

    mDay = new QComboBox(this);
    place(mDay, "popNDay", 68, 5, 58, 20);

    mYear = new QComboBox(this);
    place(mYear, "popNYear", 196, 6, 65, 20);

    mText = new QPlainTextEdit(this);
    place(mText, "txtScan", 20, 117, 243, 449);
    mText->setFont(platform::GlyphFont(QApplication::font()));
    // The area is as wide as its longest line, so that no report line wraps.
    platform::SetWidestLine(mText, WidestReportLine(mText->font(), platform::CurrentDate().year()));
    mText->setReadOnly(false);
    mText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    mText->setFrameShape(QFrame::StyledPanel);
    // Dark text on a light ground in a light palette, light on dark in a dark one: the
    // palette's own text colours.

    mProgress = new QProgressBar(this);
    place(mProgress, "progScan", 27, 93, 225, 20);
    mProgress->setRange(0, kMinutesPerDay);
    mProgress->setValue(0);
    mProgress->setTextVisible(false);

    mClear = new QPushButton(QStringLiteral("Clear"), this);
    place(mClear, "PushButton1", 20, 61, 69, 20);
    mClear->setAutoDefault(false);
    connect(mClear, &QPushButton::clicked, this, &frmScan::PushButton1_Action);

    mTimer = new QTimer(this);
    mTimer->setObjectName(QStringLiteral("Timer1"));
    mTimer->setInterval(kProgressPeriodMs);
    mTimer->setSingleShot(false);
    connect(mTimer, &QTimer::timeout, this, &frmScan::Timer1_Action);
    mTimer->start();

    setTabOrder(mOK, mCancel);
    setTabOrder(mCancel, mDeg);
    setTabOrder(mDeg, mMin);
    setTabOrder(mMin, mMonth);
    setTabOrder(mMonth, mDay);
    setTabOrder(mDay, mYear);
    setTabOrder(mYear, mText);
    setTabOrder(mText, mClear);
    // The degree sign keeps its box, which shows only the sign's ink (FitTextBoxes).
    platform::KeepTextBox(degreeSign);
}

// ---------------------------------------------------------------------------------------------
// Opening, closing, date pop-ups, Clear

void frmScan::popNDay_Open() { mDay->addItems(app::DayOfMonthRows()); }

void frmScan::popNYear_Open() {
    const int year = platform::CurrentDate().year();
    mYear->addItems(app::NumberRows(year, year + kYearsOffered - 1));
}

void frmScan::Event_Open() {
    const QDate today = platform::CurrentDate();
    // The window's own size (kWidth by kHeight), or more where the desktop's font needs it;
    // held within the screen it opens on, on a screen smaller than the window.
    const QRect place = app::StoredWindowGeometry("SWindowTop", "SWindowLeft", size());
    setFixedSize(place.size());
    setGeometry(place);
    mDay->setCurrentIndex(today.day() - 1);
    mMonth->setCurrentIndex(today.month() - 1);
    mYear->setCurrentIndex(0);
}

void frmScan::btnCancel_Action() { close(); }

void frmScan::PushButton1_Action() {
    mText->setPlainText(QString());
    ScanText.clear();
}

void frmScan::closeEvent(QCloseEvent* event) {
    Event_Close();
    event->accept();
    // Closed windows are deleted; the next frmScanInstance builds a new one.
    if (OpenScanWindow() == this) OpenScanWindow() = nullptr;
}

void frmScan::Event_Close() {
    mClosed = true;
    StopScan();
    mTimer->stop();

    app::StoreWindowPlace("SWindowTop", "SWindowLeft", geometry().topLeft());
}

void frmScan::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (mOK->isEnabled()) mOK->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        mCancel->click();
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// ---------------------------------------------------------------------------------------------
// The scan

void frmScan::btnOK_Action() {
    if (Scanning() || mClosed) return;

    const QString monthText = mMonth->currentText();
    const int year = mYear->currentText().toInt();
    const int month = mMonth->currentIndex() + 1;
    const int dayNumber = mDay->currentText().toInt();
    UDate = mYear->currentText() + QLatin1Char('-') + monthText + QLatin1Char('-') +
            mDay->currentText();
    const QDate day(year, month, dayNumber);
    if (!day.isValid()) {
        platform::ShowMessage(NoSuchDayMessage(monthText, year, dayNumber));
        return;
    }

    Progress = 0;
    mTimer->start();
    mClock = ReachClock();
    StopClock();

    const float orb = ScanOrb(LeadingNumber(mDeg->currentText()), LeadingNumber(mMin->currentText()));

    // Everything the worker reads is taken here, on the UI thread.
    const engine::SettingsSnapshot settings = Preferences().Snapshot();
    const ScanSetup setup = ScanSetupFrom(settings, orb);
    Orbs = setup.Orbs;
    std::unique_ptr<MinuteChartSource> source =
        mSourceFactory ? mSourceFactory()
                       : std::make_unique<EngineChartSource>(app::SharedEngine(), settings);

    mThread = std::make_unique<ScanThread>(DayMinutes(day, QTimeZone::systemTimeZone()),
                                           ShortDateText(day), setup, std::move(source));
    connect(mThread.get(), &ScanThread::Stepped, this, &frmScan::Thread1_Stepped,
            Qt::QueuedConnection);
    connect(mThread.get(), &ScanThread::Ended, this, &frmScan::Thread1_Ended,
            Qt::QueuedConnection);
    mOK->setEnabled(false);
    mThread->start();
}

void frmScan::Thread1_Stepped(qint64 progress, const QByteArray& block) {
    if (mClosed) return;
    Progress = progress;
    ScanText.append(block.constData(), static_cast<std::size_t>(block.size()));
}

void frmScan::Thread1_Ended() {
    if (mClosed || !mThread) return;
    EndScan();
}

void frmScan::Timer1_Action() {
    mProgress->setValue(static_cast<int>(std::clamp<std::int64_t>(Progress, 0, mProgress->maximum())));
    const QString shown = ShownReport(ScanText);
    if (mText->toPlainText() != shown) mText->setPlainText(shown);
}

void frmScan::EndScan() {
    mThread.reset();  // joins the worker, whose run has ended
    Timer1_Action();
    mTimer->stop();
    mProgress->setValue(0);
    mOK->setEnabled(true);
    RestartClock();
}

void frmScan::StopScan() {
    if (!mThread) return;
    mThread.reset();  // stops and joins the worker
    if (mOK != nullptr) mOK->setEnabled(true);
    RestartClock();
}

void frmScan::StopClock() {
    if (mClock.tick) mClock.tick->stop();
}

void frmScan::RestartClock() {
    if (mClock.tick) {
        mClock.tick->setSingleShot(false);
        mClock.tick->start();
    }
    if (mClock.face) mClock.face->update();
}

// ---------------------------------------------------------------------------------------------
// The one scan window

frmScan* frmScanInstance() {
    QPointer<frmScan>& open = OpenScanWindow();
    if (!open.isNull()) return open.data();
    // The window is its own owner: it deletes itself when closed.
    auto* window = new frmScan();
    open = window;
    window->Event_Open();
    window->show();
    return window;
}

void ShowScanWindow() {
    platform::BringToFront(frmScanInstance());
}

}  // namespace kelvaronde::scan
