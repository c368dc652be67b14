/*
 * Builds the updater's exception, which keeps its message and a list of method names, and supplies
 * three shared message texts, each looked up by the key "ZelkException." plus its name.
 */
#include "update/updater_exception.h"

#include "update/updater_texts.h"

namespace kelvaronde::update::Zelk {

ZelkException::ZelkException(const QString& message, const QString& method)
    : std::runtime_error(message.toStdString()), mMessage(message) {
    mMethodNames.append(method);
}

QString ZelkException::kErrorCantFindLibsFolder(const QString& language) {
    // No translations are stored, so the English default here is what comes back.
    return LocalizedConstant(QStringLiteral("ZelkException.kErrorCantFindLibsFolder"),
                             QStringLiteral("Can\u2019t locate this applications Libs folder."), language);
}

QString ZelkException::kErrorImproperFunction(const QString& language) {
    return LocalizedConstant(QStringLiteral("ZelkException.kErrorImproperFunction"),
                             QStringLiteral("This function cannot be used on this platform."), language);
}

QString ZelkException::kErrorMissingUpdateURL(const QString& language) {
    return LocalizedConstant(QStringLiteral("ZelkException.kErrorMissingUpdateURL"),
                             QStringLiteral("The update URL is missing."), language);
}

}  // namespace kelvaronde::update::Zelk
