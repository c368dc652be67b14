/*
 * Runs one update check as a chain of calls: Execute tests the settings and the program's folder,
 * StartAttempt sends a GET through a new fetcher, OnReply checks status, marker and signature, and
 * ProcessUpdateData runs the selection and hands any offered updates to the update window. Errors
 * go through Fail, where a "Try Again" answer loops back to StartAttempt. Every ending goes
 * through Finish, which clears mRunning, hands the fetcher to DisposeLater and calls the stored
 * callback at most once.
 */
#include "update/update_check.h"

#include "platform/message.h"
#include "platform/question.h"
#include "update/signature.h"
#include "update/update_check_fetch.h"
#include "update/update_check_ui.h"
#include "update/updater_exception.h"
#include "update/updater_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <exception>
#include <utility>

namespace kelvaronde::update::Zelk {
namespace {

// A time-out wins over the fetcher's error text, which wins over a status outside 200–299; for
// example, status 503 with no error gives "...status 503.". A 2xx reply gives the empty text, so
// Fail shows its message alone.
QString ReplyDetail(const FetchReply& reply) {
    if (reply.timedOut) return ZelkLocale::kTimedOutMessage();
    if (!reply.error.isEmpty()) return reply.error;
    if (reply.status < 200 || reply.status >= 300) {
        return QStringLiteral("The update server answered with status %1.").arg(reply.status);
    }
    return {};
}

}  // namespace

std::shared_ptr<UpdateChecker> UpdateChecker::Create(const QString& prefFolder) {
    return std::shared_ptr<UpdateChecker>(new UpdateChecker(prefFolder));
}

UpdateChecker::UpdateChecker(const QString& prefFolder)
    : mPrefs(prefFolder), mEnvironment(CurrentCheckEnvironment()) {
    mPrefs.Load();
}

UpdateChecker::~UpdateChecker() {
    // The file exists after the first check; a list changed since is already saved.
    if (!QFileInfo::exists(mPrefs.FilePath())) mPrefs.Save();
}

void UpdateChecker::IgnoreVersion(const QString& version) {
    // IgnoreVersion skips empty and duplicate texts, so comparing sizes saves the file only when
    // the list really changed.
    const int before = static_cast<int>(mPrefs.IgnoreVersionsPref.size());
    mPrefs.IgnoreVersion(version);
    if (mPrefs.IgnoreVersionsPref.size() != before) SavePrefs();
}

void UpdateChecker::ResetIgnored() {
    mPrefs.ResetIgnored();
    SavePrefs();
}

void UpdateChecker::SavePrefs() {
    // A checker without a preferences folder keeps its list in memory by design.
    if (mPrefs.Save() || mPrefs.FilePath().isEmpty() || mToldPrefsUnsaved) return;
    // Set before the message is shown, so later failing saves of this checker stay quiet.
    mToldPrefsUnsaved = true;
    platform::ShowMessage(QString::fromLatin1(kSkipNotStoredMessage).arg(QDir::toNativeSeparators(mPrefs.FilePath())));
}

bool UpdateChecker::UpdateWindowIsOpen() const { return CurrentUpdateWindowAccess()->IsOpen(); }

void UpdateChecker::SeparatePacket(const QByteArray& packet, QByteArray& firstLine, QByteArray& data) {
    qsizetype end = -1;
    for (qsizetype i = 0; i < packet.size() && end < 0; ++i) {
        if (packet.at(i) == '\r' || packet.at(i) == '\n') end = i;
    }
    if (end < 0) {
        firstLine = packet;
        data.clear();
        return;
    }
    firstLine = packet.left(end);
    qsizetype start = end + 1;
    // CR directly followed by LF counts as one break: for "ZELK ab\r\nX", end is 7 and the data
    // starts at 9, while a lone CR or LF gives start 8.
    if (packet.at(end) == '\r' && start < packet.size() && packet.at(start) == '\n') ++start;
    data = packet.mid(start);
}

void UpdateChecker::Execute(Done done) {
    // A second Execute while a check runs is dropped, and its done never runs.
    if (mRunning) return;
    const auto self = shared_from_this();  // alive until this call returns, whatever done does
    mRunning = true;
    mDone = std::move(done);
    try {
        // Each early return ends through Finish, so done runs before Execute returns.
        if (UpdateWindowIsOpen()) return Finish(ResultType::UpdateWindowAlreadyOpen);
        if (!mEnvironment.osIsSupported()) return Finish(ResultType::UnsupportedOS);
        const QString folder = mEnvironment.appFolder();
        if (!HasSelfUpdateMarker(folder)) return Finish(ResultType::ManagedBySystem);
        QString refused;
        if (!IsWriteableRecursive(folder, mEnvironment.isWritable, &refused)) {
            return Finish(ResultType::NoWritePermission, refused);
        }
        // A TestUpdate earlier on this checker left mDryRun set; without this reset, a real check
        // would treat every version as newer.
        mDryRun = false;

        if (UpdateURL.trimmed().isEmpty()) {
            return Finish(ResultType::CheckFailed, ZelkException::kErrorMissingUpdateURL());
        }
        const QUrl url(UpdateURL.trimmed(), QUrl::StrictMode);
        if (!url.isValid() || !IsAllowedFetchAddress(url)) {
            return Finish(ResultType::CheckFailed, QStringLiteral("The update address is not an https address."));
        }
        if (!IsPublicKeyText(ServerPublicRSAKey)) {
            return Finish(ResultType::CheckFailed, QStringLiteral("The update server's public key is not valid."));
        }
        // Kept as text; StartAttempt and the offered updates' UpdateHostAddress build their QUrl
        // from it.
        mAddress = url.toString();
        StartAttempt();
    } catch (const std::exception& e) {
        Finish(ResultType::CheckFailed, QString::fromUtf8(e.what()));
    }
}

void UpdateChecker::StartAttempt() {
    // Every attempt has a request of its own; the previous one may still be on the stack.
    DisposeLater(std::move(mFetcher));
    mFetcher = MakeFetcher();
    FetchRequest request;
    request.url = QUrl(mAddress);
    request.maxBytes = net::kLookupReplyCap;
    request.followRedirects = AllowRedirection;
    // The callback holds only a weak pointer, so it does nothing once every holder has let the
    // checker go.
    const std::weak_ptr<UpdateChecker> weak = weak_from_this();
    mFetcher->Get(request, [weak](const FetchReply& reply) {
        if (const auto self = weak.lock()) self->OnReply(reply);
    });
}

void UpdateChecker::OnReply(const FetchReply& reply) {
    // Keeps the checker alive through Finish's done, which may drop the last outside reference.
    const auto self = shared_from_this();
    try {
        // Tested before the 2xx test, because 404 means "no update" and is not an error.
        if (reply.Arrived() && reply.status == 404) return Finish(ResultType::NoUpdateAvailable);
        const bool ok = reply.Arrived() && reply.status >= 200 && reply.status < 300;
        if (!ok || reply.body.isEmpty()) return Fail(ZelkLocale::kErrorNoUpdateData(), ReplyDetail(reply));

        QByteArray firstLine;
        QByteArray data;
        SeparatePacket(reply.body, firstLine, data);
        if (!firstLine.startsWith(kPacketMarker)) return Fail(ZelkLocale::kErrorIncorrectPacketMarker());
        // A first line whose text after the marker is not valid hex yields no value and is refused
        // like a wrong signature.
        const std::optional<QByteArray> signature = DecodeHex(QByteArrayView(firstLine).sliced(kPacketMarker.size()));
        if (!signature || !VerifyPacketSignature(data, *signature, ServerPublicRSAKey)) {
            return Fail(ZelkLocale::kErrorIncorrectPacketSignature());
        }
        // False means the user chose "Try Again" after unreadable data, so the whole packet is
        // fetched anew.
        if (!ProcessUpdateData(data)) StartAttempt();
    } catch (const std::exception& e) {
        Finish(ResultType::CheckFailed, QString::fromUtf8(e.what()));
    }
}

void UpdateChecker::Fail(const QString& message, const QString& detail) {
    // Without AllowErrorDialog, HandleError asks nothing and returns false, so the check ends at
    // once with told false.
    if (HandleError(message, detail)) {
        StartAttempt();
        return;
    }
    // Joined with a space for the one-line outcome, but with a line break in the question.
    const QString line = detail.isEmpty() ? message : message + QLatin1Char(' ') + detail;
    Finish(ResultType::CheckFailed, line, IsAllowed(AllowErrorDialog));
}

bool UpdateChecker::HandleError(const QString& message, const QString& detail) {
    if (!IsAllowed(AllowErrorDialog)) return false;
    platform::Question q;
    q.message = ZelkLocale::kErrorOccurredMessage();
    q.explanation = detail.isEmpty() ? message : message + QLatin1Char('\n') + detail;
    q.actionCaption = ZelkLocale::kTryAgainButton();
    q.cancelCaption = ZelkLocale::kLaterButton();
    return platform::Ask(q);
}

bool UpdateChecker::ProcessUpdateData(const QByteArray& data) {
    Selection selection;
    try {
        SelectionInput input;
        input.runningVersion = AppVersionString();
        input.dryRun = mDryRun;
        input.allowedStage = AllowedStage;
        input.honorIgnored = HonorIgnored;
        input.ignoredVersions = mPrefs.IgnoreVersionsPref;
        selection = SelectUpdates(data, input);
    } catch (const std::exception&) {
        // "Try Again" returns false so the caller repeats; "Later" ends the check here.
        if (HandleError(ZelkLocale::kErrorBadUpdateData())) return false;
        Finish(ResultType::CheckFailed, ZelkLocale::kErrorBadUpdateData(), IsAllowed(AllowErrorDialog));
        return true;
    }
    mResult = selection.result;
    // Each update remembers the host its data came from; IsAllowedUpdateDataAddress allows
    // loopback http only when that host is loopback.
    for (const auto& update : selection.offered) update->UpdateHostAddress = QUrl(mAddress);
    if (!selection.offered.empty() && IsAllowed(AllowUpdateWindow)) {
        // The window receives the checker itself and keeps it alive while open.
        CurrentUpdateWindowAccess()->ChooseUpdate(shared_from_this(), std::move(selection.offered));
    }
    Finish(selection.result);
    return true;
}

void UpdateChecker::TestUpdate(const QByteArray& updateData) {
    if (mRunning) return;
    if (UpdateWindowIsOpen()) {
        // No check runs and no done exists, so the result is stored directly.
        mResult = ResultType::UpdateWindowAlreadyOpen;
        return;
    }
    const auto self = shared_from_this();
    mDryRun = true;
    mRunning = true;
    // Each false is a "Try Again" after unreadable data: the same text is read again.
    while (!ProcessUpdateData(updateData)) {
    }
}

void UpdateChecker::Cancel() {
    if (!mRunning) return;
    mRunning = false;
    mDone = {};
    // Clearing done means nothing reports this check; mResult keeps its last value.
    DisposeLater(std::move(mFetcher));
}

void UpdateChecker::Finish(ResultType result, const QString& message, bool told) {
    // Stored before the running test, so a TestUpdate run, which has no done, still gets its
    // Result.
    mResult = result;
    if (!mRunning) return;
    mRunning = false;
    DisposeLater(std::move(mFetcher));
    // Taken out of mDone before the call, so a done that starts a new Execute keeps the callback
    // it installs.
    Done done = std::exchange(mDone, {});
    // A completed check has no message.
    if (done) done(Outcome{result, IsCompletedCheck(result) ? QString() : message, told});
}

}  // namespace kelvaronde::update::Zelk
