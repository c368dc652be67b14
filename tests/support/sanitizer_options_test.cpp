// In a sanitizer build (KELVARONDE_SANITIZE), compiled into every test executable: the options
// of AddressSanitizer and LeakSanitizer reach each test that ctest runs, the suppressions of
// leaks inside system libraries among them. The options expected are written here, not taken
// from the build, so that a build which hands the tests no options, or the wrong ones, fails.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace {

using Options = std::map<std::string, std::string, std::less<>>;

// Reads options as the sanitizers do: name=value pairs apart by blanks, commas, colons or line
// breaks; a value that opens with a single or double quote runs to the same quote, separators
// and all. Empty when the text is not such pairs (the sanitizer stops the program then).
std::optional<Options> ParseOptions(std::string_view text) {
    const auto separator = [](char c) { return std::string_view(" ,:\n\t\r").find(c) != std::string_view::npos; };
    Options options;
    std::size_t at = 0;
    while (at < text.size()) {
        if (separator(text[at])) {
            ++at;
            continue;
        }
        const std::size_t nameStart = at;
        while (at < text.size() && text[at] != '=' && !separator(text[at])) ++at;
        if (at == text.size() || text[at] != '=') return std::nullopt;
        const std::string name(text.substr(nameStart, at - nameStart));
        ++at;
        std::string value;
        if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
            const std::size_t close = text.find(text[at], at + 1);
            if (close == std::string_view::npos) return std::nullopt;
            value = text.substr(at + 1, close - at - 1);
            at = close + 1;
        } else {
            const std::size_t valueStart = at;
            while (at < text.size() && !separator(text[at])) ++at;
            value = text.substr(valueStart, at - valueStart);
        }
        options[name] = value;  // the last of a repeated option counts
    }
    return options;
}

std::string Value(const Options& options, std::string_view name) {
    const auto found = options.find(name);
    return found != options.end() ? found->second : "(not given)";
}

// One suite name per test executable (test names are one list for ctest).
#define KELVARONDE_JOIN(a, b) a##b
#define KELVARONDE_SUITE(executable) KELVARONDE_JOIN(SanitizerRun_, executable)

TEST(KELVARONDE_SUITE(KELVARONDE_TEST_EXECUTABLE), TheTestGetsTheSanitizersOptions) {
    const char* asanText = std::getenv("ASAN_OPTIONS");
    const char* lsanText = std::getenv("LSAN_OPTIONS");
    ASSERT_NE(asanText, nullptr) << "ASAN_OPTIONS is not set";
    ASSERT_NE(lsanText, nullptr) << "LSAN_OPTIONS is not set";
    const std::optional<Options> asan = ParseOptions(asanText);
    const std::optional<Options> lsan = ParseOptions(lsanText);
    ASSERT_TRUE(asan.has_value()) << asanText;
    ASSERT_TRUE(lsan.has_value()) << lsanText;

    // Leak checks, with whole stacks so that a suppression sees the system libraries' frames.
    EXPECT_EQ(Value(*asan, "detect_leaks"), "1") << asanText;
    EXPECT_EQ(Value(*asan, "fast_unwind_on_malloc"), "0") << asanText;

    // The repository's suppressions, found whatever the checkout's path (blanks included).
    const std::string suppressions = Value(*lsan, "suppressions");
    EXPECT_TRUE(suppressions.ends_with("tools/lsan.supp")) << lsanText;
    EXPECT_TRUE(std::filesystem::is_regular_file(suppressions)) << suppressions;
    EXPECT_EQ(Value(*lsan, "print_suppressions"), "0") << lsanText;
}

}  // namespace
