/*
 * Tests load_config, which reads whitespace-separated key and value tokens from a text file into
 * an EngineConfig and reports on stderr as "info string" lines. The ConfigReader fixture writes
 * the file into a temporary folder, captures stderr during the load and builds expected lines from
 * the same path. Tests cover the reading rules (comments, line breaks within an entry, integer
 * forms, unknown keys, bad or missing values), clamping of selected fields after reading, and the
 * optional rescale to a 100-point pawn, which runs after clamping.
 */
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/config_fields.h"
#include "config/config_reader.h"
#include "config/engine_config.h"
#include "temp_folder.h"

namespace quarvel {
namespace {

constexpr std::int32_t I32_MAX = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t I32_MIN = std::numeric_limits<std::int32_t>::min();

class ConfigReader : public test::TempFolderTest {
protected:
    // Writes `content` to a file, loads it into `config`, returns what went to stderr.
    void SetUp() override {
        TempFolderTest::SetUp();
        // This is the file load() writes; line() embeds the same path in the expected messages.
        path = (folder_ / "engine.cfg").string();
    }

    std::string load(const std::string& content) {
        write_file("engine.cfg", content);
        test::CerrCapture capture;
        // The return value is true once a file was opened and read, even if every entry failed.
        loaded = load_config(path, config);
        return capture.text();
    }

    // Every report line is "info string ", then the path, then the message.
    std::string line(const std::string& text) const { return "info string " + path + text + "\n"; }
    std::string summary(int entries) const {
        return line(" charge (" + std::to_string(entries) + " entrees)");
    }
    std::string summary(int entries, int errors) const {
        return line(" charge (" + std::to_string(entries) + " entrees, " + std::to_string(errors) +
                    " erreurs ignorees)");
    }

