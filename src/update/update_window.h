#pragma once
// The update window: leads the user through one update in stages. Choosing a version from the
// offered ones (with its notices, picture and release notes), downloading it under an
// inactivity time-out, verifying its MD5 digest, unpacking it beside the executable, and
// quitting so that the replacement script installs it; or ending early on a skip, a cancel or
// an error. At most one is open.
//
// Download, time-out and unpacking events act only while the window is downloading (stage
// InstallingUpdate with a download under way); a completion that comes late (after a time-out,
// an error or a cancel) only deletes its file. The window manager's close button acts as the
// cancel button. Opened while a modal window is up, the window opens above it and takes input.

#include "update/download_socket.h"
#include "update/update_info.h"
#include "update/update_initiater.h"
#include "update/zip_shell.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace kelvaronde::update {

namespace Zelk {
class UpdateChecker;
}

// The release-notes view: shows the notes' HTML with no base folder, loads nothing (no
// picture, no style sheet, from anywhere) and never follows a link itself; a clicked http or
// https link goes to the desktop's browser, any other is ignored.
class ReleaseNotesView : public QTextBrowser {
    Q_OBJECT
public:
    explicit ReleaseNotesView(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};


class ZelkUpdateWindow : public QWidget {
    Q_OBJECT
public:
    enum class Stage : std::int64_t {
        ChoosingUpdate = 0,
        InstallingUpdate = 1,
        ReadyToInstallStage = 2,
        UpdateFailed = 3,
        UpdateCancelled = 4,
    };

    explicit ZelkUpdateWindow(QWidget* parent = nullptr);
    ~ZelkUpdateWindow() override;

    // Hands over the checker (kept while the window lives) and the offered updates (at least
    // one), which are listed newest first; the newest is shown.
    void ChooseUpdate(std::shared_ptr<Zelk::UpdateChecker> checker,
                      std::vector<std::shared_ptr<Zelk::UpdateInformation>> updates);
    // Stops all work and closes the window, or quits the program when a required update is
    // declined (QuitOnCancelIfRequired, not a dry run).
    void Cancel();

    // The words shown when the chosen update names no archive to download (its download
    // entry's "URL" is empty or blank), looked up with a language code ("" = the user's).
    static QString kErrorMissingArchiveURL(const QString& language = {});

    // The application's name as the notices show it: "this application" when none is set.
    QString AppName();
    void SetAppName(const QString& name) { mAppName = name; }

    Stage CurrentStage() const { return mStage; }
    const std::shared_ptr<UpdateInitiater>& Initiater() const { return mInitiater; }
    const QStringList& DeleteOnCancel() const { return mDeleteOnCancel; }

    // Controls, by their design names.
    ReleaseNotesView* hvNotes() const { return mNotes; }
    QPushButton* btnOK() const { return mOK; }
    QPushButton* btnCancel() const { return mCancel; }
    QPushButton* btnSkipVersion() const { return mSkip; }
    QLabel* lblMain() const { return mMain; }
    QLabel* lblSecondary() const { return mSecondary; }
    QLabel* Label1() const { return mNotesLabel; }
    QLabel* lblInstallMessage() const { return mInstallMessage; }
    QProgressBar* pbProgress() const { return mProgress; }
    QLabel* lblVersions() const { return mVersionsLabel; }
    QComboBox* pumUpdates() const { return mUpdates; }
    QTimer* tmrTimeout() { return &mTimeout; }
    DownloadSocket* hsSocket() const { return mSocket.get(); }

    // The inactivity limit of the download (5000 ms; shorter in tests).
    void SetTimeoutInterval(std::chrono::milliseconds interval);

    // The design size of the content area after opening.
    static constexpr int kWidth = 800;
    static constexpr int kHeight = 610;

protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateControls();
    // Places the controls at their design places, grown where the font needs more room.
    void LayOut();

    void btnOK_Action();
    void btnSkipVersion_Action();
    void pumUpdates_Change();
    void hsSocket_ReceiveProgress(qint64 received, qint64 total);
    void hsSocket_DownloadComplete(const QString& url, int httpStatus, const QString& file);
    void hsSocket_Error(int code);
    void tmrTimeout_Action();
    void shZipper_DecompressCompleted(const QString& zipFile, const QString& folder);
    void shZipper_Error(const QString& detail);

    void DisplayVersionInfo(const std::shared_ptr<Zelk::UpdateInformation>& update);
    void ShowPicture(const QImage& picture, bool translucent);
    void SetBackgroundImage(const QImage& image);
    void ShowError(const QString& message);
    // The work of Cancel without the close: stops everything, drops the initiaters and leaves
    // the stage UpdateCancelled. True when the program is to quit (a required update declined).
    bool StopAll();
    void SetInstallMessage(const QString& text);
    // Ends the download under way, if any: the socket disconnected, the timer off.
    void StopDownload();
    bool Downloading() const { return mStage == Stage::InstallingUpdate && mDownloading; }
    std::shared_ptr<Zelk::UpdateInformation> SelectedRowUpdate() const;

    std::shared_ptr<Zelk::UpdateChecker> mChecker;
    Stage mStage = Stage::ChoosingUpdate;
    QStringList mDeleteOnCancel;
    QStringList mDeleteOnClose;
    QString mDownloadFile;
    std::shared_ptr<UpdateInitiater> mInitiater;
    QString mAppName;
    QImage mBackgroundImage;
    QColor mFrameInk;  // the labels' ink over the picture, for the frame too
    std::shared_ptr<Zelk::UpdateInformation> mSelectedUpdate;
    std::vector<std::shared_ptr<Zelk::UpdateInformation>> mOffered;  // one per row, in row order
    std::shared_ptr<Zelk::UpdateInformation> mShown;
    bool mDownloading = false;
    bool mClosed = false;
    bool mHandedOver = false;  // "Quit && Install" gave the unpacked update to the application

    ReleaseNotesView* mNotes = nullptr;
    QPushButton* mOK = nullptr;
    QPushButton* mCancel = nullptr;
    QPushButton* mSkip = nullptr;
    QLabel* mMain = nullptr;
    QLabel* mSecondary = nullptr;
    QLabel* mNotesLabel = nullptr;
    QLabel* mInstallMessage = nullptr;
    QProgressBar* mProgress = nullptr;
    QLabel* mVersionsLabel = nullptr;
    QComboBox* mUpdates = nullptr;
    std::unique_ptr<DownloadSocket> mSocket;
    ZipShell mZipper;
    QTimer mTimeout;
};

// The open update window, or a new one (shown, above any modal window) when none is open.
ZelkUpdateWindow* ZelkUpdateWindowInstance();
// The open update window, or null.
ZelkUpdateWindow* OpenUpdateWindow();

// Lets the update check open this window (the program's wiring calls it at start-up).
void InstallUpdateWindow();

}  // namespace kelvaronde::update
