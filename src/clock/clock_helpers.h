#pragma once
// Small pure helpers of the clock window: the moment a time shift selects, the slider's width,
// the places of the two buttons, the title texts, the clock timer's period after a tick, the
// wheel's rotation and the help-page addresses. None of them needs a window or a display.

#include <QDateTime>
#include <QLocale>
#include <QPoint>
#include <QString>
#include <QUrl>

#include <chrono>

#include "engine/chart_cycle.h"

namespace kelvaronde::clock {

// Clock timer periods in milliseconds: a short one until the first tick, then the steady one.
inline constexpr int kFirstTickPeriodMs = 100;
inline constexpr int kTickPeriodMs = 30000;
// One-shot tray-icon timer, counted from the window's building.
inline constexpr int kTrayTimerPeriodMs = 500;

// Time-shift slider range in minutes (two hours either way) and its steps.
inline constexpr int kShiftMinimum = -120;
inline constexpr int kShiftMaximum = 120;
inline constexpr int kShiftLineStep = 1;
inline constexpr int kShiftPageStep = 20;

// Takes the present local moment and the slider's value in whole minutes (-120..120); returns
// the moment moved by that many minutes, carried across hour, day, month and year ends, with
// the local offset from Universal Time that holds at the result. Seconds are kept.
QDateTime ShiftedMoment(const QDateTime& now, int shiftMinutes);

// Takes a date value; returns its local calendar fields (seconds dropped) with its offset from
// Universal Time in hours, east positive, as the chart computation takes a given moment.
engine::LocalDateTime ToLocalDateTime(const QDateTime& moment);

// Takes a date value; returns the same instant on the system clock.
std::chrono::system_clock::time_point ToTimePoint(const QDateTime& moment);

// Takes the window's width in logical pixels; returns the slider's width, a quarter of it
// truncated toward zero (770 -> 192, 64 -> 16).
int SliderWidthFor(int windowWidth);

// Top-left corners of the two buttons: side by side at the canvas's right edge, level with the
// slider's top.
struct ButtonPlaces {
    QPoint doubleWheel;
    QPoint swap;
};

// Takes the canvas width, the slider's top and the two button widths (pixels); returns where
// the buttons go: "2Wheel" at canvas width - (both widths), "Swap" right after it.
ButtonPlaces PlaceButtons(int canvasWidth, int sliderTop, int doubleWheelWidth, int swapWidth);

// Title after a clock tick: "Kelvaronde 4 - " + short date + " " + short time.
QString TickTitle(const QDateTime& moment, const QLocale& locale = QLocale::system());

// Title while a time shift is drawn: "Kelvaronde - " + short date + " " + short time + "*".
QString ShiftedTitle(const QDateTime& moment, const QLocale& locale = QLocale::system());

// Takes the clock timer's period in ms at a tick; returns the period it keeps from then on:
// the first tick's 100 becomes 30,000, any other period stays.
int PeriodAfterTick(int periodMs);

// Takes the engine state after a chart computation; returns the wheel's rotation in degrees
// (the longitude put at 9 o'clock): the natal first cusp while the natal chart is inside,
// otherwise the transit first cusp.
double WheelRotation(const engine::ChartEngine& engine);

// Address of a help page of the program's web site, always over HTTPS: the host part of
// webHost (a bare host or an address with any scheme) and the path ("/instructions.html").
// An empty host gives an empty (invalid) address.
QUrl HelpPageUrl(const QString& webHost, const QString& path);

}  // namespace kelvaronde::clock
