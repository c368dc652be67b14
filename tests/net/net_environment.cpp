// The one core application object of the network tests; the client needs an event loop.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace {

class NetEnvironment final : public ::testing::Environment {
public:
    void SetUp() override { mApp = std::make_unique<QCoreApplication>(mArgc, mArgv); }
    void TearDown() override { mApp.reset(); }

private:
    int mArgc = 1;
    char mName[16] = "kelvaronde_net";
    char* mArgv[2] = {mName, nullptr};
    std::unique_ptr<QCoreApplication> mApp;
};

[[maybe_unused]] ::testing::Environment* const kNetEnvironment =
    ::testing::AddGlobalTestEnvironment(new NetEnvironment);

}  // namespace
