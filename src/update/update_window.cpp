#include "update/update_window.h"

#include "net/http_client.h"
#include "net/net_error_text.h"
#include "net/net_errors.h"
#include "platform/message.h"
#include "platform/question.h"
#include "platform/termination.h"
#include "platform/web_page.h"
#include "update/download.h"
#include "update/download_digest.h"
#include "update/temp_folders.h"
#include "update/update_check.h"
#include "update/update_check_fetch.h"
#include "update/update_check_platform.h"
#include "update/update_check_ui.h"
#include "update/updater_exception.h"
#include "update/updater_texts.h"
#include "update/versions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QWindow>

#include <algorithm>
#include <utility>

namespace kelvaronde::update {

namespace {

using Zelk::UpdateChecker;
using Zelk::UpdateInformation;

// Geometry of the controls (left, top, width, height) before LayOut fits them to the font.
constexpr int kNotesLeft = 149;
constexpr int kNotesTop = 84;
constexpr int kNotesWidth = 631;
constexpr int kNotesBottom = 84 + 445;
constexpr int kButtonTop = 555;
constexpr int kButtonWidth = 150;
constexpr int kButtonHeight = 30;
constexpr int kRightEdge = 780;

// The translucent copy of a picture: drawn at half opacity, keeping its own transparency.
QImage Translucent(const QImage& source) {
    QImage copy(source.size(), QImage::Format_ARGB32_Premultiplied);
    copy.fill(Qt::transparent);
    QPainter painter(&copy);
    painter.setOpacity(0.5);
    painter.drawImage(0, 0, source);
    return copy;
}


}  // namespace

// ---------------------------------------------------------------------------------------------
// Links and the release-notes view

ReleaseNotesView::ReleaseNotesView(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setReadOnly(true);
    // A link opens in the browser only when it is an http or https address; any other is ignored.
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        if (platform::IsWebAddress(url)) platform::OpenWebPage(url);
    });
}

QVariant ReleaseNotesView::loadResource(int /*type*/, const QUrl& /*name*/) {
    // Release notes come from outside: nothing they name is ever loaded.
    return {};
}

// ---------------------------------------------------------------------------------------------
// The window

ZelkUpdateWindow::ZelkUpdateWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ZelkUpdateWindow"));
    setWindowTitle(ZelkLocale::kWindowTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    mSocket = MakeDownloadSocket();
    mTimeout.setSingleShot(true);
    SetTimeoutInterval(std::chrono::milliseconds(5000));

    CreateControls();
    LayOut();

    connect(mSocket.get(), &DownloadSocket::ReceiveProgress, this, &ZelkUpdateWindow::hsSocket_ReceiveProgress);
    connect(mSocket.get(), &DownloadSocket::DownloadComplete, this, &ZelkUpdateWindow::hsSocket_DownloadComplete);
    connect(mSocket.get(), &DownloadSocket::Error, this, &ZelkUpdateWindow::hsSocket_Error);
    connect(&mZipper, &ZipShell::DecompressCompleted, this, &ZelkUpdateWindow::shZipper_DecompressCompleted);
    connect(&mZipper, &ZipShell::Error, this, &ZelkUpdateWindow::shZipper_Error);
    connect(&mTimeout, &QTimer::timeout, this, &ZelkUpdateWindow::tmrTimeout_Action);
}

ZelkUpdateWindow::~ZelkUpdateWindow() {
    // Nothing the socket reports may reach a window that is going.
    if (mSocket) {
        mSocket->disconnect(this);
        mSocket->Disconnect();
    }
}

void ZelkUpdateWindow::SetTimeoutInterval(std::chrono::milliseconds interval) {
    mTimeout.setInterval(interval);
    mSocket->SetInactivityTimeout(interval);
}

