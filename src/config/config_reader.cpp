/*
 * Loads integer settings from a text file into an EngineConfig. The file is flattened into one
 * stream of blank-separated tokens, with everything after '#' on a line dropped. Each known key is
 * followed by as many integers as its field holds, so an entry may span lines, and values are
 * written through pointers that all_fields hands out into the same config. After reading, a few
 * fields are forced into bounds; if the config asks for it, centipawn-valued fields are then
 * rescaled so that a pawn is worth 100. Progress and problems go to standard error as UCI info
 * string lines.
 */
#include "config/config_reader.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/config_fields.h"

namespace quarvel {

namespace {

constexpr char QUOTE = '"';
constexpr std::int32_t INT32_LOW = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t INT32_HIGH = std::numeric_limits<std::int32_t>::max();

using FieldMap = std::unordered_map<std::string, std::pair<std::int32_t*, std::int32_t>>;

// Entries applied and entries rejected, for the summary line.
struct ReadCounts {
    int entries = 0;
    int errors = 0;
};

struct Bound {
    const char* key;
    // A pointer to member, so one table serves whatever EngineConfig it is applied to.
    std::int32_t EngineConfig::*member;
    std::int32_t bound;
    // True for a ceiling, false for a floor.
    bool upper;
};

// Checked in this order; the upper bound of the queenless king-danger reduction is the only one.
constexpr Bound bounds[] = {
    {"material_pawn", &EngineConfig::material_pawn, 1, false},
    {"material_knight", &EngineConfig::material_knight, 1, false},
    {"material_bishop", &EngineConfig::material_bishop, 1, false},
    {"material_rook", &EngineConfig::material_rook, 1, false},
    {"material_queen", &EngineConfig::material_queen, 1, false},
    {"rfp_max_depth", &EngineConfig::rfp_max_depth, 0, false},
    {"futility_max_depth", &EngineConfig::futility_max_depth, 0, false},
    {"razor_max_depth", &EngineConfig::razor_max_depth, 0, false},
    {"lmr_min_depth", &EngineConfig::lmr_min_depth, 0, false},
    {"lmr_min_move_index", &EngineConfig::lmr_min_move_index, 0, false},
    {"iir_min_depth", &EngineConfig::iir_min_depth, 0, false},
    {"null_move_reduction", &EngineConfig::null_move_reduction, 0, false},
    {"aspiration_initial_delta", &EngineConfig::aspiration_initial_delta, 1, false},
    {"king_danger_no_queen_reduction_pct", &EngineConfig::king_danger_no_queen_reduction_pct, 0, false},
    {"king_danger_no_queen_reduction_pct", &EngineConfig::king_danger_no_queen_reduction_pct, 100, true},
    {"king_danger_scale_mg_pct", &EngineConfig::king_danger_scale_mg_pct, 0, false},
    {"king_danger_scale_eg_pct", &EngineConfig::king_danger_scale_eg_pct, 0, false},
    {"threat_see_penalty_pct", &EngineConfig::threat_see_penalty_pct, 0, false},
    {"hanging_piece_penalty_pct", &EngineConfig::hanging_piece_penalty_pct, 0, false},
    {"opposite_bishop_scale_pct", &EngineConfig::opposite_bishop_scale_pct, 0, false},
};

bool is_blank(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

void append_tokens(std::string_view line, std::vector<std::string>& tokens) {
    // A '#' starts a comment that runs to the end of the line; with no '#', npos keeps the whole
    // line.
    line = line.substr(0, line.find('#'));
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens.emplace_back(line.substr(start, i - start));
    }
}

// Line breaks carry no meaning beyond separating tokens.
std::vector<std::string> read_tokens(std::istream& in) {
    std::vector<std::string> tokens;
    std::string line;
    while (std::getline(in, line)) append_tokens(line, tokens);
    return tokens;
}

// Whole token only: optional sign, at least one digit, nothing after, within 32 bits.
bool parse_int32(const std::string& token, std::int32_t& out) {
    std::size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) {
        negative = token[i] == '-';
        ++i;
    }
    // A lone sign or an empty token has no digits and fails.
    if (i == token.size()) return false;
    std::int64_t magnitude = 0;
    for (; i < token.size(); ++i) {
        char ch = token[i];
        if (ch < '0' || ch > '9') return false;
        magnitude = magnitude * 10 + (ch - '0');
        // Letting the magnitude reach 2^31 admits -2147483648, while an unsigned 2147483648 fails
        // at the range check below.
        if (magnitude > std::int64_t{1} << 31) return false;  // stops long digit runs overflowing
    }
    std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_LOW || value > INT32_HIGH) return false;
    out = static_cast<std::int32_t>(value);
    return true;
}

