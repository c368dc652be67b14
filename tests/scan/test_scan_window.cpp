// The scan window on Qt's offscreen platform: its opening state, Clear, the refused date, a
// scan from "Scan" to its end, a second scan, closing during a scan, and a real scan of today
// on the program's own chart computation.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStringList>
#include <QTest>
#include <QTextDocument>
#include <QTimeZone>
#include <QTimer>

#include <atomic>
#include <memory>
#include <set>
#include <vector>
#include <string>

#include "app/preferences.h"
#include "engine/chart_engine.h"
#include "platform/now.h"
#include "scan/scan_support.h"
#include "scan/scan_thread.h"
#include "scan/scan_window.h"
#include "scripted_chart.h"
#include "support/event_wait.h"
#include "support/settle.h"
#include "support/window_fixture.h"

namespace kelvaronde::scantest {
namespace {

using app::PreferencesModule::Preferences;
using scan::frmScan;
using test::Settle;
using test::WaitUntil;

// Stands in for the clock face: counts its paints.
class Face final : public QWidget {
public:
    // Rises on each paint, so a test can tell that the scan window asked the face to repaint.
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// The present the scan windows see: the last seconds of a year, so that a test reading "today"
// and the window picking its own would part across midnight and the year's end if either read
// the real clock.
const QDate kToday(2025, 12, 31);
// Ten seconds before midnight on the last day of the year.
const QDateTime kNow(kToday, QTime(23, 59, 50));

// Gives each window a clock, a 30-second tick and a face, through SetClockAccess. The tests check
// that a scan stops this clock and then restores it unchanged.
class ScanWindowTest : public test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        tick_ = std::make_unique<QTimer>();
        tick_->setInterval(30000);
        tick_->start();
        face_ = std::make_unique<Face>();
        face_->resize(50, 50);
        face_->show();
        Settle();
        // The lambda hands out raw pointers owned by the fixture, so TearDown removes it before
        // releasing them.
        scan::SetClockAccess([this] { return scan::ClockParts{tick_.get(), face_.get()}; });
    }

    // Deletes every scan window left open before the clock parts go, so no window can reach a
    // freed tick or face.
    void TearDown() override {
        // Deleting a window deletes its pop-up lists, top-level widgets too: collect first.
        std::vector<QPointer<frmScan>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* s = qobject_cast<frmScan*>(w)) windows.emplace_back(s);
        // A QPointer turns null if its window was already deleted, and deleting null does nothing.
        for (const QPointer<frmScan>& s : windows) delete s.data();
        Settle();
        // Cleared before face_ and tick_ are reset, so nothing can return pointers to them after
        // they are destroyed.
        scan::SetClockAccess({});
        face_.reset();
        tick_.reset();
    }

    // A window as the View-menu command opens it, its charts from a scripted source.
    frmScan* OpenScripted(ScriptedChart::Script script) {
        // Gives the one scan window: a later call returns the same window while it lives.
        frmScan* w = scan::frmScanInstance();
        // The factory runs once per scan, and each run clears seen_. seen_ therefore holds only
        // the last scan's minutes.
        w->SetChartSourceFactory([this, script] {
            auto chart = std::make_unique<ScriptedChart>(script);
            seen_.clear();
            chart->RecordInto(&seen_);
            return chart;
        });
        return w;
    }

    // The rows are zero-based: day 10 is row 9. Year row 0 is the current year, and row 1 is the
    // next year.
    static void Choose(frmScan* w, int day, int month, int yearRow = 0) {
        w->popNDay()->setCurrentIndex(day - 1);
        w->popNMonth()->setCurrentIndex(month - 1);
        w->popNYear()->setCurrentIndex(yearRow);
    }

    // Returns false if WaitUntil gives up before the scan ends.
    static bool ScanToEnd(frmScan* w) {
        w->btnOK()->click();
        return WaitUntil([w] { return !w->Scanning(); });
    }

    // Frozen when the fixture is built, so every window and every "today" a test reads sees kNow.
    platform::ScopedFrozenNow frozen_{kNow};
    std::unique_ptr<QTimer> tick_;
    std::unique_ptr<Face> face_;
    // The minutes that the last scripted scan computed (the worker is joined before reading).
    std::vector<engine::LocalDateTime> seen_;
};