void ZelkUpdateWindow::CreateControls() {
    mNotes = new ReleaseNotesView(this);
    mNotes->setObjectName(QStringLiteral("hvNotes"));

    const auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    mOK = button("btnOK", ZelkLocale::kInstallButton());
    mOK->setDefault(true);
    mOK->setAutoDefault(true);
    mCancel = button("btnCancel", ZelkLocale::kRemindMeLaterButton());
    mSkip = button("btnSkipVersion", ZelkLocale::kSkipVersionButton());

    const auto label = [this](const char* name, const QString& text, bool bold, bool small, bool wrap) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        QFont f = font();
        f.setBold(bold);
        if (small) f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1.0));
        l->setFont(f);
        l->setWordWrap(wrap);
        l->setTextFormat(Qt::PlainText);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        return l;
    };
    mMain = label("lblMain", QStringLiteral("Untitled"), true, false, true);
    mSecondary = label("lblSecondary", QStringLiteral("Untitled"), false, false, true);
    mNotesLabel = label("Label1", ZelkLocale::kReleaseNotesLabel(), true, true, false);
    mInstallMessage = label("lblInstallMessage", ZelkLocale::kDownloadingMessage(), false, false, true);
    mInstallMessage->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mInstallMessage->hide();
    mProgress = new QProgressBar(this);
    mProgress->setObjectName(QStringLiteral("pbProgress"));
    mProgress->setRange(0, 0);
    mProgress->setTextVisible(false);
    mProgress->hide();
    mVersionsLabel = label("lblVersions", ZelkLocale::kVersionsLabel(), true, true, true);
    mUpdates = new QComboBox(this);
    mUpdates->setObjectName(QStringLiteral("pumUpdates"));

    setTabOrder(mNotes, mOK);
    setTabOrder(mOK, mCancel);
    setTabOrder(mCancel, mSkip);
    setTabOrder(mSkip, mUpdates);

    connect(mOK, &QPushButton::clicked, this, &ZelkUpdateWindow::btnOK_Action);
    connect(mCancel, &QPushButton::clicked, this, &ZelkUpdateWindow::Cancel);
    connect(mSkip, &QPushButton::clicked, this, &ZelkUpdateWindow::btnSkipVersion_Action);
    connect(mUpdates, &QComboBox::currentIndexChanged, this, &ZelkUpdateWindow::pumUpdates_Change);
}

void ZelkUpdateWindow::LayOut() {
    // Fonts of the labels follow the window's font.
    for (QLabel* l : {mMain, mSecondary, mNotesLabel, mInstallMessage, mVersionsLabel}) {
        QFont f = font();
        f.setBold(l == mMain || l == mNotesLabel || l == mVersionsLabel);
        if (l == mNotesLabel || l == mVersionsLabel) f.setPointSizeF(std::max(1.0, f.pointSizeF() - 1.0));
        l->setFont(f);
    }
    const auto heightFor = [](QLabel* l, int width, int least) {
        return std::max(least, l->heightForWidth(width) > 0 ? l->heightForWidth(width) : l->sizeHint().height());
    };

    // The right column: notices, heading and notes flow down from their design tops.
    int top = 14;
    const int mainHeight = heightFor(mMain, kNotesWidth, 20);
    mMain->setGeometry(kNotesLeft, top, kNotesWidth, mainHeight);
    top = std::max(39, top + mainHeight + 5);
    const int secondaryHeight = heightFor(mSecondary, kNotesWidth, 25);
    mSecondary->setGeometry(kNotesLeft, top, kNotesWidth, secondaryHeight);
    top = std::max(64, top + secondaryHeight + 4);
    const int headingHeight = std::max(20, QFontMetrics(mNotesLabel->font()).height());
    mNotesLabel->setGeometry(kNotesLeft, top, kNotesWidth, headingHeight);
    top = std::max(kNotesTop, top + headingHeight);
    // Buttons and the install message first: a long message takes room from the notes.
    const auto width = [](QPushButton* b) { return std::max(kButtonWidth, b->sizeHint().width()); };
    const int buttonHeight = std::max(kButtonHeight, mOK->sizeHint().height());
    const int cancelWidth = width(mCancel);
    const int okWidth = width(mOK);
    const int okLeft = kRightEdge - cancelWidth - 12 - okWidth;
    const int messageWidth = std::max(294, okLeft - 12 - kNotesLeft);
    const int messageHeight = heightFor(mInstallMessage, messageWidth, 30);
    const int messageTop = kButtonTop + 30 - messageHeight;
    const int notesBottom = mInstallMessage->isHidden() ? kNotesBottom : std::min(kNotesBottom, messageTop - 8);
    mNotes->setGeometry(kNotesLeft, top, kNotesWidth, std::max(60, notesBottom - top));

    // The left column: the versions heading wraps within its width, the list below it.
    const int versionsHeight = heightFor(mVersionsLabel, 117, 20);
    mVersionsLabel->setGeometry(20, 64, 117, versionsHeight);
    mUpdates->setGeometry(36, std::max(87, 64 + versionsHeight + 3), 101,
                          std::max(kButtonHeight, mUpdates->sizeHint().height()));

    // Buttons: the default button left of the cancel button, both flush right; each as wide
    // as its caption needs, at least kButtonWidth.
    mCancel->setGeometry(kRightEdge - cancelWidth, kButtonTop, cancelWidth, buttonHeight);
    mOK->setGeometry(okLeft, kButtonTop, okWidth, buttonHeight);
    mSkip->setGeometry(kNotesLeft, kButtonTop, width(mSkip), buttonHeight);
    mProgress->setGeometry(20, kButtonTop, 117, 20);
    // The install message shares the skip button's place; a long message grows upwards.
    mInstallMessage->setGeometry(kNotesLeft, messageTop, messageWidth, messageHeight);

    setFixedSize(kWidth, std::max(kHeight, kButtonTop + buttonHeight + 25));
}

void ZelkUpdateWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) LayOut();
    if (event->type() == QEvent::PaletteChange) SetBackgroundImage(mBackgroundImage);
}

void ZelkUpdateWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!mBackgroundImage.isNull()) painter.drawImage(rect(), mBackgroundImage);
    // A frame one pixel wide just outside the release notes, in the palette's ink.
    painter.setPen(QPen(mFrameInk.isValid() ? mFrameInk : palette().color(QPalette::WindowText), 1));
    const QRect notes = mNotes->geometry();
    painter.drawRect(notes.adjusted(-1, -1, 0, 0));
}

void ZelkUpdateWindow::closeEvent(QCloseEvent* event) {
    // The window manager's close button means "cancel", whatever the stage.
    if (event->spontaneous() && mStage != Stage::UpdateCancelled) {
        // As Cancel, but this close goes on; quitting, when due, follows it.
        if (StopAll()) QMetaObject::invokeMethod(qApp, &platform::CloseAllAndQuit, Qt::QueuedConnection);
    }
    if (!mClosed) {
        mClosed = true;
        StopDownload();
        // Whatever the stage, an update that was not handed over for installing is no longer
        // needed once the window goes (a failed one, or one the program quits without).
        if (mStage == Stage::UpdateCancelled || !mHandedOver) {
            for (const QString& item : std::as_const(mDeleteOnCancel)) DeleteRecursive(item);
        }
        for (const QString& item : std::as_const(mDeleteOnClose)) DeleteRecursive(item);
    }
    QWidget::closeEvent(event);
}

QString ZelkUpdateWindow::AppName() {
    if (mAppName.isEmpty()) mAppName = ZelkLocale::kThisApplication();
    return mAppName;
}

// ---------------------------------------------------------------------------------------------
// Stages

