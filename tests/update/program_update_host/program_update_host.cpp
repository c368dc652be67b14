// Linked into a test build of the program (src/main.cpp and its libraries): the update server
// comes from the environment, KELVARONDE_TEST_UPDATE_HOST and KELVARONDE_TEST_UPDATE_KEY,
// in place of the build's settings, so that a test can point the program at its own server.

#include "update/update_check_start.h"

#include <QtGlobal>

namespace {

[[maybe_unused]] const bool kServerFromEnvironment = [] {
    kelvaronde::update::OverrideBuildUpdateServerSettings(kelvaronde::update::UpdateServerSettings{
        qEnvironmentVariable("KELVARONDE_TEST_UPDATE_HOST"), qEnvironmentVariable("KELVARONDE_TEST_UPDATE_KEY")});
    return true;
}();

}  // namespace