// The stored "SWindowLeft" becomes x and "SWindowTop" becomes y, so 260 and 140 open at (260,
// 140).
TEST_F(ScanWindowTest, OpensOnTodayAtItsStoredPlaceWithTheDesignValues) {
    Preferences().Set("SWindowTop", std::int64_t{140});
    Preferences().Set("SWindowLeft", std::int64_t{260});
    const QDate today = kToday;
    frmScan* w = scan::frmScanInstance();

    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Transit Scan");
    EXPECT_EQ(w->size(), QSize(283, 586));
    EXPECT_EQ(w->geometry().topLeft(), QPoint(260, 140));
    EXPECT_FALSE(w->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(w->windowFlags() & Qt::WindowMaximizeButtonHint);

    EXPECT_EQ(w->popNDay()->count(), 31);
    EXPECT_EQ(w->popNDay()->itemText(0), "1");
    EXPECT_EQ(w->popNDay()->itemText(30), "31");
    EXPECT_EQ(w->popNDay()->currentIndex(), today.day() - 1);
    EXPECT_EQ(w->popNMonth()->currentIndex(), today.month() - 1);
    EXPECT_EQ(w->popNMonth()->currentText(), QLocale::c().monthName(today.month(), QLocale::ShortFormat));
    // The current year and the nine after it.
    ASSERT_EQ(w->popNYear()->count(), 10);
    EXPECT_EQ(w->popNYear()->itemText(0), QString::number(today.year()));
    EXPECT_EQ(w->popNYear()->itemText(9), QString::number(today.year() + 9));
    EXPECT_EQ(w->popNYear()->currentIndex(), 0);

    // The default orb is 0 degrees 15 minutes. The progress bar spans the 1440 minutes of a day.
    EXPECT_EQ(w->optDeg()->currentText(), "0");
    EXPECT_EQ(w->optDeg()->count(), 11);
    EXPECT_EQ(w->optMin()->currentText(), "15");
    EXPECT_EQ(w->progScan()->maximum(), 1440);
    EXPECT_EQ(w->progScan()->value(), 0);
    EXPECT_TRUE(w->Timer1()->isActive());
    EXPECT_EQ(w->Timer1()->interval(), 250);
    EXPECT_TRUE(w->txtScan()->toPlainText().isEmpty());

    EXPECT_EQ(scan::frmScanInstance(), w) << "never a second scan window";
}

// Cancel deletes the window: the QPointer is null after Settle. The saved file must hold the
// position, not only the in-memory preferences.
TEST_F(ScanWindowTest, CloseStoresThePositionAndTheNextOpeningIsANewWindow) {
    QPointer<frmScan> w = scan::frmScanInstance();
    w->setGeometry(77, 88, 283, 586);
    w->btnCancel()->click();
    Settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_EQ(Preferences().Get("SWindowTop").toInt(), 88);
    EXPECT_EQ(Preferences().Get("SWindowLeft").toInt(), 77);
    QFile file(Preferences().FilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("\"SWindowLeft\": 77"));
    EXPECT_TRUE(messages_.Texts().isEmpty()) << messages_.Texts().join("|").toStdString();

    // The new window opens where the closed one stood.
    frmScan* again = scan::frmScanInstance();
    EXPECT_EQ(again->geometry().topLeft(), QPoint(77, 88));
}

// A huge double, the same value as text, a value below the 64-bit range, and 32000 must each still
// give a window of the design size wholly on the available screen.
TEST_F(ScanWindowTest, AnExtremeStoredPlaceOpensOnTheScreenAtTheDesignSize) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const engine::SettingValue extremes[] = {1e308, std::string("1e308"), -18446744073709551616.0,
                                             std::int64_t{32000}};
    for (const engine::SettingValue& v : extremes) {
        SCOPED_TRACE(v.toText());
        Preferences().Set("SWindowTop", v);
        Preferences().Set("SWindowLeft", v);
        QPointer<frmScan> w = scan::frmScanInstance();
        EXPECT_TRUE(screen.contains(w->geometry())) << w->x() << "," << w->y();
        EXPECT_EQ(w->size(), QSize(283, 586));
        w->btnCancel()->click();
        Settle();
    }
}

// Clear empties both the report string and the text area.
TEST_F(ScanWindowTest, ClearEmptiesTheReportAndTheTextArea) {
    frmScan* w = OpenScripted([](int m, engine::ChartEngine& c) {
        if (m == 0) Place(c, engine::kMoon, engine::kSun, 0.0);
    });
    ASSERT_TRUE(ScanToEnd(w));
    ASSERT_FALSE(w->txtScan()->toPlainText().isEmpty());
    w->PushButton1()->click();
    EXPECT_TRUE(w->ScanText.empty());
    EXPECT_TRUE(w->txtScan()->toPlainText().isEmpty());
}