void ZelkUpdateWindow::ChooseUpdate(std::shared_ptr<UpdateChecker> checker,
                                    std::vector<std::shared_ptr<UpdateInformation>> updates) {
    mChecker = std::move(checker);
    mStage = Stage::ChoosingUpdate;
    // Newest first; versions compare as tuples, equal ones keep their order reversed.
    try {
        std::stable_sort(updates.begin(), updates.end(),
                         [](const auto& a, const auto& b) { return a->Key() < b->Key(); });
    } catch (const Zelk::ZelkException&) {
        // The selection parsed every version already; an unparsable one keeps its place.
    }
    std::reverse(updates.begin(), updates.end());

    const QSignalBlocker quiet(mUpdates);
    for (auto& u : updates) {
        mUpdates->addItem(u->Version);
        mOffered.push_back(std::move(u));
    }
    mUpdates->setCurrentIndex(-1);
    if (mUpdates->count() > 0) {
        mUpdates->setCurrentIndex(0);
        pumUpdates_Change();
    }
    if (mOffered.size() == 1) {
        mVersionsLabel->hide();
        mUpdates->hide();
    }
}

std::shared_ptr<UpdateInformation> ZelkUpdateWindow::SelectedRowUpdate() const {
    const int row = mUpdates->currentIndex();
    if (row < 0 || static_cast<std::size_t>(row) >= mOffered.size()) return nullptr;
    return mOffered[static_cast<std::size_t>(row)];
}

void ZelkUpdateWindow::pumUpdates_Change() {
    if (const auto u = SelectedRowUpdate()) {
        DisplayVersionInfo(u);
    } else if (mUpdates->count() > 0) {
        mUpdates->setCurrentIndex(0);
    }
}

void ZelkUpdateWindow::btnOK_Action() {
    if (mStage == Stage::ReadyToInstallStage) {
        // The application installs the update once its event loop has returned; every window
        // closes through the program's own close-all path first.
        SetUpdateInitiater(mInitiater);
        mHandedOver = true;
        platform::CloseAllAndQuit();
        return;
    }
    if (mStage != Stage::ChoosingUpdate) return;

    const auto u = SelectedRowUpdate();
    if (!u) return;
    if (u->RequiresPayment) {
        platform::Question question;
        question.message = ZelkLocale::kPaymentRequiredMessage();
        question.actionCaption = ZelkLocale::kProceedButton();
        question.parent = this;
        if (!platform::Ask(question)) return;
    }
    mSelectedUpdate = u;
    mOK->setEnabled(false);
    mCancel->setText(ZelkLocale::kStopButton());
    mSkip->hide();
    mProgress->setRange(0, 0);
    mProgress->show();
    mInstallMessage->show();
    mUpdates->setEnabled(false);
    mStage = Stage::InstallingUpdate;

    if (mChecker && mChecker->DryRun()) {
        SetInstallMessage(ZelkLocale::kDryRunMessage());
        return;
    }
    SetInstallMessage(ZelkLocale::kDownloadingMessage());

    const Zelk::BinaryInformation* binary = u->PlatformBinary();
    if (binary == nullptr) return ShowError({});
    // No address at all is no refused address: the message says what is missing, and nothing
    // is made or sent.
    if (binary->URL.trimmed().isEmpty()) {
        return ShowError(ZelkLocale::kGenericErrorMessage() + QStringLiteral("  ") + kErrorMissingArchiveURL());
    }
    const QString folder = GetTemporaryFolder();
    if (folder.isEmpty()) return ShowError({});
    mDeleteOnCancel.append(folder);
    mDownloadFile = folder + u'/' + binary->FileName();
    mDeleteOnClose.append(mDownloadFile);
    // The download's private folder is needed only until its archive is unpacked: it goes with
    // the window whatever the end, an install included.
    mDeleteOnClose.append(folder);

    mDownloading = true;
    // Plain http only from an update server on this machine, as for the update's picture: the
    // download fails with the code of that rule, and nothing is sent.
    const QUrl address(binary->URL);
    if (!IsAllowedUpdateDataAddress(address, u->UpdateHostAddress)) {
        return hsSocket_Error(net::ToCode(net::NetError::UpdateAddressRefused));
    }
    mSocket->Get(address, mDownloadFile);
    mTimeout.start();
}

QString ZelkUpdateWindow::kErrorMissingArchiveURL(const QString& language) {
    return LocalizedConstant(QStringLiteral("ZelkUpdateWindow.kErrorMissingArchiveURL"),
                             QStringLiteral("The update data give no address to download the update from."), language);
}

