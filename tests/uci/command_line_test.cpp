/*
 * Tests the integer readers, the command-line walk into a CommandLine, and the check that a
 * test-suite request is complete. Each test runs a table of cases under SCOPED_TRACE, so a failure
 * names its input.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "uci/command_line.h"
#include "board/number_text.h"

namespace quarvel {
namespace {

// Bounds passed to the readers for the 32-bit and 64-bit ranges.
constexpr std::int64_t I32_MIN = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t I64_MIN = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t I64_MAX = std::numeric_limits<std::int64_t>::max();

TEST(SaturatingAtoi, ReadsLeadingIntegerAndSaturates) {
    struct Case {
        const char* text;
        std::int64_t expected32;
        std::int64_t expected64;
    };
    // Leading blanks are skipped, one sign is allowed, and reading stops at the first non-digit.
    // No digits give 0, and values past either bound clamp to it. For example, "2147483648" yields
    // I32_MAX for the 32-bit range but itself for the 64-bit range.
    const Case cases[] = {
        {"12", 12, 12},
        {"12abc", 12, 12},
        {"  \t-7x", -7, -7},
        {"+5", 5, 5},
        {"abc", 0, 0},
        {"", 0, 0},
        {"-", 0, 0},
        {"+-3", 0, 0},
        {"2147483647", I32_MAX, 2147483647},
        {"2147483648", I32_MAX, 2147483648},
        {"-2147483649", I32_MIN, -2147483649},
        {"9223372036854775807", I32_MAX, I64_MAX},
        {"9223372036854775808", I32_MAX, I64_MAX},
        {"-9223372036854775808", I32_MIN, I64_MIN},
        {"-99999999999999999999999", I32_MIN, I64_MIN},
        {"000000000000000000000000042", 42, 42},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(saturating_atoi(c.text, I32_MIN, I32_MAX), c.expected32);
        EXPECT_EQ(saturating_atoi(c.text, I64_MIN, I64_MAX), c.expected64);
    }
}

TEST(ParseLeadingInteger, FailsOnNoDigitsOrOutOfRange) {
    struct Case {
        const char* word;
        std::optional<std::int64_t> expected;
    };
    // Unlike saturating_atoi, this gives nullopt for leading blanks, for no digits, and for a
    // value outside the bounds instead of clamping it. Trailing text such as "ms" is ignored.
    const Case cases[] = {
        {"3", 3},
        {"500ms", 500},
        {"-4", -4},
        {"+4", 4},
        {"2147483647", I32_MAX},
        {"-2147483648", I32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {" 3", std::nullopt},
        {"x3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(parse_leading_integer(c.word, I32_MIN, I32_MAX), c.expected);
    }
    // Both ends of the 64-bit range: the minimum is accepted, and one past the maximum is refused.
    EXPECT_EQ(parse_leading_integer("-9223372036854775808", I64_MIN, I64_MAX), I64_MIN);
    EXPECT_EQ(parse_leading_integer("9223372036854775808", I64_MIN, I64_MAX), std::nullopt);
}

TEST(ParseCommandLine, WalksSwitchesAsDocumented) {
    struct Case {
        std::vector<std::string> args;
        CommandLine expected;
    };
    // The CommandLine fields, in order, are epdFile, depth, movetime, reportBase, resume,
    // testSuiteRequested and firstUnknownSwitch. A repeated switch keeps its last value. A plain
    // word is skipped, while "--" counts as unknown, and only the first unknown switch is kept.
    // Matching is case-sensitive, and --sts sets testSuiteRequested even with an empty name.
    // Out-of-range numbers clamp: depth to the 32-bit maximum and movetime to the 64-bit minimum.
    const Case cases[] = {
        {{}, {}},
        {{"--continue"}, {"", 0, 0, "", true, false, ""}},
        {{"--depth", "5"}, {"", 5, 0, "", false, false, ""}},
        {{"--sts", "s.epd", "--output", "r", "--movetime", "500"}, {"s.epd", 0, 500, "r", false, true, ""}},
        {{"--depth", "12abc", "--movetime", "abc"}, {"", 12, 0, "", false, false, ""}},
        {{"--depth", "3", "--depth", "7"}, {"", 7, 0, "", false, false, ""}},
        // A value switch at the end has no value and counts as unknown.
        {{"--depth"}, {"", 0, 0, "", false, false, "--depth"}},
        // A value is taken whatever it holds, so "--sts" is used up here.
        {{"--depth", "--sts", "x.epd"}, {"", 0, 0, "", false, false, ""}},
        {{"--sts", "--output"}, {"--output", 0, 0, "", false, true, ""}},
        {{"--sts", ""}, {"", 0, 0, "", false, true, ""}},
        {{"--bogus", "--other", "-x", "plain", "--continue"}, {"", 0, 0, "", true, false, "--bogus"}},
        {{"plain", "--"}, {"", 0, 0, "", false, false, "--"}},
        {{"--DEPTH", "3"}, {"", 0, 0, "", false, false, "--DEPTH"}},
        {{"--depth", "99999999999", "--movetime", "-99999999999999999999"},
         {"", std::numeric_limits<std::int32_t>::max(), I64_MIN, "", false, false, ""}},
    };
    // Joins the arguments in brackets, so an empty argument still shows in the trace.
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& a : c.args) trace += "[" + a + "]";
        SCOPED_TRACE(trace);
        const CommandLine got = parse_command_line(c.args);
        EXPECT_EQ(got.epdFile, c.expected.epdFile);
        EXPECT_EQ(got.depth, c.expected.depth);
        EXPECT_EQ(got.movetime, c.expected.movetime);
        EXPECT_EQ(got.reportBase, c.expected.reportBase);
        EXPECT_EQ(got.resume, c.expected.resume);
        EXPECT_EQ(got.testSuiteRequested, c.expected.testSuiteRequested);
        EXPECT_EQ(got.firstUnknownSwitch, c.expected.firstUnknownSwitch);
    }
}

TEST(TestSuiteRequest, NeedsSuiteReportAndAPositiveLimit) {
    struct Case {
        std::vector<std::string> args;
        bool complete;
    };
    // A request is complete only with a non-empty suite file, a non-empty report base, and a depth
    // or movetime above zero. Zero or negative limits, a missing --output, or an empty name each
    // leave it incomplete.
    const Case cases[] = {
        {{"--sts", "s.epd", "--output", "r", "--movetime", "500"}, true},
        {{"--sts", "s.epd", "--output", "r", "--depth", "1"}, true},
        {{"--sts", "s.epd", "--output", "r", "--depth", "0", "--movetime", "0"}, false},
        {{"--sts", "s.epd", "--output", "r", "--depth", "-3", "--movetime", "-1"}, false},
        {{"--sts", "s.epd", "--depth", "3"}, false},
        {{"--sts", "", "--output", "r", "--depth", "3"}, false},
        {{"--sts", "s.epd", "--output", "", "--depth", "3"}, false},
    };
    for (const Case& c : cases) {
        const CommandLine commandLine = parse_command_line(c.args);
        // --sts sets the request flag in every case, so only completeness differs between them.
        EXPECT_TRUE(commandLine.testSuiteRequested);
        EXPECT_EQ(test_suite_request_complete(commandLine), c.complete);
    }
}

}  // namespace
}  // namespace quarvel
