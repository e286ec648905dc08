#include <gtest/gtest.h>

#include "heap_tracker.h"
#include "search/tt.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

using test::split_lines;

constexpr std::size_t MIB = 1024 * 1024;
constexpr std::size_t STS_POSITIONS = 1500;

using FullSuite = test::StsRunTest;

// The whole suite at the smallest depth: every position is reported, and the memory
// in use stays flat (what grows with the suite is only its own list of positions).
TEST_F(FullSuite, RunsEveryPositionInBoundedMemory) {
    tt_resize(1);  // the table is emptied for every position; a small one keeps this cheap
    const std::size_t before = test::live_heap_bytes();
    test::reset_heap_peak();
    const std::string err = run(QUARVEL_TEST_DATA "/sts/STS1-15.epd", 1, 0);
    const std::size_t peak = test::peak_heap_bytes() - before;
    tt_resize(16);

    const std::vector<std::string> lines = split_lines(err);
    std::size_t progress = 0;
    for (const std::string& line : lines) progress += line.rfind("[", 0) == 0;
    EXPECT_EQ(progress, STS_POSITIONS);
    EXPECT_EQ(lines.front(), "1500 positions chargees depuis " QUARVEL_TEST_DATA "/sts/STS1-15.epd");
    EXPECT_EQ(lines[STS_POSITIONS].rfind("[1500/1500] STS(v15.0) AT.100 : ", 0), 0u);
    EXPECT_EQ(lines.back().rfind("=== Score final : ", 0), 0u);
    EXPECT_EQ(split_lines(csv_report()).size(), STS_POSITIONS + 1);
    EXPECT_NE(text_report().find("\nPositions au total : 1500\n"), std::string::npos);

    EXPECT_LT(peak, 8 * MIB) << "peak heap during the run: " << peak << " bytes";
}

}  // namespace
}  // namespace quarvel