void ZelkUpdateWindow::Cancel() {
    if (StopAll()) {
        platform::CloseAllAndQuit();
    } else {
        close();
    }
}

bool ZelkUpdateWindow::StopAll() {
    mStage = Stage::UpdateCancelled;
    mSelectedUpdate.reset();
    if (mInitiater) {
        mInitiater->Cancel();
        mInitiater.reset();
    }
    CancelUpdateInitiater();
    StopDownload();
    // A required update that the user declines ends the program.
    return mChecker && mChecker->QuitOnCancelIfRequired && !mChecker->DryRun() &&
           mChecker->Result() == Zelk::ResultType::RequiredUpdateAvailable;
}

void ZelkUpdateWindow::btnSkipVersion_Action() {
    if (mStage != Stage::ChoosingUpdate) return;
    const auto u = SelectedRowUpdate();
    if (!u) return;
    bool required = false;
    try {
        required = u->IsRequired(Zelk::AppVersionString());
    } catch (const Zelk::ZelkException&) {
        // A minimum version that cannot be read does not make the update required.
    }
    if (required) {
        platform::ShowMessage(
            ZelkLocale::kCannotSkipVersionsMessage().replace(QStringLiteral("<<Version>>"), u->MinimumRequiredVersion));
        return;
    }
    if (mChecker) mChecker->IgnoreVersion(u->Version);
    if (mUpdates->count() == 1) {
        mSelectedUpdate.reset();
        CancelUpdateInitiater();
        close();
        return;
    }
    const int row = mUpdates->currentIndex();
    mOffered.erase(mOffered.begin() + row);
    {
        const QSignalBlocker quiet(mUpdates);
        mUpdates->removeItem(row);
        mUpdates->setCurrentIndex(0);
    }
    pumUpdates_Change();
}

void ZelkUpdateWindow::ShowError(const QString& message) {
    mInstallMessage->show();
    SetInstallMessage(message.trimmed().isEmpty() ? ZelkLocale::kGenericErrorMessage() : message);
    mProgress->hide();
    mOK->setEnabled(false);
    mCancel->setText(ZelkLocale::kTryLaterButton());
    mSkip->hide();
    mStage = Stage::UpdateFailed;
    // Nothing of a failed update is needed any more: the download and its folder, and what
    // was unpacked, go now rather than when the window closes.
    for (const QString& item : std::as_const(mDeleteOnClose)) DeleteRecursive(item);
    for (const QString& item : std::as_const(mDeleteOnCancel)) DeleteRecursive(item);
}

void ZelkUpdateWindow::SetInstallMessage(const QString& text) {
    mInstallMessage->setText(text);
    LayOut();
}

void ZelkUpdateWindow::StopDownload() {
    mDownloading = false;
    mTimeout.stop();
    if (mSocket && mSocket->IsConnected()) mSocket->Disconnect();
}

// ---------------------------------------------------------------------------------------------
// Download, verification and unpacking

void ZelkUpdateWindow::hsSocket_ReceiveProgress(qint64 received, qint64 total) {
    if (!Downloading()) return;
    const ProgressShown shown = ScaleProgress(received, total);
    // A known size fills the bar; an unknown one keeps it running without an end.
    if (shown.maximum > 0) {
        mProgress->setRange(0, static_cast<int>(shown.maximum));
        mProgress->setValue(static_cast<int>(std::clamp<std::int64_t>(shown.value, 0, shown.maximum)));
    } else {
        mProgress->setRange(0, 0);
    }
    mTimeout.start();
}

void ZelkUpdateWindow::tmrTimeout_Action() {
    if (!Downloading()) return;
    StopDownload();
    ShowError(ZelkLocale::kTimedOutMessage());
}

