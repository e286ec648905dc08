/*
 * Announces the engine's options in the "uci" reply and applies "setoption" commands. A table of
 * check options maps each name to a member pointer into EngineConfig within g_config. The one
 * entry with a null pointer goes to pruning_enabled and set_pruning_enabled instead. print_options
 * reads the current values through this table, and cmd_setoption writes them through it. Hash
 * resizes the table within HASH_MIN_MB..HASH_MAX_MB, while SyzygyPath and ConfigPath reload the
 * tablebases and the configuration. Any rejected value or unknown name is reported on standard
 * error and changes nothing.
 */
#include "uci/uci_options.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <optional>
#include <string>

#include "config/config_reader.h"
#include "config/engine_config.h"
#include "search/search_control.h"
#include "search/tt.h"
#include "tablebase/syzygy.h"
#include "uci/console_output.h"
#include "board/number_text.h"

namespace quarvel {

namespace {

// The member pointer lets one generic read and write path serve every int32 flag of the record.
struct CheckOption {
    const char* name;
    std::int32_t EngineConfig::*field;  // null for UsePruning, which is no field of the record
};

// In the order of the announcement.
constexpr CheckOption CHECK_OPTIONS[] = {
    {"UseOutposts", &EngineConfig::outposts_enabled},
    {"UseRookTargetFiles", &EngineConfig::rook_target_files_enabled},
    {"UseKingInfiltration", &EngineConfig::king_infiltration_enabled},
    {"UseSEEThreats", &EngineConfig::threat_see_enabled},
    {"UsePruning", nullptr},
    {"UseIIR", &EngineConfig::iir_enabled},
    {"UseRazoring", &EngineConfig::razor_enabled},
    {"UseRFP", &EngineConfig::rfp_enabled},
    {"UseNullMove", &EngineConfig::null_move_enabled},
    {"UseFutility", &EngineConfig::futility_enabled},
    {"UseLMR", &EngineConfig::lmr_enabled},
    {"UseLMP", &EngineConfig::late_move_pruning_enabled},
    {"UseSingularExtensions", &EngineConfig::singular_extensions_enabled},
    {"UsePawnStructure", &EngineConfig::pawn_structure_enabled},
    {"UseMobility", &EngineConfig::mobility_enabled},
    {"UseKingShelter", &EngineConfig::king_shelter_enabled},
    {"UseThreats", &EngineConfig::threats_enabled},
    {"UseThreatsExtended", &EngineConfig::threats_extended_enabled},
    {"UsePins", &EngineConfig::pins_enabled},
    {"UseRookOpenFiles", &EngineConfig::rook_open_files_enabled},
    {"UseSpace", &EngineConfig::space_enabled},
    {"UseInitiative", &EngineConfig::initiative_enabled},
    {"UseChainStorm", &EngineConfig::chain_storm_enabled},
    {"UseMinorityAttack", &EngineConfig::minority_attack_enabled},
};

bool switch_on(const CheckOption& option) {
    // Any nonzero field counts as on, so a configuration value of 2 is announced as true.
    return option.field == nullptr ? pruning_enabled() : g_config.*option.field != 0;
}

void set_switch(const CheckOption& option, bool on) {
    // Only 1 or 0 is ever written through the table.
    if (option.field == nullptr)
        set_pruning_enabled(on);
    else
        g_config.*option.field = on ? 1 : 0;
}

const CheckOption* find_check_option(const std::string& name) {
    // The match is exact and case-sensitive, so "usemobility" is reported as an unknown option.
    for (const CheckOption& option : CHECK_OPTIONS)
        if (name == option.name) return &option;
    return nullptr;
}

// Words up to `stop` (or the end of the line), joined with single blanks; an empty
// `stop` takes every word.
std::string joined_words(std::istream& words, const std::string& stop) {
    std::string text;
    // Runs of blanks collapse to one, and the stop word itself is consumed. For "name Syzygy Path
    // value x", the name becomes "Syzygy Path". When "value" never appears, the name takes the
    // rest of the line and the value is left empty.
    for (std::string word; words >> word && word != stop;) text += (text.empty() ? "" : " ") + word;
    return text;
}

// The table keeps its size and contents when the new one cannot be had.
bool resize_table(std::int64_t megabytes) {
    try {
        // Clamping happens before the unsigned cast, so 0 or a negative request becomes 1 MB and
        // 5000 becomes 2048 MB.
        tt_resize(static_cast<std::uint64_t>(std::clamp<std::int64_t>(megabytes, HASH_MIN_MB, HASH_MAX_MB)));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void set_hash(const std::string& value) {
    // A value with no leading integer, or one beyond the 32-bit range, yields no number.
    const std::optional<std::int64_t> megabytes = parse_leading_integer(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    // An unparseable value and a failed allocation both produce the same report.
    if (megabytes && resize_table(*megabytes)) return;
    write_stderr("info string valeur Hash invalide: " + value + "\n");
}

void set_check_option(const CheckOption& option, const std::string& value) {
    // Only the lowercase words are accepted; "True" or "1" is reported and the switch stays as it
    // was.
    if (value == "true" || value == "false")
        set_switch(option, value == "true");
    else
        write_stderr(std::string("info string valeur booleenne invalide pour ") + option.name + ": " + value + "\n");
}

void set_syzygy_path(const std::string& value) {
    // The value goes to syzygy_init as given, including the empty string produced from "<empty>".
    // The outcome and the piece count are reported either way.
    const bool loaded = syzygy_init(value);
    write_stderr("info string SyzygyPath=\"" + value + "\" -> " + (loaded ? "actif" : "aucune tablebase disponible") +
                 ", max_pieces=" + std::to_string(syzygy_max_pieces()) + "\n");
}

void set_config_path(const std::string& value) {
    // An empty path is refused before load_config is called.
    if (value.empty()) {
        write_stderr("info string ConfigPath vide, ignore\n");
        return;
    }
    const bool loaded = load_config(value, g_config);
    write_stderr(std::string(loaded ? "info string configuration rechargee depuis "
                                    : "info string impossible de charger la configuration depuis ") +
                 "\"" + value + "\"\n");
}

}  // namespace

void print_options() {
    // The spin range is taken from the header constants, so the announcement always matches the
    // clamp in resize_table.
    write_stdout_unflushed("option name Hash type spin default " + std::to_string(HASH_DEFAULT_MB) + " min " +
                           std::to_string(HASH_MIN_MB) + " max " + std::to_string(HASH_MAX_MB) + "\n");
    // Check defaults are the current values. After a setoption or a configuration load, the next
    // "uci" reply announces the changed state.
    for (const CheckOption& option : CHECK_OPTIONS)
        write_stdout_unflushed(std::string("option name ") + option.name + " type check default " +
                               (switch_on(option) ? "true" : "false") + "\n");
    // The literal default "<empty>" is turned back into an empty string by cmd_setoption, so an
    // interface that echoes this default back clears the path.
    write_stdout_unflushed("option name SyzygyPath type string default <empty>\n");
    write_stdout_unflushed("option name ConfigPath type string default <empty>\n");
}

void cmd_setoption(std::istream& words) {
    std::string skipped;
    // The first word is discarded unread, so "setoption foo Hash value 64" still sets Hash.
    words >> skipped;  // "name", whatever it says
    const std::string name = joined_words(words, "value");
    // With an empty stop word, the value takes every remaining word of the line.
    std::string value = joined_words(words, "");
    if (value == "<empty>") value.clear();

    // Hash is tested first, then the check table, then the two paths; any other name is reported
    // as unknown.
    if (name == "Hash")
        set_hash(value);
    else if (const CheckOption* option = find_check_option(name))
        set_check_option(*option, value);
    else if (name == "SyzygyPath")
        set_syzygy_path(value);
    else if (name == "ConfigPath")
        set_config_path(value);
    else
        write_stderr("info string option inconnue: " + name + "\n");
}

}  // namespace quarvel
