#pragma once
// Every text of the updater that a user reads: 36 named texts, each with a look-up key
// ("ZelkLocale." and its name) and an English default. Each use looks its text up again;
// only the English texts exist, so every look-up yields the default. Placeholders
// ("<<AppName>>", "<<ThisVersion>>", "<<NewVersion>>", "<<Version>>") are filled by the caller;
// in button captions "&" marks the access key and "&&" shows one ampersand.

#include <QString>

#include <span>

namespace kelvaronde::update {

// The localised-constant look-up: the text stored for key in language ("" = the user's
// current language), or defaultText when none is stored. No translations are stored.
QString LocalizedConstant(const QString& key, const QString& defaultText, const QString& language = {});

namespace ZelkLocale {

#define KELVARONDE_UPDATER_TEXTS(X)                                                                      \
    X(kBadDownloadMessage, "The downloaded file appears to be corrupted.")                               \
    X(kBinaryInfoInvalidReason, "Binary information is not valid")                                      \
    X(kCancelButton, "&Cancel")                                                                          \
    X(kCannotSkipVersionsMessage,                                                                        \
      "You cannot skip versions until you have updated to version <<Version>> or beyond.")               \
    X(kDownloadingMessage, "Downloading...")                                                             \
    X(kDryRunMessage, "(Dry run, not really installing)")                                                \
    X(kErrorBadUpdateData, "The update data cannot be read.")                                            \
    X(kErrorIncorrectPacketMarker, "The update packet signature marker was incorrect.")                  \
    X(kErrorIncorrectPacketSignature, "The RSA signature of the update packet cannot be verified.")      \
    X(kErrorNoUpdateData, "No update data was available.")                                              \
    X(kErrorOccurredMessage, "An error has occurred. Would you like to try again now or later?")         \
    X(kGenericErrorMessage, "An error has occurred.")                                                    \
    X(kInstallButton, "Install Update")                                                                  \
    X(kLaterButton, "Later")                                                                             \
    X(kMainNotice, "A new version of <<AppName>> is available!")                                         \
    X(kMissingAppNameReason, "Missing app name")                                                         \
    X(kMissingReason, "Missing")                                                                         \
    X(kNoUpdateInfoMessage, "NO UPDATE INFORMATION")                                                     \
    X(kPaymentRequiredMessage, "This update is not free and will require payment. Proceed anyway?")      \
    X(kProceedButton, "Proceed")                                                                         \
    X(kProcessingFileMessage, "Processing file...")                                                      \
    X(kQuitButton, "Quit && Install")                                                                    \
    X(kReadyMessage, "Ready to install")                                                                 \
    X(kReleaseNotesLabel, "Release Notes:")                                                              \
    X(kRemindMeLaterButton, "Remind Me Later")                                                           \
    X(kSecondaryNoticeMultiple,                                                                          \
      "You have version <<ThisVersion>> and there are multiple updates available. Install one?")         \
    X(kSecondaryNoticeOne, "You have version <<ThisVersion>>. Would you like to install version <<NewVersion>>?") \
    X(kSkipVersionButton, "Skip Version")                                                                \
    X(kStopButton, "Stop")                                                                               \
    X(kThisApplication, "this application")                                                              \
    X(kTimedOutMessage, "The operation has timed out.")                                                  \
    X(kTryAgainButton, "Try Again")                                                                      \
    X(kTryLaterButton, "Try Later")                                                                      \
    X(kVersionMustBeInFormReason, "Version must be in one of these forms")                               \
    X(kVersionsLabel, "Available Versions:")                                                             \
    X(kWindowTitle, "Update Available")

#define KELVARONDE_DECLARE_UPDATER_TEXT(name, text) QString name(const QString& language = {});
KELVARONDE_UPDATER_TEXTS(KELVARONDE_DECLARE_UPDATER_TEXT)
#undef KELVARONDE_DECLARE_UPDATER_TEXT

// One named text: its name (also the end of its key) and its English default.
struct NamedText {
    const char* name;
    const char* english;
};
// All named texts in the order of their names.
std::span<const NamedText> AllTexts();

}  // namespace ZelkLocale
}  // namespace kelvaronde::update