void ZelkUpdateWindow::hsSocket_Error(int code) {
    if (!Downloading()) return;
    StopDownload();
    if (code == net::ToCode(net::NetError::TimedOut)) return ShowError(ZelkLocale::kTimedOutMessage());
    ShowError(net::WithFailureWords(
        ZelkLocale::kGenericErrorMessage() + QStringLiteral("  (") + QString::number(code) + u')', code,
        net::kDownloadCap));
}

void ZelkUpdateWindow::hsSocket_DownloadComplete(const QString& /*url*/, int httpStatus, const QString& file) {
    if (!Downloading()) {
        // Late: after a time-out, an error or a cancel. Only its file goes.
        if (!file.isEmpty()) QFile::remove(file);
        return;
    }
    StopDownload();
    mProgress->setRange(0, 0);

    if (httpStatus != 200) return ShowError({});
    const Zelk::BinaryInformation* binary = mSelectedUpdate ? mSelectedUpdate->PlatformBinary() : nullptr;
    if (binary == nullptr || !DigestsMatch(HashOfFile(file), binary->Hash)) {
        return ShowError(ZelkLocale::kBadDownloadMessage());
    }
    SetInstallMessage(ZelkLocale::kProcessingFileMessage());

    const QString programFolder = CurrentCheckEnvironment().appFolder();
    const QString target = programFolder + u'/' + UnpackFolderName(mSelectedUpdate->AppName);
    DeleteRecursiveIn(target, programFolder);
    mDeleteOnCancel.append(target);
    mZipper.Decompress(file, target);
}

void ZelkUpdateWindow::shZipper_DecompressCompleted(const QString& zipFile, const QString& folder) {
    QFile::remove(zipFile);
    if (mStage != Stage::InstallingUpdate) return;
    const Zelk::BinaryInformation* binary = mSelectedUpdate ? mSelectedUpdate->PlatformBinary() : nullptr;
    if (binary == nullptr || folder.isEmpty()) return ShowError({});

    DeleteDSStoreFiles(folder);
    const QString appFolder = FindApplicationFolder(folder, binary->ExecutableName);
    if (appFolder.isEmpty()) {
        return ShowError(ZelkLocale::kGenericErrorMessage() +
                         QStringLiteral("  (The update does not hold its program \"%1\".)").arg(binary->ExecutableName));
    }
    mInitiater = std::make_shared<UpdateInitiater>();
    mInitiater->ReplacementAppFolder = appFolder;
    mInitiater->ReplacementExecutableName = binary->ExecutableName;
    mInitiater->AppVersion = Zelk::AppVersionString();

    mOK->setEnabled(true);
    mOK->setText(ZelkLocale::kQuitButton());
    mCancel->show();
    mCancel->setText(ZelkLocale::kCancelButton());
    mProgress->hide();
    mInstallMessage->show();
    SetInstallMessage(ZelkLocale::kReadyMessage());
    mStage = Stage::ReadyToInstallStage;
}

void ZelkUpdateWindow::shZipper_Error(const QString& detail) {
    if (mStage != Stage::InstallingUpdate) return;
    ShowError(detail.isEmpty() ? QString() : detail);
}

// ---------------------------------------------------------------------------------------------
// Version information and release notes

void ZelkUpdateWindow::DisplayVersionInfo(const std::shared_ptr<UpdateInformation>& update) {
    mShown = update;
    SetAppName(update->AppName);
    QString secondary = mUpdates->count() == 1 ? ZelkLocale::kSecondaryNoticeOne() : ZelkLocale::kSecondaryNoticeMultiple();
    if (mUpdates->count() == 1) secondary.replace(QStringLiteral("<<NewVersion>>"), update->Version);
    mMain->setText(ZelkLocale::kMainNotice().replace(QStringLiteral("<<AppName>>"), AppName()));
    secondary.replace(QStringLiteral("<<ThisVersion>>"), Zelk::AppVersionString());
    mSecondary->setText(secondary);

    // The update's picture when it has one (fetched once, shown when it comes), else the
    // checker's default picture.
    const QImage own = update->Image();
    if (!own.isNull()) {
        ShowPicture(own, update->UseTransparency);
    } else {
        if (mChecker) {
            ShowPicture(mChecker->DefaultImage, mChecker->DefaultUseTransparency);
        } else {
            SetBackgroundImage({});
        }
        if (!update->ImageURL.trimmed().isEmpty()) {
            const QPointer<ZelkUpdateWindow> self(this);
            const std::weak_ptr<UpdateInformation> weak = update;
            update->FetchImage([self, weak](const QImage& picture) {
                const auto u = weak.lock();
                if (!self || !u || self->mShown != u || picture.isNull()) return;
                self->ShowPicture(picture, u->UseTransparency);
            });
        }
    }

    const QString notes = update->ReleaseNotes.isEmpty()
                              ? QStringLiteral("<b>") + ZelkLocale::kNoUpdateInfoMessage() + QStringLiteral("</b>")
                              : update->ReleaseNotes;
    mNotes->setHtml(notes);
    LayOut();
}

