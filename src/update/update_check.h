#pragma once
// The update checker: one update check, from the tests before any fetch to the hand-over of
// the offered updates to the update window.
//
// Execute runs asynchronously on the UI thread and ends by calling its completion callback
// with the outcome. In order:
//   1. an update window is open                      -> UpdateWindowAlreadyOpen
//   2. the installer's tools are missing             -> UnsupportedOS
//   3. no self-update marker in the program's folder -> ManagedBySystem
//   4. something in that folder cannot be written    -> NoWritePermission
//   5. no (or no https) update address, malformed key -> CheckFailed, nothing sent
//   6. GET the update packet (5 s inactivity, 1 MiB):
//        404 -> NoUpdateAvailable; nothing, a failure, another status or an empty body -> error
//   7. the packet's marker "ZELK " and its RSA signature over the data bytes -> else error
//   8. the update selection; the offered updates go to the update window.
// An error asks "Try Again" / "Later" (when AllowErrorDialog is set); "Try Again" fetches
// again on a new request, "Later" ends with CheckFailed. No exception leaves the checker.
//
// The checker is shared: the caller holds it while the check runs (dropping it cancels the
// check) and the update window holds it while it is open. When the last holder lets it go it
// saves its preferences file (the versions the user chose to skip).

#include "update/update_check_platform.h"
#include "update/update_prefs.h"
#include "update/update_selection.h"
#include "update/versions.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

namespace kelvaronde::update {
class Fetcher;
struct FetchReply;
}

namespace kelvaronde::update::Zelk {

class UpdateChecker : public std::enable_shared_from_this<UpdateChecker> {
public:
    using ResultType = Zelk::ResultType;

    // Bits of AllowedInteraction.
    static constexpr std::uint32_t AllowErrorDialog = 0x08;
    static constexpr std::uint32_t AllowUpdateWindow = 0x80;

    // The end of a check: its result, and for a check that did not complete why, in one line.
    struct Outcome {
        ResultType result = ResultType::NotChecked;
        QString message;
        // True when the user has already seen message (in the "Try Again" / "Later" question).
        bool told = false;
    };
    using Done = std::function<void(const Outcome& outcome)>;

    // A checker whose preferences file "Zelk_Preferences" lies in prefFolder ("" = none); the
    // list of skipped versions is loaded at once.
    static std::shared_ptr<UpdateChecker> Create(const QString& prefFolder);
    ~UpdateChecker();
    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    std::uint32_t AllowedInteraction = 0xFFFF;
    ReleaseStage AllowedStage = ReleaseStage::Development;  // lowest stage offered
    bool AllowRedirection = false;                          // follow redirects of UpdateURL
    QImage DefaultImage;                                    // the window's picture for updates without one
    bool DefaultUseTransparency = true;
    bool HonorIgnored = true;                               // skipped versions are not offered
    bool QuitOnCancelIfRequired = true;                     // read by the update window
    QString ServerPublicRSAKey;                             // hex DER SubjectPublicKeyInfo
    QString UpdateURL;                                      // https (or loopback http)

    // Starts the check; done runs once when it ends (possibly before Execute returns). Ignored,
    // done included, while a check of this checker runs.
    void Execute(Done done = {});
    bool IsRunning() const { return mRunning; }
    // Ends the check under way, if any, without a report: done never runs, and its request is
    // handed over to be destroyed (DisposeLater).
    void Cancel();

    // A dry run of the selection over updateData (a JSON array, no marker, no signature): every
    // version counts as newer. Synchronous.
    void TestUpdate(const QByteArray& updateData);

    bool DryRun() const { return mDryRun; }
    ResultType Result() const { return mResult; }

    // The versions the user chose to skip; IgnoreVersion adds one (not an empty text, not
    // twice), ResetIgnored empties the list. Both save the preferences file at once; the first
    // save of a checker that fails tells the user (kSkipNotStoredMessage), later ones are quiet.
    void IgnoreVersion(const QString& version);
    void ResetIgnored();
    const QStringList& IgnoredVersions() const { return mPrefs.IgnoreVersionsPref; }

    bool UpdateWindowIsOpen() const;
    bool IsAllowed(std::uint32_t mask) const { return (AllowedInteraction & mask) == mask; }

    // The packet's first line and its data: the first CR, LF or CR LF ends the line; without a
    // line break the whole packet is the first line and the data is empty.
    static void SeparatePacket(const QByteArray& packet, QByteArray& firstLine, QByteArray& data);

    // Told when the skipped versions cannot be stored; %1 is the preferences file.
    static constexpr const char* kSkipNotStoredMessage =
        "Kelvaronde cannot store the versions you skip in:\n%1\n\nWhile that file cannot be "
        "written, a skipped version is offered again at the next check.";

private:
    explicit UpdateChecker(const QString& prefFolder);

    void StartAttempt();
    void OnReply(const FetchReply& reply);
    // Asks "Try Again" / "Later" about message (detail, when given, follows it). True: try again.
    bool HandleError(const QString& message, const QString& detail = {});
    void Fail(const QString& message, const QString& detail = {});
    // Runs the selection; true when the check is done, false when the user asked to try again.
    bool ProcessUpdateData(const QByteArray& data);
    void Finish(ResultType result, const QString& message = {}, bool told = false);
    // Saves the preferences file; tells the user about the first failure.
    void SavePrefs();

    UpdatePrefsFile mPrefs;
    bool mToldPrefsUnsaved = false;
    CheckEnvironment mEnvironment;
    bool mDryRun = false;
    ResultType mResult = ResultType::NotChecked;
    bool mRunning = false;
    Done mDone;
    std::unique_ptr<Fetcher> mFetcher;
    QString mAddress;
};

}  // namespace kelvaronde::update::Zelk
