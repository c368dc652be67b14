#pragma once
// Measures a window's texts against their boxes with QFontMetrics, as a user sees them: a
// label's text within its contents, a push button's caption within the style's contents
// rectangle, every row of a combo box within its edit field; and finds controls that overlap
// or leave their window. Each finding is a line naming the control. Also sets the desktop's
// font size for the length of a scope.

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text_fit.h"

namespace kelvaronde::test {

// The application's font at another point size while it lives.
class ScopedDesktopFont {
public:
    explicit ScopedDesktopFont(int pointSize) : mSaved(QApplication::font()) {
        QFont font = mSaved;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
    }
    ~ScopedDesktopFont() { QApplication::setFont(mSaved); }
    ScopedDesktopFont(const ScopedDesktopFont&) = delete;
    ScopedDesktopFont& operator=(const ScopedDesktopFont&) = delete;

private:
    QFont mSaved;
};

namespace textfit {

inline std::string Name(const QWidget* w) {
    return w->objectName().isEmpty() ? std::string(w->metaObject()->className())
                                     : w->objectName().toStdString();
}

inline int Width(const QFontMetrics& fm, const QString& text) {
    return std::max(fm.horizontalAdvance(text), fm.boundingRect(text).width());
}

inline void Check(std::vector<std::string>& out, const QWidget* w, const QString& text, int needW,
                  int needH, const QRect& room) {
    if (needW > room.width() || needH > room.height()) {
        out.push_back(Name(w) + " \"" + text.toStdString() + "\" needs " + std::to_string(needW) + "x" +
                      std::to_string(needH) + ", has " + std::to_string(room.width()) + "x" +
                      std::to_string(room.height()));
    }
}

}  // namespace textfit

// The texts of the window's visible controls (labels, push buttons, combo boxes, at any
// depth) that do not fit their boxes. A box kept on purpose (platform::KeepTextBox: a symbol
// shown by its ink alone) is left to its own test.
inline std::vector<std::string> TextsThatDoNotFit(const QWidget* window) {
    using namespace textfit;
    if (window->layout() != nullptr) window->layout()->activate();
    std::vector<std::string> out;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->text().isEmpty()) continue;
        if (platform::KeepsTextBox(label)) continue;
        const QFontMetrics fm(label->font());
        const QRect room = label->contentsRect().marginsRemoved(
            QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
        Check(out, label, label->text(), Width(fm, label->text()), fm.height(), room);
    }
    for (const QPushButton* button : window->findChildren<QPushButton*>()) {
        if (!button->isVisibleTo(window) || button->text().isEmpty()) continue;
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        option.text = button->text();
        if (button->autoDefault()) option.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QFontMetrics fm(button->font());
        Check(out, button, button->text(), Width(fm, button->text()), fm.height(), room);
    }
    for (const QComboBox* combo : window->findChildren<QComboBox*>()) {
        if (!combo->isVisibleTo(window)) continue;
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.rect = combo->rect();
        option.editable = combo->isEditable();
        QRect room = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                    QStyle::SC_ComboBoxEditField, combo);
        if (combo->isEditable()) room.adjust(2, 0, -2, 0);  // the line edit's own margins
        const QFontMetrics fm(combo->font());
        for (int i = 0; i < combo->count(); ++i) {
            Check(out, combo, combo->itemText(i), Width(fm, combo->itemText(i)), fm.height(), room);
        }
    }
    return out;
}

// Pairs of the visible direct child controls of parent that overlap, and controls that reach
// out of it.
inline std::vector<std::string> ControlsNotClear(const QWidget* parent) {
    using textfit::Name;
    if (parent->layout() != nullptr) parent->layout()->activate();
    std::vector<const QWidget*> controls;
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w != nullptr && !w->isWindow() && w->isVisibleTo(parent)) controls.push_back(w);
    }
    std::vector<std::string> out;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!parent->rect().contains(controls[i]->geometry())) {
            out.push_back(Name(controls[i]) + " reaches out of " + Name(parent));
        }
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                out.push_back(Name(controls[i]) + " overlaps " + Name(controls[j]));
            }
        }
    }
    return out;
}

}  // namespace kelvaronde::test
