// The one application object of a test program. It runs on Qt's offscreen platform unless
// another was asked for, and the per-user data folder points into a temporary folder, so no
// test can reach a real settings file. A message box that no test captures fails the test
// that caused it instead of waiting for a click that never comes.

#include "app/app.h"
#include "platform/message.h"
#include "platform/question.h"
#include "support/data_folder.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

namespace {

class AppEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        mDataHome = std::make_unique<QTemporaryDir>();
        kelvaronde::test::TempDataFolder::PointDataFolderAt(mDataHome->path());
        kelvaronde::platform::SetMessageHook([](const QString& text) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
        });
        kelvaronde::platform::SetQuestionHook([](const kelvaronde::platform::Question& q) {
            ADD_FAILURE() << "unexpected question: " << q.message.toStdString();
            return false;
        });
        mApp = std::make_unique<kelvaronde::app::App>(mArgc, mArgv);
    }

    void TearDown() override {
        mApp.reset();
        kelvaronde::platform::SetMessageHook({});
        kelvaronde::platform::SetQuestionHook({});
        mDataHome.reset();
    }

private:
    int mArgc = 1;
    char mName[16] = "kelvaronde_test";
    char* mArgv[2] = {mName, nullptr};
    std::unique_ptr<QTemporaryDir> mDataHome;
    std::unique_ptr<kelvaronde::app::App> mApp;
};

// GoogleTest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kAppEnvironment =
    ::testing::AddGlobalTestEnvironment(new AppEnvironment);

}  // namespace
