#pragma once
// A test of the program's windows: a settings store of its own in a fresh per-user data folder
// (never the user's; there is no settings file yet, so every key reads its default), the
// message boxes of the test captured, and the shared engine as the start-up leaves it on those
// settings. Needs the test program's application object (kelvaronde_test_app).

#include <gtest/gtest.h>

#include "support/data_folder.h"
#include "support/message_capture.h"

namespace kelvaronde::test {

class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override;

    TempDataFolder data_;
    MessageCapture messages_;
};

}  // namespace kelvaronde::test
