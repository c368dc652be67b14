#include "update/update_selection.h"

#include "update/updater_exception.h"
#include "update/updater_texts.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <optional>

namespace kelvaronde::update::Zelk {
namespace {

[[noreturn]] void RaiseUnreadable() {
    throw ZelkException(ZelkLocale::kErrorBadUpdateData(), QStringLiteral("Zelk.UpdateChecker.ProcessUpdateData"));
}

}  // namespace

bool IsCompletedCheck(ResultType result) {
    switch (result) {
    case ResultType::NoUpdateAvailable:
    case ResultType::IgnoredUpdateAvailable:
    case ResultType::UpdateAvailable:
    case ResultType::RequiredUpdateAvailable: return true;
    default: return false;
    }
}

Selection SelectUpdates(const QByteArray& updateData, const SelectionInput& input) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(updateData, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) RaiseUnreadable();

    // The version an update must exceed; none in a dry run, where every version is newer.
    std::optional<VersionKey> current;
    if (!input.dryRun) current = ParseVersion(input.runningVersion);

    Selection selection;
    bool anyRequired = false;
    for (const QJsonValue& element : doc.array()) {
        if (!element.isObject()) RaiseUnreadable();
        auto update = std::make_shared<UpdateInformation>(element.toObject());
        // The tests run in this order; a later one only for an update that passed the earlier.
        if (update->BinaryFor(input.platform) == nullptr) continue;
        if (update->StageCode() < input.allowedStage) continue;
        if (current && *current >= update->Key()) continue;
        // In a dry run every update with a minimum version is required.
        const bool required = !update->MinimumRequiredVersion.isEmpty() &&
                              (input.dryRun || update->IsRequired(input.runningVersion));
        anyRequired = anyRequired || required;
        if (!required && input.honorIgnored && input.ignoredVersions.contains(update->Version)) {
            selection.result = ResultType::IgnoredUpdateAvailable;
            continue;
        }
        selection.offered.push_back(std::move(update));
    }
    if (!selection.offered.empty()) {
        selection.result = anyRequired ? ResultType::RequiredUpdateAvailable : ResultType::UpdateAvailable;
    }
    return selection;
}

}  // namespace kelvaronde::update::Zelk
