#pragma once
// The focus mark of a list as a user sees it: the list drawn without and with the keyboard
// focus, and the contrast of what the focus adds at its outer edge with the window round the
// list and the list's own ground. Also a light or dark application palette for a scope.

#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <string>

#include "platform/focus_ring.h"
#include "support/settle.h"

namespace kelvaronde::test {

// The application's palette, light or dark, while it lives.
class ScopedPalette {
public:
    explicit ScopedPalette(bool dark) : mSaved(QApplication::palette()) {
        if (!dark) {
            QApplication::setPalette(QPalette(QColor(0xEF, 0xEF, 0xEF)));
            return;
        }
        // A common dark desktop palette: dark grey window and ground, white text, blue highlight.
        QPalette p(QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::WindowText, Qt::white);
        p.setColor(QPalette::Base, QColor(0x3D, 0x3D, 0x3D));
        p.setColor(QPalette::AlternateBase, QColor(0x42, 0x42, 0x42));
        p.setColor(QPalette::Text, Qt::white);
        p.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
        p.setColor(QPalette::ButtonText, Qt::white);
        p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(QPalette::HighlightedText, Qt::white);
        QApplication::setPalette(p);
    }
    ~ScopedPalette() { QApplication::setPalette(mSaved); }
    ScopedPalette(const ScopedPalette&) = delete;
    ScopedPalette& operator=(const ScopedPalette&) = delete;

private:
    QPalette mSaved;
};

// Success when the list, in a shown and active window, shows a mark while it has the focus
// that it does not show without: at the middle of each of its four edges (the outer
// platform::kFocusRingWidth pixels) the focused list is drawn in a colour with 3:1 or more
// against both the window colour and the list's ground, and differs there from the list
// without focus. `elsewhere` takes the focus away (another control of the window).
inline ::testing::AssertionResult ShowsFocusMark(QAbstractScrollArea* list, QWidget* elsewhere) {
    elsewhere->setFocus(Qt::TabFocusReason);
    Settle();
    if (list->hasFocus()) return ::testing::AssertionFailure() << "the list keeps the focus";
    const QImage without = list->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    Settle();
    if (!list->hasFocus()) return ::testing::AssertionFailure() << "the list takes no focus";
    const QImage with = list->grab().toImage();
    const QColor window = list->palette().color(QPalette::Active, QPalette::Window);
    const QColor base = list->palette().color(QPalette::Active, QPalette::Base);
    const int w = with.width();
    const int h = with.height();
    const QPoint edges[] = {{0, h / 2}, {w - 1, h / 2}, {w / 2, 0}, {w / 2, h - 1}};
    const QPoint inward[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (int e = 0; e < 4; ++e) {
        bool marked = false;
        std::string seen;
        for (int k = 0; k < platform::kFocusRingWidth; ++k) {
            const QPoint at = edges[e] + inward[e] * k;
            const QColor mark = with.pixelColor(at);
            const double onWindow = platform::ContrastRatio(mark, window);
            const double onBase = platform::ContrastRatio(mark, base);
            seen += " " + mark.name().toStdString() + " (" + std::to_string(onWindow) + ", " +
                    std::to_string(onBase) + ")";
            if (onWindow >= platform::kFocusRingContrast && onBase >= platform::kFocusRingContrast &&
                with.pixelColor(at) != without.pixelColor(at)) {
                marked = true;
            }
        }
        if (!marked) {
            return ::testing::AssertionFailure()
                   << "edge " << e << ": no mark with 3:1 against the window " << window.name().toStdString()
                   << " and the ground " << base.name().toStdString() << ":" << seen;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace kelvaronde::test