// April has 30 days, so 31 Apr is refused with a message. The scan never starts, so the clock
// keeps its tick. UDate is still set to the refused date text.
TEST_F(ScanWindowTest, ADayTheMonthLacksIsRefused) {
    frmScan* w = scan::frmScanInstance();
    Choose(w, 31, 4);
    w->btnOK()->click();
    const int year = kToday.year();
    EXPECT_EQ(messages_.Texts(), QStringList{scan::NoSuchDayMessage("Apr", year, 31)});
    EXPECT_FALSE(w->Scanning());
    EXPECT_TRUE(w->btnOK()->isEnabled());
    EXPECT_TRUE(tick_->isActive()) << "the clock keeps its tick";
    EXPECT_EQ(w->UDate, QString::number(year) + "-Apr-31");
}

TEST_F(ScanWindowTest, ScansTheChosenDayMinuteByMinuteWithTheChosenOrb) {
    frmScan* w = OpenScripted({});
    Choose(w, 10, 2, 1);  // 10 Feb of next year, whatever today is
    // 1 degree 30 minutes becomes 1.5 for slots 0 to 11, while slot 12 stays 0.
    w->optDeg()->setEditText("1");
    w->optMin()->setEditText("30");
    ASSERT_TRUE(ScanToEnd(w));
    const int year = kToday.year() + 1;
    EXPECT_EQ(w->UDate, QString::number(year) + "-Feb-10");
    const auto zone = QTimeZone::systemTimeZone();
    // The scan computes every minute of the chosen local day, in order, in the system time zone.
    EXPECT_TRUE(seen_ == scan::DayMinutes(QDate(year, 2, 10), zone));
    ASSERT_FALSE(seen_.empty());
    EXPECT_EQ(seen_.front().month, 2);
    EXPECT_EQ(seen_.front().day, 10);
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(w->Orbs[k], 1.5f) << k;
    EXPECT_EQ(w->Orbs[12], 0.0f);
}

// Hits at the first and last minute give two lines. Each line carries its own date lead with the
// time as hour.minute, so minute 0 is "0.00", and each ends in "\r". Those two line ends give
// three blocks: two lines and an empty end.
TEST_F(ScanWindowTest, TheEndShowsTheLastMinutesHitsAndGivesTheClockBack) {
    frmScan* w = OpenScripted([](int m, engine::ChartEngine& c) {
        if (m == 0) Place(c, engine::kMoon, engine::kSun, 0.0);
        if (m == 1439) Place(c, engine::kSun, engine::kMars, 120.0);
    });
    const int paintsBefore = face_->paints;
    w->btnOK()->click();
    EXPECT_TRUE(w->Scanning());
    EXPECT_FALSE(tick_->isActive()) << "the clock's tick is off during a scan";
    EXPECT_FALSE(w->btnOK()->isEnabled());
    ASSERT_TRUE(WaitUntil([w] { return !w->Scanning(); }));

    const std::string date = scan::ShortDateText(kToday);
    const std::string expected =
        date + "-0.00  QqW  00;00=  \r" + date + "-23.59  QeT  00;00=  \r";
    EXPECT_EQ(w->ScanText, expected);
    EXPECT_TRUE(w->txtScan()->toPlainText().contains("23.59")) << "the last block is shown";
    EXPECT_EQ(w->txtScan()->document()->blockCount(), 3) << "one line per hit, then the empty end";
    EXPECT_EQ(w->Progress, 1440);
    // Progress keeps the 1440 minutes done, while the bar itself is reset to 0.
    EXPECT_EQ(w->progScan()->value(), 0);
    EXPECT_FALSE(w->Timer1()->isActive());
    EXPECT_TRUE(w->btnOK()->isEnabled());
    EXPECT_TRUE(tick_->isActive());
    EXPECT_FALSE(tick_->isSingleShot());
    EXPECT_EQ(tick_->interval(), 30000) << "the clock keeps its period";
    // The face is repainted once the clock is given back.
    ASSERT_TRUE(WaitUntil([&] { return face_->paints > paintsBefore; }));
}

