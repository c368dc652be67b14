// The scan window on a real desktop: its title exactly the design's, every caption, label and
// date or orb box whole at the common desktop font sizes, the controls clear of each other.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>

#include <string>
#include <vector>

#include "platform/now.h"
#include "platform/text_fit.h"
#include "scan/day_scan.h"
#include "scan/scan_support.h"
#include "scan/scan_window.h"
#include "support/text_fit_check.h"
#include "support/window_fixture.h"

namespace kelvaronde::scantest {
namespace {

class ScanTextFit : public test::WindowFixture {};

TEST_F(ScanTextFit, EveryTextFitsItsBoxAtCommonDesktopFonts) {
    for (int points : {9, 11, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        test::ScopedDesktopFont font(points);
        scan::frmScan w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Transit Scan"));
        EXPECT_EQ(test::TextsThatDoNotFit(&w), std::vector<std::string>{});
        EXPECT_EQ(test::ControlsNotClear(&w), std::vector<std::string>{});
        EXPECT_GE(w.width(), platform::TitleWidthNeeded(&w)) << "the whole title shows";
        // The design's size is the minimum, and the window stays of fixed size.
        EXPECT_GE(w.width(), 283);
        EXPECT_GE(w.height(), 586);
        EXPECT_EQ(w.minimumSize(), w.maximumSize());

        // The rows stay level and keep their order from the top: date, orb, buttons, bar,
        // report.
        EXPECT_EQ(w.PushButton1()->y(), w.btnOK()->y());
        EXPECT_EQ(w.btnCancel()->y(), w.btnOK()->y());
        EXPECT_EQ(w.optDeg()->y(), w.optMin()->y());
        EXPECT_LT(w.popNDay()->geometry().bottom(), w.optDeg()->y());
        EXPECT_LT(w.optDeg()->geometry().bottom(), w.btnOK()->y());
        EXPECT_LT(w.btnOK()->geometry().bottom(), w.progScan()->y());
        // The degree sign keeps its box between the two orb boxes, and its ink lies inside it.
        auto* sign = w.findChild<QLabel*>(QStringLiteral("Label2"));
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(sign->size(), QSize(10, 20));
        EXPECT_LE(w.optDeg()->geometry().right(), sign->x());
        EXPECT_LE(sign->geometry().right(), w.optMin()->x());
        // Its ink, drawn as the label draws it on a larger canvas, lies inside the box.
        QLabel probe(sign->text());
        probe.setFont(sign->font());
        probe.setAlignment(sign->alignment());
        probe.resize(sign->width() * 4, sign->height() * 4);
        QImage picture(probe.size(), QImage::Format_ARGB32);
        picture.fill(Qt::white);
        probe.render(&picture);
        QRect ink;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 200) ink |= QRect(x, y, 1, 1);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(QRect(QPoint(0, 0), sign->size()).contains(ink))
            << "ink " << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

// Wide report lines: the longest month names and two-digit days of the year, late times, the
// two bodies that the stand-in font writes as two letters, and the widest orbs.
std::string WideReport() {
    std::string report;
    const char* pairs[] = {"OeX", "ZwX", "ZeX", "ItZ", "QuX"};
    const char* orbs[] = {"00;10'+", "09;59'-", "08;48'=", "00;10+"};
    int n = 0;
    for (int month = 1; month <= 12; ++month) {
        const QDate day(platform::CurrentDate().year(), month, 28);
        const std::string lead = scan::ReportLead(scan::ShortDateText(day), month % 2 == 0 ? "23.58" : "1.38");
        report += scan::ReportLine(lead, pairs[n % 5], orbs[n % 4]);
        ++n;
        report += scan::ReportLine("", pairs[n % 5], orbs[n % 4]);
        ++n;
    }
    return report;
}

TEST_F(ScanTextFit, ReportLinesDoNotWrapAtCommonDesktopFonts) {
    for (int points : {9, 11, 14}) {
        SCOPED_TRACE(std::to_string(points) + " points");
        test::ScopedDesktopFont font(points);
        scan::frmScan w;
        w.ScanText = WideReport();
        w.Timer1_Action();
        w.show();
        QPlainTextEdit* area = w.txtScan();
        ASSERT_NE(area, nullptr);
        // Room for text in the area: its viewport less the document's margins.
        const int room = area->viewport()->width() - 2 * static_cast<int>(area->document()->documentMargin());
        const QFontMetrics fm(area->font());
        int lines = 0;
        for (QTextBlock block = area->document()->begin(); block.isValid(); block = block.next()) {
            const QString text = block.text().trimmed();
            if (text.isEmpty()) continue;
            ++lines;
            EXPECT_LE(fm.horizontalAdvance(text), room) << text.toStdString();
            // Laid out as the area lays out its lines: wrapped at its width.
            QTextLayout layout(block.text(), area->font());
            QTextOption option;
            option.setWrapMode(area->wordWrapMode());
            layout.setTextOption(option);
            layout.beginLayout();
            int laidOut = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(room);
                ++laidOut;
            }
            layout.endLayout();
            EXPECT_EQ(laidOut, 1) << "wraps: " << text.toStdString();
        }
        EXPECT_EQ(lines, 24);
        // Widening the area keeps it inside the window, below the progress bar.
        EXPECT_LE(area->geometry().right(), w.width());
        EXPECT_LT(w.progScan()->geometry().bottom(), area->y());
        EXPECT_EQ(test::ControlsNotClear(&w), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace kelvaronde::scantest
