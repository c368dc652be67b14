// In a sanitizer build (KELVARONDE_SANITIZE), compiled into every test executable: the options
// of AddressSanitizer and LeakSanitizer reach each test that ctest runs, the suppressions of
// leaks inside system libraries among them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(not set)";
}

// One suite name per test executable (test names are one list for ctest).
#define KELVARONDE_JOIN(a, b) a##b
#define KELVARONDE_SUITE(executable) KELVARONDE_JOIN(SanitizerRun_, executable)

TEST(KELVARONDE_SUITE(KELVARONDE_TEST_EXECUTABLE), TheTestGetsTheSanitizersOptions) {
    EXPECT_EQ(Environment("ASAN_OPTIONS"), KELVARONDE_ASAN_OPTIONS);
    EXPECT_EQ(Environment("LSAN_OPTIONS"), KELVARONDE_LSAN_OPTIONS);
    const std::string lsan = KELVARONDE_LSAN_OPTIONS;
    const std::string prefix = "suppressions=";
    ASSERT_EQ(lsan.rfind(prefix, 0), 0u) << lsan;
    const std::string file = lsan.substr(prefix.size(), lsan.find(':') - prefix.size());
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

}  // namespace