// ScanText is not cleared between scans: a second identical scan appends the same lines again.
TEST_F(ScanWindowTest, ASecondScanReportsAgainAfterTheFirst) {
    frmScan* w = OpenScripted([](int m, engine::ChartEngine& c) {
        if (m == 5) Place(c, engine::kMoon, engine::kSun, 0.0);
    });
    ASSERT_TRUE(ScanToEnd(w));
    const std::string first = w->ScanText;
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(ScanToEnd(w));
    EXPECT_EQ(w->ScanText, first + first);
    EXPECT_TRUE(tick_->isActive());
}

TEST_F(ScanWindowTest, ClosingDuringAScanStopsTheWorkerAndGivesTheClockBack) {
    std::atomic<bool> entered{false};
    std::atomic<bool> stopSeen{false};
    QPointer<frmScan> w = scan::frmScanInstance();
    // The held chart sets entered once the worker reaches it, then waits until the scan is
    // stopped, and records that in stopSeen.
    w->SetChartSourceFactory([&] { return std::make_unique<HeldChart>(entered, stopSeen); });
    w->btnOK()->click();
    ASSERT_TRUE(WaitUntil([&] { return entered.load(); }));
    EXPECT_FALSE(tick_->isActive());

    // "Scan" is disabled while the scan runs; Return does not start another.
    EXPECT_FALSE(w->btnOK()->isEnabled());
    scan::ScanThread* running = w->Thread1();
    // With "Scan" disabled, Return starts no new worker: the thread pointer stays the same.
    QTest::keyClick(w.data(), Qt::Key_Return);
    EXPECT_EQ(w->Thread1(), running);

    const int paintsBefore = face_->paints;
    w->setGeometry(61, 71, 283, 586);
    // stopSeen is true by the time keyClick returns, so closing stops the worker before the window
    // goes.
    QTest::keyClick(w.data(), Qt::Key_Escape);
    EXPECT_TRUE(stopSeen.load()) << "the worker was stopped before the window closed";
    Settle();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(tick_->isActive());
    EXPECT_TRUE(WaitUntil([&] { return face_->paints > paintsBefore; }));
    // The position is stored even when the window closes mid-scan.
    EXPECT_EQ(Preferences().Get("SWindowTop").toInt(), 71);
    EXPECT_EQ(Preferences().Get("SWindowLeft").toInt(), 61);
}

// Uses the real chart computation over the frozen day.
TEST_F(ScanWindowTest, ARealScanOfTodayReportsEveryAspectOnce) {
    frmScan* w = scan::frmScanInstance();
    ASSERT_TRUE(ScanToEnd(w));
    const std::string lead = scan::ShortDateText(kToday) + "-";
    ASSERT_FALSE(w->ScanText.empty()) << "a day at orb 0;15 always shows the Moon's aspects";
    EXPECT_EQ(w->ScanText.rfind(lead, 0), 0u);
    // Every line: optional lead, "  ", pair, "  ", orb text with its mark, "  ".
    std::set<std::string> keys;
    std::size_t start = 0;
    while (start < w->ScanText.size()) {
        const std::size_t end = w->ScanText.find('\r', start);
        ASSERT_NE(end, std::string::npos);
        std::string line = w->ScanText.substr(start, end - start);
        // Drops a line's date lead up to its first double blank, so every line is checked from "
        // ".
        if (line.rfind(lead, 0) == 0) line = line.substr(line.find("  "));
        ASSERT_EQ(line.substr(0, 2), "  ") << line;
        const std::size_t pairEnd = line.find("  ", 2);
        ASSERT_NE(pairEnd, std::string::npos) << line;
        // The pair text is the key, so the same pair must not appear on two lines of one scan.
        EXPECT_TRUE(keys.insert(line.substr(2, pairEnd - 2)).second) << "reported twice: " << line;
        const std::string orb = line.substr(pairEnd + 2);
        // Six characters of orb text and mark, then two blanks, as in "00;15+  ".
        ASSERT_EQ(orb.size(), 8u) << line;  // "00;15+  "
        EXPECT_EQ(orb.substr(0, 3), "00;") << line;
        // The minutes never exceed the default 15-minute orb.
        EXPECT_LE(std::stoi(orb.substr(3, 2)), 15) << line;
        EXPECT_NE(std::string("+-=").find(orb[5]), std::string::npos) << line;
        start = end + 1;
    }
    EXPECT_TRUE(tick_->isActive());
}

}  // namespace
}  // namespace kelvaronde::scantest