void report(const std::string& line) {
    // Messages go to standard error rather than standard output.
    std::cerr << line;
}

std::string quoted(const std::string& text) {
    return QUOTE + text + QUOTE;
}

FieldMap build_field_map(EngineConfig& config) {
    FieldMap map;
    for (ConfigField& field : all_fields(config)) {
        // If all_fields listed a name twice, emplace would keep the first pointer.
        map.emplace(std::move(field.name), std::make_pair(field.values, field.count));
    }
    return map;
}

void read_entries(const std::vector<std::string>& tokens, const std::string& path, const FieldMap& fields,
                  ReadCounts& counts) {
    const std::string prefix = "info string " + path + " : ";
    std::size_t n = tokens.size();
    std::size_t i = 0;
    std::vector<std::int32_t> values;
    while (i < n) {
        const std::string& key = tokens[i];
        auto found = fields.find(key);
        // An unknown key costs only its own token, so any values after it are each tried as keys
        // and reported in turn.
        if (found == fields.end()) {
            report(prefix + "cle inconnue ignoree " + quoted(key) + "\n");
            ++i;
            continue;
        }
        auto [target, count] = found->second;
        std::size_t c = static_cast<std::size_t>(count);
        // The key at i needs its values at i + 1 through i + c, so 3 tokens with a two-value key
        // at index 1 leave only one value; the rest of the file is then not read.
        if (i + c >= n) {
            report(prefix + "valeurs manquantes pour " + quoted(key) + " (attendu " + std::to_string(count) +
                   "), entree ignoree\n");
            ++counts.errors;
            return;
        }
        values.assign(c, 0);
        bool ok = true;
        // Stops at the first non-integer, counting one error for the entry.
        for (std::size_t k = 0; k < c && ok; ++k) {
            const std::string& token = tokens[i + 1 + k];
            ok = parse_int32(token, values[k]);
            if (!ok) {
                report(prefix + "valeur non entiere pour " + quoted(key) + " (" + quoted(token) +
                       "), entree ignoree\n");
                ++counts.errors;
            }
        }
        // Values are staged first, so a rejected entry leaves its field wholly untouched; a key
        // given twice keeps its last valid entry.
        if (ok) {
            for (std::size_t k = 0; k < c; ++k) target[k] = values[k];
            ++counts.entries;
        }
        // A rejected entry still consumes its key and its value tokens.
        i += c + 1;
    }
}

void report_summary(const std::string& path, const ReadCounts& counts) {
    std::string line = "info string " + path + " charge (" + std::to_string(counts.entries) + " entrees";
    if (counts.errors != 0) line += ", " + std::to_string(counts.errors) + " erreurs ignorees";
    report(line + ")\n");
}

void apply_bounds(const std::string& path, EngineConfig& config) {
    int clamped = 0;
    for (const Bound& b : bounds) {
        std::int32_t& value = config.*b.member;
        // Checks the config as it stands, whether a value came from the file or was already there.
        bool outside = b.upper ? value > b.bound : value < b.bound;
        if (!outside) continue;
        report("info string " + path + " : " + quoted(b.key) + " = " + std::to_string(value) +
               " hors bornes, ramene a " + std::to_string(b.bound) + "\n");
        value = b.bound;
        ++clamped;
    }
    if (clamped != 0) {
        report("info string " + path + " : " + std::to_string(clamped) +
               " valeur(s) ramenee(s) a une borne minimale\n");
    }
}

bool starts_with_any(std::string_view key, const auto& prefixes) {
    for (std::string_view p : prefixes) {
        if (key.starts_with(p)) return true;
    }
    return false;
}

bool is_any_of(std::string_view key, const auto& names) {
    for (std::string_view name : names) {
        if (key == name) return true;
    }
    return false;
}