void ZelkUpdateWindow::ShowPicture(const QImage& picture, bool translucent) {
    SetBackgroundImage(!picture.isNull() && translucent ? Translucent(picture) : picture);
}

void ZelkUpdateWindow::SetBackgroundImage(const QImage& image) {
    mBackgroundImage = image;
    // The labels stand on the picture: their ink contrasts with what the picture makes of the
    // window's face, or follows the palette when there is no picture.
    QPalette ink = palette();
    if (!image.isNull()) {
        QImage face(1, 1, QImage::Format_ARGB32_Premultiplied);
        face.fill(palette().color(QPalette::Window));
        {
            QPainter painter(&face);
            // Smooth scaling averages the whole picture into its one pixel.
            painter.drawImage(0, 0, image.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        const QColor mean = face.pixelColor(0, 0);
        const double lightness = (0.2126 * mean.redF() + 0.7152 * mean.greenF() + 0.0722 * mean.blueF());
        ink.setColor(QPalette::WindowText, lightness > 0.45 ? Qt::black : Qt::white);
    }
    for (QLabel* l : {mMain, mSecondary, mNotesLabel, mInstallMessage, mVersionsLabel}) l->setPalette(ink);
    // Links in the notes read on the notes' face, light or dark.
    QPalette notes = palette();
    if (notes.color(QPalette::Base).lightnessF() < 0.5) notes.setColor(QPalette::Link, QColor(130, 180, 255));
    mNotes->setPalette(notes);
    mFrameInk = ink.color(QPalette::WindowText);
    update();
}

// ---------------------------------------------------------------------------------------------
// The one window

ZelkUpdateWindow* OpenUpdateWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* window = qobject_cast<ZelkUpdateWindow*>(w);
        if (window != nullptr && window->isVisible() && window->CurrentStage() != ZelkUpdateWindow::Stage::UpdateCancelled) {
            return window;
        }
    }
    return nullptr;
}

ZelkUpdateWindow* ZelkUpdateWindowInstance() {
    if (ZelkUpdateWindow* open = OpenUpdateWindow()) return open;
    auto* window = new ZelkUpdateWindow;  // deletes itself when closed
    // Above a modal window (the preferences, from "Check Now"): held above it and modal itself,
    // so that it takes input while the other waits.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        window->setWindowModality(Qt::ApplicationModal);
        window->winId();
        if (QWindow* handle = window->windowHandle()) handle->setTransientParent(modal->window()->windowHandle());
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

namespace {

class WindowAccess final : public Zelk::UpdateWindowAccess {
public:
    bool IsOpen() const override { return OpenUpdateWindow() != nullptr; }
    void ChooseUpdate(std::shared_ptr<UpdateChecker> checker,
                      std::vector<std::shared_ptr<UpdateInformation>> updates) override {
        ZelkUpdateWindowInstance()->ChooseUpdate(std::move(checker), std::move(updates));
    }
};

}  // namespace

void InstallUpdateWindow() { Zelk::SetUpdateWindowAccess(std::make_shared<WindowAccess>()); }

}  // namespace kelvaronde::update
