#pragma once
// The daily transit scan window: the user picks a day and an orb, presses "Scan", and reads
// the aspects found, each at the first minute of the day at which it lies within the orb.
//
// A scan computes on a copy of the shared engine state and a snapshot of the settings, on a
// worker thread (ScanThread); the window takes its progress and report blocks through queued
// signals and mirrors them on the bar and the text area every 250 ms. While a scan runs the
// clock's tick is off and "Scan" is disabled. The scan ends when the worker has finished:
// the last block is shown, the bar returns to 0, the clock's tick repeats again and the clock
// face is repainted. Closing the window stops and joins the worker first.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "scan/day_scan.h"

class QComboBox;
class QKeyEvent;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kelvaronde::scan {

class ScanThread;

// What the scan does to the clock window: its clock tick is stopped while a scan runs, set
// repeating again afterwards (its period kept), and its face is repainted.
struct ClockParts {
    QPointer<QTimer> tick;
    QPointer<QWidget> face;
};
// Reaches the clock window (the open one, or a new one) and returns its parts.
using ClockAccess = std::function<ClockParts()>;

// Installs how scan windows reach the clock window; the program's wiring hands it over.
// Without it a scan leaves the clock alone.
void SetClockAccess(ClockAccess access);

// Makes the chart source of a scan; empty means the engine's own computation on a copy of the
// shared engine state with a snapshot of the settings.
using ChartSourceFactory = std::function<std::unique_ptr<MinuteChartSource>()>;

class frmScan final : public QWidget {
    Q_OBJECT
public:
    // Builds the window in its design state (controls created, date pop-ups filled, the
    // progress timer running). Event_Open places it and selects today's date.
    explicit frmScan(QWidget* parent = nullptr);
    // Stops and joins a scan still running.
    ~frmScan() override;

    // The minute of the chosen day that the scan has reached (0 before, 1..1440 during a scan;
    // it stays at the last minute afterwards).
    std::int64_t Progress = 0;
    // The day of the last scan: year, "-", month abbreviation, "-", day ("2027-Mar-7").
    QString UDate;
    // The scan orb of each aspect slot in degrees (entries 0..11; 12 stays 0).
    ScanOrbs Orbs{};
    // The report accumulated by the scans (engine text with glyph letters, lines ended by a
    // carriage return); emptied only by "Clear".
    std::string ScanText;

    // True from "Scan" until the worker has finished.
    bool Scanning() const { return static_cast<bool>(mThread); }

    // Replaces where scans get their charts (for tests); applies from the next "Scan".
    void SetChartSourceFactory(ChartSourceFactory factory) { mSourceFactory = std::move(factory); }

    // Control accessors.
    QPushButton* btnOK() const { return mOK; }
    QPushButton* btnCancel() const { return mCancel; }
    QComboBox* optDeg() const { return mDeg; }
    QComboBox* optMin() const { return mMin; }
    QComboBox* popNMonth() const { return mMonth; }
    QComboBox* popNDay() const { return mDay; }
    QComboBox* popNYear() const { return mYear; }
    QPlainTextEdit* txtScan() const { return mText; }
    QProgressBar* progScan() const { return mProgress; }
    QPushButton* PushButton1() const { return mClear; }
    QTimer* Timer1() const { return mTimer; }
    ScanThread* Thread1() const { return mThread.get(); }

    // Handlers.
    void btnOK_Action();
    void btnCancel_Action();
    void popNDay_Open();
    void popNYear_Open();
    void PushButton1_Action();
    void Timer1_Action();
    void Thread1_Stepped(qint64 progress, const QByteArray& block);
    void Thread1_Ended();
    void Event_Open();
    void Event_Close();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Layout();
    void CreateControls();
    // Ends a finished scan: last block shown, bar at 0, clock running and repainted.
    void EndScan();
    // Stops and joins a running scan and gives the clock its tick back.
    void StopScan();
    // The clock's tick off; later set repeating again with its face repainted.
    void StopClock();
    void RestartClock();

    QPushButton* mOK = nullptr;
    QPushButton* mCancel = nullptr;
    QComboBox* mDeg = nullptr;
    QComboBox* mMin = nullptr;
    QComboBox* mMonth = nullptr;
    QComboBox* mDay = nullptr;
    QComboBox* mYear = nullptr;
    QPlainTextEdit* mText = nullptr;
    QProgressBar* mProgress = nullptr;
    QPushButton* mClear = nullptr;
    QTimer* mTimer = nullptr;
    std::unique_ptr<ScanThread> mThread;
    ChartSourceFactory mSourceFactory;
    // The clock window's parts, reached when "Scan" is pressed; given back their tick when the
    // scan ends or stops (unless the clock window has gone away meanwhile).
    ClockParts mClock;
    // Set once the window has closed: nothing more is written into it.
    bool mClosed = false;
};

// The open scan window, or a new one (built, placed at its stored position with today's date
// selected, and shown) when none is open. There is never a second scan window.
frmScan* frmScanInstance();

// The "Daily Transit Scan" command: the scan window shown and brought forward.
void ShowScanWindow();

// Shown when the chosen day does not exist ("Apr 2027 has no day 31. Choose another date.").
QString NoSuchDayMessage(const QString& monthAbbreviation, int year, int day);


}  // namespace kelvaronde::scan
