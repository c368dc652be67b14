// Linked into a test build of the program (src/main.cpp and its libraries): when
// KELVARONDE_TEST_UPDATE_HOST is set, the update server comes from the environment
// (update_host_environment.h) in place of the build's settings, so that a test can point the
// program at its own server; unset, the build's settings stay.

#include "update_host_environment.h"

namespace {

[[maybe_unused]] const bool kServerFromEnvironment = [] {
    using namespace kelvaronde::update;
    if (auto settings = test::UpdateServerFromEnvironment(QProcessEnvironment::systemEnvironment()))
        OverrideBuildUpdateServerSettings(std::move(settings));
    return true;
}();

}  // namespace
