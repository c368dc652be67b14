#include "scan/scan_thread.h"

#include <exception>
#include <utility>

namespace kelvaronde::scan {

ScanThread::ScanThread(std::vector<engine::LocalDateTime> minutes, std::string dateText,
                       ScanSetup setup, std::unique_ptr<MinuteChartSource> source, QObject* parent)
    : QThread(parent),
      source_(std::move(source)),
      scan_(std::move(minutes), std::move(dateText), setup, *source_) {}

ScanThread::~ScanThread() {
    requestInterruption();
    wait();
}

void ScanThread::run() {
    try {
        while (!scan_.Done() && !isInterruptionRequested()) {
            const std::string block = scan_.Step();
            emit Stepped(scan_.Progress(), QByteArray(block.data(), static_cast<qsizetype>(block.size())));
        }
    } catch (const std::exception&) {
        // Nothing to report to: the window ends the scan as it would after a stop.
    }
    emit Ended();
}

}  // namespace kelvaronde::scan
