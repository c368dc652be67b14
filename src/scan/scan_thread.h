#pragma once
// The worker thread of a daily scan: it steps a DayScan over its own chart source and hands
// each minute's progress and report block to the UI thread through queued signals. It shares
// no state with the UI thread.

#include <QByteArray>
#include <QThread>

#include <memory>
#include <string>
#include <vector>

#include "engine/chart_cycle.h"
#include "scan/day_scan.h"

namespace kelvaronde::scan {

class ScanThread final : public QThread {
    Q_OBJECT
public:
    // Takes the minutes to step, the day's short date, the scan setup and the chart source
    // (owned from now on; used only by the worker once started).
    ScanThread(std::vector<engine::LocalDateTime> minutes, std::string dateText, ScanSetup setup,
               std::unique_ptr<MinuteChartSource> source, QObject* parent = nullptr);
    // Asks the run to stop after the minute under way and waits until it has.
    ~ScanThread() override;

signals:
    // Minute number progress (1 .. the minute count) has been scanned; block holds its new
    // report lines (UTF-8 engine text), or nothing.
    void Stepped(qint64 progress, QByteArray block);
    // The run is over (done, stopped early or failed), after its last Stepped.
    void Ended();

protected:
    void run() override;

private:
    std::unique_ptr<MinuteChartSource> source_;
    DayScan scan_;
};

}  // namespace kelvaronde::scan
