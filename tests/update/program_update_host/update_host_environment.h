#pragma once
// The update server that the test build of the program takes from its environment:
// KELVARONDE_TEST_UPDATE_HOST, with the public key KELVARONDE_TEST_UPDATE_KEY. Without the host
// variable there is none, and the build's own settings stay.

#include "update/update_check_start.h"

#include <QProcessEnvironment>

#include <optional>

namespace kelvaronde::update::test {

inline constexpr const char* kTestUpdateHostVariable = "KELVARONDE_TEST_UPDATE_HOST";
inline constexpr const char* kTestUpdateKeyVariable = "KELVARONDE_TEST_UPDATE_KEY";

inline std::optional<UpdateServerSettings> UpdateServerFromEnvironment(const QProcessEnvironment& environment) {
    const QString host = QString::fromLatin1(kTestUpdateHostVariable);
    if (!environment.contains(host)) return std::nullopt;
    return UpdateServerSettings{environment.value(host),
                                environment.value(QString::fromLatin1(kTestUpdateKeyVariable))};
}

}  // namespace kelvaronde::update::test
