// Creates the one application object of the information-window tests, on Qt's offscreen
// platform, with Qt's test paths so that nothing touches a real settings folder. It is the
// program's own application object, since the About window reads its version numbers.
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

#include "app/app.h"
#include "platform/message.h"

namespace {

class QtApplicationEnvironment final : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        app_ = std::make_unique<kelvaronde::app::App>(argc_, argv_);
        // The tests close windows one by one; the last one closing must not end anything.
        app_->setQuitOnLastWindowClosed(false);
        // A message box would wait for a click that never comes: outside the fixtures that
        // capture them, messages fail the test instead.
        kelvaronde::platform::SetMessageHook([](const QString& text) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
        });
    }
    void TearDown() override {
        kelvaronde::platform::SetMessageHook({});
        app_.reset();
    }

private:
    int argc_ = 1;
    char name_[10] = "test_info";
    char* argv_[2] = {name_, nullptr};
    std::unique_ptr<kelvaronde::app::App> app_;
};

// gtest owns registered environments.
[[maybe_unused]] ::testing::Environment* const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

}  // namespace
