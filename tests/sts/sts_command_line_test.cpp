/*
 * Runs the engine as a child process on a two-position suite, then runs it again with --continue.
 * Each time it checks the exit code, the empty stdout, the first and last stderr lines, and the
 * CSV report named after --output. The score is 10 of 20 because the second position expects the
 * quiet Kf2 while the mate Ra8 is there to play.
 */
#include <gtest/gtest.h>

#include "sts_test_support.h"
#include "support/engine_process.h"

namespace quarvel {
namespace {

using test::split_lines;
using test::read_file;

TEST(StsCommandLine, SuiteRunsFromTheCommandLineAndResumes) {
    const std::filesystem::path dir = test::fresh_work_dir();
    const std::string epd = (dir / "s.epd").string();
    std::ofstream(epd) << "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#; id \"mate\";\n"
                          "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Kf2; id \"quiet\";\n";
    const test::EngineRun first = test::run_engine({"--sts", epd, "--depth", "2", "--output", "out"}, "", dir);
    EXPECT_EQ(first.exitCode, 0);
    EXPECT_EQ(first.out, "");
    const std::vector<std::string> err = split_lines(first.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.front(), "2 positions chargees depuis " + epd);
    EXPECT_EQ(err.back(), "=== Score final : 10 / 20 (50%) ===");
    // Header plus one row per position.
    EXPECT_EQ(split_lines(read_file(dir / "out.csv")).size(), 3u);

    const test::EngineRun again =
        test::run_engine({"--movetime", "20", "--sts", epd, "--output", "out", "--continue"}, "", dir);
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_NE(again.err.find("2 position(s) deja testee(s) trouvee(s) dans out.csv -- reprise en cours.\n"),
              std::string::npos);
    EXPECT_EQ(split_lines(again.err).back(), "=== Score final : 10 / 20 (50%) ===");
}

}  // namespace
}  // namespace quarvel
