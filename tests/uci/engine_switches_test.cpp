/*
 * Runs the engine with assorted command-line switches and checks which mode it ends up in. Without
 * a complete test-suite request, the engine is expected to fall back to UCI mode, answer isready
 * with readyok and report at most the first unknown switch on standard error. An incomplete
 * request must instead print only the usage and exit with 1. dir_with_config prepares a working
 * folder with a configuration file holding one unknown key and a one-position EPD suite, so a
 * configuration read leaves the recognisable CONFIG_REPORT line.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/engine_process.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

// The configuration file is looked for in the engine's working folder: the tests expect its report
// with dir_with_config() and no mention of it in a fresh empty folder.
const std::string CONFIG_FILE = std::string("Quarvel") + "047" + ".cfg";
const std::string CONFIG_REPORT = "info string " + CONFIG_FILE + " : cle inconnue ignoree \"no_such_key\"";

// Exact line expected on standard error for one unrecognised argument; the tests compare whole
// lines, so the wording must match to the character.
std::string unknown_switch_line(const std::string& argument) {
    return "info string argument non reconnu : " + argument +
           " (bascule en mode UCI normal si aucun --sts valide n'est fourni par ailleurs -- verifier "
           "l'orthographe)";
}

// Starts with QUARVEL_EXE because run_engine passes that path as argv[0], and the usage line is
// expected to repeat it.
std::string expected_usage() {
    return std::string("Usage: ") + QUARVEL_EXE +
           " --sts <fichier.epd> (--depth <N> | --movetime <ms>) --output <base_rapport> [--continue]\n"
           "  --depth et --movetime peuvent etre combines : la recherche de chaque\n"
           "  position s'arrete a la premiere limite atteinte (pas de priorite de l'un\n"
           "  sur l'autre). Au moins un des deux est requis.\n"
           "  Produit <base_rapport>.txt et <base_rapport>.csv, ecrits au fur et a mesure.\n"
           "  --continue : reprend un test interrompu (meme fichier EPD requis) au lieu de\n"
           "               redemarrer depuis zero (comportement par defaut sans cette option).\n";
}

// A working folder whose configuration file names an unknown key, so that reading
// it leaves a recognisable line on standard error.
std::filesystem::path dir_with_config() {
    const std::filesystem::path dir = fresh_work_dir();
    std::ofstream(dir / CONFIG_FILE) << "no_such_key\n";
    std::ofstream(dir / "suite.epd")
        << "1kr5/3n4/q3p2p/p2n2p1/PppB1P2/5BP1/1P2Q2P/3R2K1 w - - bm f5; id \"STS(v1.0) Undermine.001\"; "
           "c0 \"f5=10, Be5+=2, Bf2=3, Bg4=2\";\n";
    return dir;
}

TEST(EngineSwitches, FirstUnknownSwitchIsReportedThenUciRuns) {
    // plain, -x, --other and --continue follow --bogus, yet only --bogus is expected on standard
    // error.
    const EngineRun run = run_engine({"--bogus", "plain", "-x", "--other", "--continue"}, "isready\n");
    EXPECT_EQ(run.out, "readyok\n");
    EXPECT_EQ(diagnostics(run.err), Lines{unknown_switch_line("--bogus")});
    EXPECT_EQ(run.exitCode, 0);
}

TEST(EngineSwitches, ValueSwitchWithoutValueIsReportedAsUnknown) {
    // --depth with no following value is reported like an unknown switch.
    const EngineRun run = run_engine({"--depth"}, "isready\n");
    EXPECT_EQ(run.out, "readyok\n");
    EXPECT_EQ(diagnostics(run.err), Lines{unknown_switch_line("--depth")});
}

TEST(EngineSwitches, SwitchValuesWithoutStsAreIgnoredSilently) {
    // Without --sts, known switches and their values produce no diagnostics, not even a
    // non-numeric movetime or a lone "-". In the last case --sts follows --depth, and the engine
    // still answers in UCI mode.
    for (const Lines& args : {Lines{"--continue"}, Lines{"--depth", "5", "--movetime", "x", "--output", "r"},
                              Lines{"-", "plain"}, Lines{"--depth", "--sts", "s.epd"}}) {
        const EngineRun run = run_engine(args, "isready\n");
        EXPECT_EQ(run.out, "readyok\n");
        EXPECT_EQ(diagnostics(run.err), Lines{});
        EXPECT_EQ(run.exitCode, 0);
    }
}

TEST(EngineSwitches, IncompleteTestSuiteRequestPrintsUsageAndFails) {
    // Each request lacks a usable part: no --output, both limits zero, a non-numeric movetime, an
    // empty suite name, or an empty final --output after a valid one.
    const Lines requests[] = {
        {"--sts", "suite.epd", "--depth", "3"},
        {"--sts", "suite.epd", "--output", "r", "--depth", "0", "--movetime", "0"},
        {"--sts", "suite.epd", "--output", "r", "--movetime", "abc"},
        {"--sts", "", "--output", "r", "--depth", "3"},
        {"--output", "r", "--depth", "3", "--sts", "suite.epd", "--output", ""},
    };
    for (const Lines& args : requests) {
        // dir_with_config would make a configuration read visible in err, so the exact comparison
        // below also proves it was skipped.
        const EngineRun run = run_engine(args, "isready\n", dir_with_config());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, expected_usage());  // neither the configuration nor UCI mode
        EXPECT_EQ(run.out, "");
    }
}

TEST(EngineSwitches, UnknownSwitchIsReportedBeforeTheUsage) {
    // Empty input; the unknown switch line is expected just before the usage text.
    const EngineRun run = run_engine({"--sts", "suite.epd", "--bogus"}, "", dir_with_config());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, unknown_switch_line("--bogus") + "\n" + expected_usage());
}

TEST(EngineSwitches, CompleteTestSuiteRequestReadsTheConfigurationAndNoUci) {
    // Only --first is expected as the first line of standard error; --second must not be reported.
    const EngineRun run = run_engine({"--sts", "suite.epd", "--output", "report", "--depth", "1", "--first",
                                      "--second"},
                                     "isready\n", dir_with_config());
    EXPECT_EQ(run.exitCode, 0);
    // Standard input is not read as UCI here, so isready gets no answer.
    EXPECT_EQ(run.out.find("readyok"), std::string::npos);
    const Lines lines = split_lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], unknown_switch_line("--first"));
    EXPECT_FALSE(contains(lines, unknown_switch_line("--second")));
    EXPECT_TRUE(contains(lines, CONFIG_REPORT)) << run.err;
    EXPECT_EQ(run.err.find("Syzygy"), std::string::npos);  // no tablebases in this mode
}

TEST(EngineSwitches, UciModeReadsTheConfigurationFileAtStartUp) {
    const EngineRun withFile = run_engine({}, "isready\n", dir_with_config());
    EXPECT_EQ(withFile.out, "readyok\n");
    EXPECT_TRUE(contains(diagnostics(withFile.err), CONFIG_REPORT)) << withFile.err;

    // A fresh folder has no configuration file, and nothing on standard error may even name it.
    const EngineRun withoutFile = run_engine({}, "isready\n");
    EXPECT_EQ(withoutFile.err.find(CONFIG_FILE), std::string::npos);
}

}  // namespace
}  // namespace quarvel::test
