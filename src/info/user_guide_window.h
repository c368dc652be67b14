#pragma once
// The program's own user guide (docs/user-guide.md, built in as a resource) in a read-only
// window: what Help > "Instructions" shows when the build names no web site. One shared
// window, opened where the platform places a new window; it stores nothing.

#include <QString>
#include <QWidget>

class QCloseEvent;
class QKeyEvent;
class QPushButton;
class QTextBrowser;

namespace kelvaronde::info {

// The guide's text (Markdown) as built into the program; empty if the resource is missing.
QString UserGuideText();

class wUserGuide final : public QWidget {
    Q_OBJECT
public:
    wUserGuide();

    // Shows the guide from its first line.
    void Event_Open();
    // "Close": closes the window.
    void PushButton1_Action();

    QTextBrowser* txtGuide() const { return mText; }
    QPushButton* PushButton1() const { return mButton; }
    bool IsClosed() const { return mClosed; }

protected:
    // Escape closes the window, as "Close" does.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QTextBrowser* mText = nullptr;
    QPushButton* mButton = nullptr;
    bool mClosed = false;
};

// The open guide window, or a new one (its Open event has run), not yet shown.
wUserGuide* wUserGuideInstance();
// The open guide window, or null; builds nothing.
wUserGuide* OpenUserGuide();

}  // namespace kelvaronde::info
