#pragma once
// The About window: the product name, the version line, the copyright notice and the web
// address above an "OK" button. A dialog-box window without a parent, shown modelessly; it
// opens where the platform places a new window and stores nothing.

#include <QDialog>
#include <QString>

class QKeyEvent;
class QLabel;
class QPushButton;

namespace kelvaronde::info {

// Takes the major, minor, revision and build numbers; returns
// "version <major>.<minor>.<revision> build <build>" in plain decimal digits.
QString VersionLine(int major, int minor, int revision, int build);

class wAbout final : public QDialog {
    Q_OBJECT
public:
    wAbout();

    // Sets the version line from the application object's version numbers.
    void Event_Open();
    // "OK": closes the window.
    void PushButton1_Action();

    QPushButton* PushButton1() const { return mButton; }
    QLabel* lblVer() const { return mVersion; }
    bool IsClosed() const { return mClosed; }

protected:
    // "OK" is the default button but not a cancel button: Escape leaves the window open.
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();

    QPushButton* mButton = nullptr;
    QLabel* mVersion = nullptr;
    bool mClosed = false;
};

// The open About window, or a new one (its Open event has run), not yet shown.
wAbout* wAboutInstance();
// The open About window, or null; builds nothing.
wAbout* OpenAbout();

}  // namespace kelvaronde::info