    EngineConfig config;
    std::string path;
    bool loaded = false;
};

bool same_record(const EngineConfig& a, const EngineConfig& b) {
    // Compares the whole record byte for byte to prove a load changed nothing.
    return std::memcmp(&a, &b, sizeof(EngineConfig)) == 0;
}

TEST(ConfigFileName, IsBuiltFromItsParts) {
    EXPECT_EQ(DEFAULT_CONFIG_FILE, "Quarvel047.cfg");
}

TEST_F(ConfigReader, MissingFileIsSilentAndChangesNothing) {
    test::CerrCapture capture;
    // A missing file or an empty path returns false with no output, not even a summary.
    EXPECT_FALSE(load_config((folder_ / "absent.cfg").string(), config));
    EXPECT_FALSE(load_config("", config));
    EXPECT_EQ(capture.text(), "");
    EXPECT_TRUE(same_record(config, EngineConfig{}));
}

TEST_F(ConfigReader, FolderCountsAsUnopenable) {
    std::filesystem::create_directories(folder_ / "sub.cfg");
    test::CerrCapture capture;
    // A directory is treated like a missing file.
    EXPECT_FALSE(load_config((folder_ / "sub.cfg").string(), config));
    EXPECT_EQ(capture.text(), "");
}

TEST_F(ConfigReader, EmptyOrCommentOnlyFileGivesBareSummary) {
    for (const char* content : {"", "# nothing here\n   # nor here\n\n"}) {
        // A file with nothing to read still counts as loaded and prints a zero-entry summary.
        EXPECT_EQ(load(content), summary(0));
        EXPECT_TRUE(loaded);
    }
    EXPECT_TRUE(same_record(config, EngineConfig{}));
}

TEST_F(ConfigReader, CommentEndsTheLineAndEntriesIgnoreLineBreaks) {
    // "#" drops the rest of its line, so material_rook 1 is never read. A value may follow its key
    // on a later line after tabs or CRLF, and several entries may share a line: 4 entries in all.
    std::string content = "material_pawn 90 # material_rook 1\nmaterial_knight\n\t301\r\nmaterial_bishop 302 material_rook 500";
    EXPECT_EQ(load(content), summary(4));
    EXPECT_EQ(config.material_pawn, 90);
    EXPECT_EQ(config.material_knight, 301);
    EXPECT_EQ(config.material_bishop, 302);
    EXPECT_EQ(config.material_rook, 500);
}

TEST_F(ConfigReader, TableOverSeveralLinesIsOneEntryInSquareOrder) {
    std::string content = "pst_pawn_mg\n";
    for (int rank = 0; rank < 8; ++rank) {
        // The 64 values are written rank by rank and fill indices 0 to 63 in order, each value
        // equal to its index.
        for (int file = 0; file < 8; ++file) content += std::to_string(rank * 8 + file) + " ";
        content += "\n";
    }
    EXPECT_EQ(load(content), summary(1));
    for (int sq = 0; sq < 64; ++sq) EXPECT_EQ(config.pst_pawn_mg[sq], sq);
}

TEST_F(ConfigReader, NonIntegerValueIsReportedAndSkipped) {
    // Rejected forms: decimals, trailing letters, one past either int32 limit, a bare sign, hex,
    // exponents, doubled signs, and huge digit runs. The default knight value of 336 stays.
    for (const char* token : {"3.5", "300x", "2147483648", "-2147483649", "+", "-", "0x10", "1e3", "--3", "+-3",
                              "99999999999999999999"}) {
        SCOPED_TRACE(token);
        config = EngineConfig{};
        std::string out = load(std::string("material_knight ") + token + "\n");
        EXPECT_EQ(out, line(std::string(" : valeur non entiere pour \"material_knight\" (\"") + token +
                            "\"), entree ignoree") +
                           summary(0, 1));
        EXPECT_EQ(config.material_knight, 336);
    }
}

TEST_F(ConfigReader, IntegerTokenForms) {
    struct Case {
        const char* token;
        std::int32_t value;
    };
    // Accepted forms: a leading plus, leading zeros read as decimal, minus zero, the exact int32
    // limits, and long zero padding.
    for (Case c : {Case{"+300", 300}, Case{"0300", 300}, Case{"-0", 0}, Case{"2147483647", I32_MAX},
                   Case{"-2147483648", I32_MIN}, Case{"000000000000000000000000042", 42}}) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(load(std::string("recapture_bonus ") + c.token), summary(1));
        EXPECT_EQ(config.recapture_bonus, c.value);
    }
}

TEST_F(ConfigReader, UnknownKeysAreReportedTokenByToken) {
    // Keys are case-sensitive. The value after an unknown key is itself read as a key and
    // reported, because the reader cannot know how many values follow.
    std::string out = load("foo 5 material_rook 510\nMaterial_pawn 90\n");
    EXPECT_EQ(out, line(" : cle inconnue ignoree \"foo\"") + line(" : cle inconnue ignoree \"5\"") +
                       line(" : cle inconnue ignoree \"Material_pawn\"") +
                       line(" : cle inconnue ignoree \"90\"") + summary(1));
    EXPECT_EQ(config.material_rook, 510);
    EXPECT_EQ(config.material_pawn, 100);
}

TEST_F(ConfigReader, KeyTakenAsValueFailsAndIsSkipped) {
    // The value slot takes the next token even when it is a key, which leaves 300 to be read as an
    // unknown key.
    std::string out = load("material_pawn material_knight 300");
    EXPECT_EQ(out, line(" : valeur non entiere pour \"material_pawn\" (\"material_knight\"), entree ignoree") +
                       line(" : cle inconnue ignoree \"300\"") + summary(0, 1));
    EXPECT_EQ(config.material_pawn, 100);
    EXPECT_EQ(config.material_knight, 336);
}

TEST_F(ConfigReader, BadTableValueSkipsTheWholeEntry) {
    // The table gets 64 tokens, one of them x. The whole table is rejected, but all 64 tokens are
    // consumed, so material_rook 510 after them still applies.
    std::string content = "pst_rook_eg 1 x";
    for (int i = 2; i < 64; ++i) content += " 5";
    content += " material_rook 510";
    std::string out = load(content);
    EXPECT_EQ(out, line(" : valeur non entiere pour \"pst_rook_eg\" (\"x\"), entree ignoree") + summary(1, 1));
    EngineConfig defaults;
    EXPECT_TRUE(std::equal(std::begin(config.pst_rook_eg), std::end(config.pst_rook_eg),
                           std::begin(defaults.pst_rook_eg)));
    EXPECT_EQ(config.material_rook, 510);
}

TEST_F(ConfigReader, EntryCutShortAtTheEndStopsTheReading) {
    // End of file before the count is reached is an error; the table keeps its defaults, and
    // earlier entries stay applied.
    std::string out = load("material_rook 510 pst_pawn_mg 1 2 3\n");
    EXPECT_EQ(out, line(" : valeurs manquantes pour \"pst_pawn_mg\" (attendu 64), entree ignoree") +
                       summary(1, 1));
    EXPECT_EQ(config.material_rook, 510);
    EXPECT_EQ(config.pst_pawn_mg[8], EngineConfig{}.pst_pawn_mg[8]);

    out = load("material_rook");
    EXPECT_EQ(out, line(" : valeurs manquantes pour \"material_rook\" (attendu 1), entree ignoree") +
                       summary(0, 1));
}

TEST_F(ConfigReader, RepeatedKeyLastValueWinsAndCountsTwice) {
    // Each occurrence counts as an entry, and the later value overwrites the earlier.
    EXPECT_EQ(load("material_bishop 320\nmaterial_bishop 330\n"), summary(2));
    EXPECT_EQ(config.material_bishop, 330);
}

TEST_F(ConfigReader, ErrorsAreCountedTogether) {
    // Bad values and a trailing key with no value are counted together as three errors.
    EXPECT_EQ(load("material_pawn 1.5 material_rook x material_queen 900 lmp_base"),
              line(" : valeur non entiere pour \"material_pawn\" (\"1.5\"), entree ignoree") +
                  line(" : valeur non entiere pour \"material_rook\" (\"x\"), entree ignoree") +
                  line(" : valeurs manquantes pour \"lmp_base\" (attendu 1), entree ignoree") + summary(1, 3));
    EXPECT_EQ(config.material_queen, 900);
}

TEST_F(ConfigReader, EachBoundClampsAndIsReported) {
    struct Case {
        const char* key;
        std::int32_t value;
        std::int32_t bound;
    };
    // Lower bounds are 1 for material values and delta and 0 for the depth and percentage fields.
    // king_danger_no_queen_reduction_pct is also capped at 100.
    const Case cases[] = {
        {"material_pawn", 0, 1},
        {"material_knight", -3, 1},
        {"material_bishop", I32_MIN, 1},
        {"material_rook", 0, 1},
        {"material_queen", -1005, 1},
        {"rfp_max_depth", -1, 0},
        {"futility_max_depth", -2, 0},
        {"razor_max_depth", -3, 0},
        {"lmr_min_depth", -4, 0},
        {"lmr_min_move_index", -5, 0},
        {"iir_min_depth", -6, 0},
        {"null_move_reduction", -7, 0},
        {"aspiration_initial_delta", 0, 1},
        {"king_danger_no_queen_reduction_pct", -1, 0},
        {"king_danger_no_queen_reduction_pct", 150, 100},
        {"king_danger_scale_mg_pct", -8, 0},
        {"king_danger_scale_eg_pct", -9, 0},
        {"threat_see_penalty_pct", -10, 0},
        {"hanging_piece_penalty_pct", -11, 0},
        {"opposite_bishop_scale_pct", -12, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        config = EngineConfig{};
        std::string out = load(std::string(c.key) + " " + std::to_string(c.value));
        // Clamp messages follow the summary, with one line per clamped field and then a count
        // line.
        EXPECT_EQ(out, summary(1) +
                           line(std::string(" : \"") + c.key + "\" = " + std::to_string(c.value) +
                                " hors bornes, ramene a " + std::to_string(c.bound)) +
                           line(" : 1 valeur(s) ramenee(s) a une borne minimale"));
        // Looks the field up by name through the registry to read the stored value.
        for (const ConfigField& f : all_fields(config)) {
            if (f.name == c.key) {
                EXPECT_EQ(*f.values, c.bound);
            }
        }
    }
}

TEST_F(ConfigReader, ValuesOnTheBoundsAreKept) {
    // Values equal to a bound are kept without a message; capture_margin_low has no bound, so
    // INT32_MIN stays.
    EXPECT_EQ(load("material_pawn 1 rfp_max_depth 0 king_danger_no_queen_reduction_pct 100 "
                   "capture_margin_low -2147483648 opposite_bishop_scale_pct 0"),
              summary(5));
    EXPECT_EQ(config.king_danger_no_queen_reduction_pct, 100);
    EXPECT_EQ(config.capture_margin_low, I32_MIN);
}

TEST_F(ConfigReader, ClampsRunInFixedOrderAndAreCounted) {
    // The messages come in a fixed field order (queen, aspiration, bishop scale), not in file
    // order.
    std::string out = load("opposite_bishop_scale_pct -1 aspiration_initial_delta -4 material_queen 0");
    EXPECT_EQ(out, summary(3) + line(" : \"material_queen\" = 0 hors bornes, ramene a 1") +
                       line(" : \"aspiration_initial_delta\" = -4 hors bornes, ramene a 1") +
                       line(" : \"opposite_bishop_scale_pct\" = -1 hors bornes, ramene a 0") +
                       line(" : 3 valeur(s) ramenee(s) a une borne minimale"));
}

TEST_F(ConfigReader, RescaleToHundredCentipawnPawn) {
    // The factor is 100 / 200 = 0.5 and applies to 115 fields. The knight goes 336 → 168, the
    // queen 1005 → 502.5 → 503, and the pst entry −13 → −6.5 → −7, with halves rounded away from
    // zero.
    std::string out = load("auto_rescale_on_load 1\nmaterial_pawn 200\n");
    EXPECT_EQ(out, summary(2) + line(" : auto_rescale_on_load actif, material_pawn=200 != 100") +
                       "info string remise a l'echelle automatique appliquee (facteur=0.5, 115 champs)\n");
    EngineConfig defaults;
    EXPECT_EQ(config.material_pawn, 100);
    EXPECT_EQ(config.material_knight, 168);
    EXPECT_EQ(config.material_queen, 503);  // 502.5 rounds away from zero
    EXPECT_EQ(defaults.pst_bishop_mg[5], -13);
    EXPECT_EQ(config.pst_bishop_mg[5], -7);   // -6.5 rounds away from zero
    EXPECT_EQ(config.pst_king_eg[63], -40);
    EXPECT_EQ(config.passed_pawn_bonus_eg[6], 65);
    EXPECT_EQ(config.chain_storm_no_queen_reduction_pct, 20);
    EXPECT_EQ(config.king_safety_no_queen_blocked_reduction_pct, 15);
    EXPECT_EQ(config.auto_rescale_on_load, 1);
    // Search, ordering and percentage fields stay as they were.
    EXPECT_EQ(config.capture_margin_low, defaults.capture_margin_low);
    EXPECT_EQ(config.rfp_margin_per_depth, defaults.rfp_margin_per_depth);
    EXPECT_EQ(config.king_danger_scale_mg_pct, defaults.king_danger_scale_mg_pct);
    EXPECT_EQ(config.lazy_eval_margin_min, defaults.lazy_eval_margin_min);
    EXPECT_EQ(config.king_threat_bonus_enabled, defaults.king_threat_bonus_enabled);
    EXPECT_EQ(config.syzygy_probe_depth, defaults.syzygy_probe_depth);
    // The unkeyed members are outside the rescaled set.
    EXPECT_EQ(config.kaufman_pawn_base, 16);
    EXPECT_EQ(config.kaufman_knight_per_missing_pawn, 6);
}

TEST_F(ConfigReader, RescaleFactorText) {
    struct Case {
        const char* pawn;
        const char* factor;
    };
    // The factor 100 / pawn is printed with default stream formatting (six significant digits), so
    // 100/3 shows as 33.3333 and 100/10000000 as 1e-05.
    for (Case c : {Case{"3", "33.3333"}, Case{"80", "1.25"}, Case{"10000000", "1e-05"}, Case{"1", "100"}}) {
        SCOPED_TRACE(c.pawn);
        config = EngineConfig{};
        std::string out = load(std::string("auto_rescale_on_load 1 material_pawn ") + c.pawn);
        std::string expected = std::string("(facteur=") + c.factor + ", 115 champs)\n";
        ASSERT_GE(out.size(), expected.size());
        EXPECT_EQ(out.substr(out.size() - expected.size()), expected);
    }
}

TEST_F(ConfigReader, NoRescaleWithHundredPawnOrSwitchOff) {
    // Rescaling needs both the switch on and a pawn value other than 100.
    EXPECT_EQ(load("auto_rescale_on_load 1"), summary(1));
    EXPECT_EQ(config.material_knight, 336);
    config = EngineConfig{};
    EXPECT_EQ(load("material_pawn 200"), summary(1));
    EXPECT_EQ(config.material_pawn, 200);
    EXPECT_EQ(config.material_knight, 336);
}

TEST_F(ConfigReader, ClampRunsBeforeRescale) {
    // The clamp raises −5 to 1 first, so the factor is 100 and the knight becomes 336 × 100 =
    // 33600.
    std::string out = load("auto_rescale_on_load 1 material_pawn -5");
    EXPECT_EQ(out, summary(2) + line(" : \"material_pawn\" = -5 hors bornes, ramene a 1") +
                       line(" : 1 valeur(s) ramenee(s) a une borne minimale") +
                       line(" : auto_rescale_on_load actif, material_pawn=1 != 100") +
                       "info string remise a l'echelle automatique appliquee (facteur=100, 115 champs)\n");
    EXPECT_EQ(config.material_knight, 33600);

    config = EngineConfig{};
    // Factor 0.1 turns the knight's 1 into 0, below its bound, and the value is left there.
    load("auto_rescale_on_load 1 material_pawn 1000 material_knight 1");
    EXPECT_EQ(config.material_knight, 0);  // clamps are not repeated after the rescale
}

TEST_F(ConfigReader, RescaleSaturatesAndKeepsOtherValues) {
    // Factor 100 pushes the bishop-pair values past int32, and the results saturate at the limits;
    // knight 5 × 100 = 500.
    std::string out = load("auto_rescale_on_load 1 material_pawn 1 bishop_pair_bonus_mg 2147483647 "
                           "bishop_pair_bonus_eg -2147483648 material_knight 5 recapture_bonus 2147483647");
    EXPECT_EQ(config.bishop_pair_bonus_mg, I32_MAX);
    EXPECT_EQ(config.bishop_pair_bonus_eg, I32_MIN);
    EXPECT_EQ(config.material_knight, 500);
    EXPECT_EQ(config.recapture_bonus, I32_MAX);
    EXPECT_EQ(config.material_pawn, 100);
}

TEST_F(ConfigReader, RescaleRunsAgainOnlyWhenPawnChangesAgain) {
    load("auto_rescale_on_load 1 material_pawn 200");
    // The second load starts from the rescaled record with the pawn at 100, so no rescale runs and
    // the knight stays 168.
    EXPECT_EQ(load("material_rook 600"), summary(1));
    EXPECT_EQ(config.material_rook, 600);
    EXPECT_EQ(config.material_knight, 168);
}

// Random junk mixed with real keys and values: never a crash, and a field whose key
// the file never names keeps its value.
TEST_F(ConfigReader, GarbageNeverTouchesUnnamedFields) {
    // A fixed seed makes every round repeatable.
    std::mt19937 rng(12345);
    EngineConfig defaults;
    std::vector<std::string> keys;
    for (const ConfigField& f : all_fields(defaults)) {
        // Leaving this key out keeps a random file from turning on the rescale, which would change
        // fields the file never names.
        if (f.name != "auto_rescale_on_load") keys.push_back(f.name);
    }
    const std::vector<std::string> words = {"12", "-7", "+0", "3.5", "x", "#", "\n", "\r\n", "\t", "9999999999",
                                            "-", std::string("\0\0", 2), "\xff\xfe", "material_", " "};
    for (int round = 0; round < 60; ++round) {
        std::string content;
        std::set<std::string> named;
        int pieces = std::uniform_int_distribution<int>(0, 400)(rng);
        for (int p = 0; p < pieces; ++p) {
            switch (rng() % 4) {
            case 0: {
                const std::string& key = keys[rng() % keys.size()];
                named.insert(key);
                content += key;
                break;
            }
            case 1:
                content += words[rng() % words.size()];
                break;
            case 2:
                for (int b = rng() % 20; b > 0; --b) content += static_cast<char>(rng() & 0xff);
                break;
            default:
                content += std::to_string(static_cast<std::int32_t>(rng()));
                break;
            }
            content += (rng() % 3 == 0) ? '\n' : ' ';
        }
        config = EngineConfig{};
        std::string out = load(content);
        ASSERT_TRUE(loaded);
        EXPECT_NE(out.find(" charge ("), std::string::npos);
        EngineConfig reference;
        auto actual = all_fields(config);
        auto expected = all_fields(reference);
        for (std::size_t i = 0; i < actual.size(); ++i) {
            // Only fields named somewhere in the file may differ from the defaults.
            if (named.count(actual[i].name)) continue;
            for (std::int32_t k = 0; k < actual[i].count; ++k) {
                ASSERT_EQ(actual[i].values[k], expected[i].values[k]) << actual[i].name << " round " << round;
            }
        }
        EXPECT_EQ(config.kaufman_pawn_base, 16);
        EXPECT_EQ(config.auto_rescale_on_load, 0);
    }
}

TEST_F(ConfigReader, PureBinaryAndHugeLinesChangeNothing) {
    std::mt19937 rng(777);
    std::string binary;
    // 200000 random bytes must neither fail the load nor change any field.
    for (int i = 0; i < 200000; ++i) binary += static_cast<char>(rng() & 0xff);
    load(binary);
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(same_record(config, EngineConfig{}));

    std::string longLine(2000000, 'a');
    // A two-million-character token is reported in full as a single unknown key.
    EXPECT_EQ(load(longLine), line(" : cle inconnue ignoree \"" + longLine + "\"") + summary(0));
    EXPECT_TRUE(same_record(config, EngineConfig{}));
}

}  // namespace
}  // namespace quarvel
