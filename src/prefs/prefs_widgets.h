#pragma once
// Small widgets of the preferences window that Qt lacks: a colour swatch, a busy indicator and
// a group frame drawn behind its controls.

#include <QColor>
#include <QString>
#include <QTableWidget>
#include <QWidget>

#include <vector>

class QKeyEvent;
class QTimer;

namespace kelvaronde::prefs {

// A colour swatch: a rounded rectangle (corners 16 by 16) filled with its colour, with a thin
// border. It reports mouse presses (with the press's position) and the key presses that are its
// own (IsSwatchKey); every other key goes on to its window, and Tab and Shift+Tab move the
// focus on. Whether it takes the keyboard focus is its owner's choice.
class ColorSwatch final : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

    QColor FillColor() const { return mFill; }
    void SetFillColor(const QColor& color);

    // Whether a key press is the swatch's own: Space or a key that types a character, with no
    // shortcut modifier held.
    static bool IsSwatchKey(const QKeyEvent& event);

signals:
    void MouseDown(int x, int y);
    void KeyDown(const QString& key);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QColor mFill = Qt::black;
};

// An indeterminate busy indicator: a ring of dots whose bright dot turns while it is shown.
class BusyIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit BusyIndicator(QWidget* parent = nullptr);

    // The step of the turning dot (0..7); it advances only while the indicator is visible.
    int Step() const { return mStep; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer* mTimer = nullptr;
    int mStep = 0;
};

// A table whose columns share the inside of its frame by fixed per-cent parts (the last takes
// what rounding leaves), less the vertical scroll bar while the rows need one; nothing lies
// beyond its width, so it never scrolls sideways. The columns follow its size, and its owner
// calls FitColumns after it changes the rows.
class ShareColumnsList final : public QTableWidget {
    Q_OBJECT
public:
    ShareColumnsList(std::vector<int> percents, QWidget* parent = nullptr);

    // Sets the column widths from the list's present size and rows.
    void FitColumns();
    // The width the columns share: the inside of the frame, less the vertical scroll bar when
    // the rows are taller than the inside.
    int SharedWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<int> mPercents;
};

// A group box drawn as a frame with its caption. Its controls are not its children: they are
// the page's, so nothing a control overruns is clipped by the frame. Takes no focus and lets
// the mouse through to what lies under it. Its tooltip shows wherever the pointer rests inside
// the frame and no control there shows a tip of its own (it watches its parent's tip events).
class GroupFrame final : public QWidget {
    Q_OBJECT
public:
    GroupFrame(const QString& caption, QWidget* parent = nullptr);

    QString Caption() const { return mCaption; }
    // The caption's box in the frame's own coordinates.
    QRect CaptionRect() const;
    // The height of the top line in the frame's own coordinates: the middle of the caption.
    int LineTop() const;
    // The box of a label of the group, in the frame's own coordinates. A label standing on the
    // top line (a heading in place of a caption) gets a gap in the line, as the caption does,
    // so that the line never runs through its text.
    void KeepClearOf(const QRect& labelBox);
    // The group's tip as it shows: its paragraphs as rich text, so that a long tip wraps
    // instead of running across the screen.
    QString ShownTip() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString mCaption;
    std::vector<QRect> mLabelBoxes;
};

// The frame of the tab panel's page area, drawn below the tab bar.
class TabPaneFrame final : public QWidget {
    Q_OBJECT
public:
    explicit TabPaneFrame(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelvaronde::prefs
