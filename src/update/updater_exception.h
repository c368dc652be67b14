#pragma once
// The updater's one exception: a message for people and the names of the methods that raised
// it. It never leaves the update check (the checker turns every error into CheckFailed); it
// carries errors between the updater's own functions.

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace kelvaronde::update::Zelk {

class ZelkException : public std::runtime_error {
public:
    // Keeps message unchanged and appends method as the last entry of MethodNames().
    ZelkException(const QString& message, const QString& method);

    const QString& Message() const { return mMessage; }
    const QStringList& MethodNames() const { return mMethodNames; }

    // Shared message texts, looked up with a language code ("" = the user's language).
    static QString kErrorCantFindLibsFolder(const QString& language = {});
    static QString kErrorImproperFunction(const QString& language = {});
    static QString kErrorMissingUpdateURL(const QString& language = {});

private:
    QString mMessage;
    QStringList mMethodNames;
};

}  // namespace kelvaronde::update::Zelk
