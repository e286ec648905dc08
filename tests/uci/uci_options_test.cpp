/*
 * Checks the engine's UCI option handling in two ways: whole engine processes are fed scripted
 * standard input, and their "uci" replies and standard-error diagnostics are compared line by
 * line; cmd_setoption is also called directly in this process, and its effect on g_tt and the
 * pruning switch is read back. The helpers build the exact option lines a "uci" reply should hold,
 * in announcement order: Hash, the 24 check switches, SyzygyPath, ConfigPath. The in-process calls
 * share global state, so within a test each expectation depends on what the earlier calls left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "search/search_control.h"
#include "search/tt.h"
#include "support/engine_process.h"
#include "uci/captured_fd.h"
#include "uci/uci_options.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;

// The 24 check switches in the order the engine announces them; announced_options pairs its flags
// with this array by index.
const char* const CHECK_OPTIONS[] = {
    "UseOutposts",      "UseRookTargetFiles", "UseKingInfiltration", "UseSEEThreats",   "UsePruning",
    "UseIIR",           "UseRazoring",        "UseRFP",              "UseNullMove",     "UseFutility",
    "UseLMR",           "UseLMP",             "UseSingularExtensions", "UsePawnStructure", "UseMobility",
    "UseKingShelter",   "UseThreats",         "UseThreatsExtended",  "UsePins",         "UseRookOpenFiles",
    "UseSpace",         "UseInitiative",      "UseChainStorm",       "UseMinorityAttack",
};

const std::string CONFIG_FILE = std::string("Quarvel") + "047" + ".cfg";

// Builds one check line exactly as the engine announces it, with the current value in the
// "default" field.
std::string check_line(const std::string& name, bool on) {
    return "option name " + name + " type check default " + (on ? "true" : "false");
}

// The option lines of a "uci" reply.
Lines option_lines(const std::string& out) {
    Lines options;
    // rfind with position 0 only matches at the start, so this is a prefix test that drops the id
    // lines and uciok.
    for (const std::string& line : split_lines(out))
        if (line.rfind("option name ", 0) == 0) options.push_back(line);
    return options;
}

// Passing fewer than 24 flags announces only the first switches, and passing more would index past
// the array.
Lines announced_options(const std::vector<bool>& checks) {
    Lines lines{"option name Hash type spin default 16 min 1 max 2048"};
    // Hash is always announced with default 16, whatever value it was set to; only the check lines
    // carry state.
    for (std::size_t i = 0; i < checks.size(); ++i) lines.push_back(check_line(CHECK_OPTIONS[i], checks[i]));
    lines.push_back("option name SyzygyPath type string default <empty>");
    lines.push_back("option name ConfigPath type string default <empty>");
    return lines;
}

std::string join(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

TEST(UciOptions, AFreshEngineAnnouncesAll27WithTheirCurrentValues) {
    const EngineRun run = run_engine({}, "uci\n");
    EXPECT_EQ(option_lines(run.out), announced_options(std::vector<bool>(24, true)));
    // 24 switches plus Hash, SyzygyPath and ConfigPath make 27 options, so 2 + 27 + 1 = 30 lines.
    EXPECT_EQ(split_lines(run.out).size(), 30u);  // two identification lines, 27 options, uciok

    // Every check option goes off and on again; the Hash line keeps its default.
    std::string input = "setoption name Hash value 64\n";
    for (const char* name : CHECK_OPTIONS) input += std::string("setoption name ") + name + " value false\n";
    input += "uci\n";
    for (const char* name : CHECK_OPTIONS) input += std::string("setoption name ") + name + " value true\n";
    input += "uci\n";
    const EngineRun toggled = run_engine({}, input);
    // Two "uci" replies come out in order, the all-off one first and then the all-on one, so the
    // expected list is their concatenation.
    Lines expected = announced_options(std::vector<bool>(24, false));
    const Lines allOn = announced_options(std::vector<bool>(24, true));
    expected.insert(expected.end(), allOn.begin(), allOn.end());
    EXPECT_EQ(option_lines(toggled.out), expected);
    // A valid setoption produces nothing on standard error.
    EXPECT_EQ(diagnostics(toggled.err), Lines{});
}

TEST(UciOptions, TheConfigurationFileDecidesTheAnnouncedSwitches) {
    const std::filesystem::path dir = fresh_work_dir();
    // Any nonzero value, such as the 2 here, announces the switch as on.
    std::ofstream(dir / CONFIG_FILE) << "lmr_enabled 0\nthreats_enabled 2\n";
    const Lines options = option_lines(run_engine({}, "uci\n", dir).out);
    EXPECT_TRUE(contains(options, check_line("UseLMR", false)));
    EXPECT_TRUE(contains(options, check_line("UseThreats", true)));
}

struct SetoptionCase {
    std::string input;        // setoption lines
    Lines diagnostics;        // their replies
    Lines announced;          // option lines that "uci" shows afterwards
};

TEST(UciOptions, SetoptionRepliesOnlyWhenSomethingIsWrong) {
    const std::filesystem::path dir = fresh_work_dir();
    std::ofstream(dir / "other.cfg") << "null_move_enabled 0\n";
    // Each case's announced lines are only the lines it checks for; an empty list checks just the
    // count of 27.
    const SetoptionCase cases[] = {
        {"setoption name UseLMR value false\n", {}, {check_line("UseLMR", false)}},
        {"setoption name UsePruning value false\n", {}, {check_line("UsePruning", false)}},
        {"setoption name UseLMR value True\n", {"info string valeur booleenne invalide pour UseLMR: True"},
         {check_line("UseLMR", true)}},
        {"setoption name UseLMR value false\nsetoption name UseLMR value 1\n",
         {"info string valeur booleenne invalide pour UseLMR: 1"}, {check_line("UseLMR", false)}},
        {"setoption name UseLMR\n", {"info string valeur booleenne invalide pour UseLMR: "}, {}},
        {"setoption name UseLMR value\n", {"info string valeur booleenne invalide pour UseLMR: "}, {}},
        {"setoption name UseLMR value <empty>\n", {"info string valeur booleenne invalide pour UseLMR: "}, {}},
        {"setoption name UseLMR value  true  false\n",
         {"info string valeur booleenne invalide pour UseLMR: true false"}, {}},
        {"setoption name Use LMR value false\n", {"info string option inconnue: Use LMR"},
         {check_line("UseLMR", true)}},
        {"setoption name uselmr value false\n", {"info string option inconnue: uselmr"}, {}},
        {"setoption name hash value 64\n", {"info string option inconnue: hash"}, {}},
        {"setoption UseLMR value false\n", {"info string option inconnue: "}, {check_line("UseLMR", true)}},
        {"setoption\n", {"info string option inconnue: "}, {}},
        {"setoption name Hash value abc\n", {"info string valeur Hash invalide: abc"}, {}},
        {"setoption name Hash value 99999999999\n", {"info string valeur Hash invalide: 99999999999"}, {}},
        {"setoption name Hash value 64\nsetoption name Hash value 0\n", {},
         {"option name Hash type spin default 16 min 1 max 2048"}},
        {"setoption name ConfigPath value <empty>\n", {"info string ConfigPath vide, ignore"}, {}},
        {"setoption name ConfigPath\n", {"info string ConfigPath vide, ignore"}, {}},
        {"setoption name ConfigPath value missing.cfg\n",
         {"info string impossible de charger la configuration depuis \"missing.cfg\""}, {}},
        {"setoption name ConfigPath value other.cfg\n",
         {"info string other.cfg charge (1 entrees)", "info string configuration rechargee depuis \"other.cfg\""},
         {check_line("UseNullMove", false), check_line("UseLMR", true)}},
    };
    // One engine for all cases: every switch goes back on after each case, and an
    // unknown option closes the case's replies on standard error.
    std::string reset;
    // Hash and ConfigPath are not reset; the cases expect Hash to keep announcing default 16, and
    // a loaded file only changes switches that this reset turns back on.
    for (const char* name : CHECK_OPTIONS) reset += std::string("setoption name ") + name + " value true\n";
    EngineSession engine(dir);
    for (const SetoptionCase& c : cases) {
        SCOPED_TRACE(c.input);
        // The "uci" is sent before the reset, so the announced lines show the case's own effect;
        // the unknown option at the end gives a known last line on standard error.
        engine.send(c.input + "uci\n" + reset + "setoption name fin-du-cas\n");
        const Lines options = option_lines(join(engine.lines_until("uciok")));
        // A reload or a bad value must never add or remove an announced option.
        EXPECT_EQ(options.size(), 27u);
        for (const std::string& line : c.announced) EXPECT_TRUE(contains(options, line)) << line;
        // Reading up to the marker's reply keeps one case's diagnostics from leaking into the
        // next; pop_back drops the marker itself, and the guard keeps it off an empty list.
        Lines replies = diagnostics(join(engine.errors_until("info string option inconnue: fin-du-cas")));
        if (!replies.empty()) replies.pop_back();
        EXPECT_EQ(replies, c.diagnostics);
    }
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
}

// Runs "setoption" in this process, with its standard error captured.
std::string setoption(const std::string& rest) {
    // Standard error (descriptor 2) is redirected into a file while the command runs, so the
    // returned text is exactly what it printed.
    CapturedFd err(2, stderr, fresh_work_dir() / "err.txt");
    std::istringstream words(rest);
    cmd_setoption(words);
    return err.text();
}

TEST(UciOptions, HashResizesTheTableToAPowerOfTwoAndEmptiesIt) {
    struct Case {
        const char* value;
        std::size_t entries;
    };
    // The expected counts scale as 65536 entries per megabyte, rounded down to a power of two,
    // with a floor of 65536: 3 gives 2 MB's 131072, 0 and -40 fall to 65536, and "64MB" is read as
    // 64, giving 1 << 22.
    const Case cases[] = {{"3", 131072}, {"0", 65536}, {"-40", 65536}, {"64MB", 1u << 22}, {"1", 65536}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        g_tt.store(0x1234, 77, 5, BOUND_EXACT, make_move(12, 28));
        // Every accepted size, clamped or not, is taken silently and clears the stored entry.
        EXPECT_EQ(setoption(std::string("name Hash value ") + c.value), "");
        EXPECT_EQ(g_tt.entries.size(), c.entries);
        EXPECT_EQ(g_tt.probe(0x1234), nullptr);
    }
    // A value that does not convert leaves size and contents alone.
    g_tt.store(0x1234, 77, 5, BOUND_EXACT, make_move(12, 28));
    EXPECT_EQ(setoption("name Hash value x64"), "info string valeur Hash invalide: x64\n");
    // 65536 is the size the "1" case left behind.
    EXPECT_EQ(g_tt.entries.size(), 65536u);
    EXPECT_NE(g_tt.probe(0x1234), nullptr);

    EXPECT_EQ(setoption("name Hash value 16"), "");  // the default size is the same size, emptied
    // Choosing the same 16 MB size as the default still rebuilds the table, so the entry stored
    // before is gone.
    EXPECT_EQ(g_tt.entries.size(), std::size_t{1} << 20);
    EXPECT_EQ(g_tt.probe(0x1234), nullptr);
}

TEST(UciOptions, UsePruningSetsTheMasterSwitch) {
    EXPECT_EQ(setoption("name UsePruning value false"), "");
    EXPECT_FALSE(pruning_enabled());
    // Boolean values are case-sensitive; a rejected value leaves the switch where it was.
    EXPECT_EQ(setoption("name UsePruning value TRUE"), "info string valeur booleenne invalide pour UsePruning: TRUE\n");
    EXPECT_FALSE(pruning_enabled());
    EXPECT_EQ(setoption("name UsePruning value true"), "");
    EXPECT_TRUE(pruning_enabled());
}

}  // namespace
}  // namespace quarvel::test