std::int32_t scaled(std::int32_t value, double factor) {
    // std::round sends halves away from zero, so 25 × 1.25 = 31.25 gives 31 and -3 × 1.25 gives
    // -4; the result is then held within 32 bits.
    double r = std::round(static_cast<double>(value) * factor);
    if (r <= static_cast<double>(INT32_LOW)) return INT32_LOW;
    if (r >= static_cast<double>(INT32_HIGH)) return INT32_HIGH;
    return static_cast<std::int32_t>(r);
}

std::string double_text(double value) {
    std::ostringstream out;
    // Default stream formatting, up to six significant digits, such as 1.25.
    out << value;
    return out.str();
}

}  // namespace

void rescale_to_pawn_100(EngineConfig& config) {
    static constexpr std::string_view searchPrefixes[] = {
        "null_move_", "rfp_", "futility_", "razor_", "lmr_", "iir_",
        "aspiration_", "singular_", "lmp_", "lazy_eval_", "time_",
    };
    static constexpr std::string_view searchExactNames[] = {
        "capture_margin_low",
        "capture_margin_high",
        "capture_margin_value_threshold",
        "countermove_bonus_score",
        "recapture_bonus",
        "recapture_bonus_disabled_in_opening",
        "king_threat_bonus_score",
        "king_threat_bonus_score_heavy_noncheck",
        "king_threat_bonus_score_zone_imbalance",
        "king_threat_bonus_score_middlegame_check",
        "king_threat_bonus_score_middlegame_check_v10",
        "king_threat_malus_v11",
        "king_threat_bonus_light_v13",
        "king_threat_material_imbalance_threshold",
    };
    static constexpr std::string_view tunableButNotCp[] = {
        "king_danger_xray_divisor",
        "king_danger_no_queen_reduction_pct",
        "king_danger_scale_mg_pct",
        "king_danger_scale_eg_pct",
        "hanging_piece_penalty_pct",
        "threat_see_penalty_pct",
        "opposite_bishop_scale_pct",
        "syzygy_probe_depth",
    };

    // A material_pawn of 80 gives a factor of 1.25, which turns a material_knight of 260 into 325.
    double factor = 100.0 / config.material_pawn;
    int rescaled = 0;
    for (const ConfigField& field : all_fields(config)) {
        std::string_view key = field.name;
        // Skipped: the pawn value itself, the rescale switch, any on/off flag, search-tuning
        // parameters, and percentages, divisors and depths that are not centipawns.
        if (key == "material_pawn" || key == "auto_rescale_on_load" || key.ends_with("_enabled") ||
            starts_with_any(key, searchPrefixes) || is_any_of(key, searchExactNames) ||
            is_any_of(key, tunableButNotCp)) {
            continue;
        }
        for (std::int32_t k = 0; k < field.count; ++k) field.values[k] = scaled(field.values[k], factor);
        // Counts fields, not individual values, for the report.
        ++rescaled;
    }
    config.material_pawn = 100;
    report("info string remise a l'echelle automatique appliquee (facteur=" + double_text(factor) + ", " +
           std::to_string(rescaled) + " champs)\n");
}

bool load_config(const std::string& path, EngineConfig& config) {
    // A folder opens as a stream on Linux but is no configuration file.
    std::error_code ec;
    // The error_code overload does not throw when the status query fails; the path then counts as
    // not a directory.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path);
    // Only a path that cannot be opened returns false; bad content still loads what it can and
    // returns true.
    if (!in.is_open()) return false;

    std::vector<std::string> tokens = read_tokens(in);
    FieldMap fields = build_field_map(config);
    ReadCounts counts;
    read_entries(tokens, path, fields, counts);
    report_summary(path, counts);
    // Bounds run before the rescale, so the factor is never computed from a pawn value below 1.
    apply_bounds(path, config);

    // auto_rescale_on_load may itself come from this file, since entries are applied before this
    // check.
    if (config.auto_rescale_on_load != 0 && config.material_pawn != 100) {
        report("info string " + path + " : auto_rescale_on_load actif, material_pawn=" +
               std::to_string(config.material_pawn) + " != 100\n");
        rescale_to_pawn_100(config);
    }
    return true;
}

}  // namespace quarvel
