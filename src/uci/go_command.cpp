/*
 * Turns the words after "go" into either a perft request or search limits for the search thread.
 * cmd_go refuses while g_searching is set, gathers the remaining words, and lets serve_go_perft
 * answer a perft request on this thread. Otherwise it hands parse_go_limits' result to
 * start_search_async. Each value is parsed by read_value, which takes its bounds from the type of
 * the field it writes.
 */
#include "uci/go_command.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "uci/console_output.h"
#include "uci/go_perft_request.h"
#include "board/number_text.h"
#include "uci/search_state.h"
#include "uci/search_thread.h"

namespace quarvel {

namespace {

// The bounds are the field's own numeric limits. For a 32-bit field, "5000000000" therefore
// becomes 2147483647 rather than wrapping.
template <typename Field>
void read_value(const std::string& keyword, const std::string& word, Field& field) {
    const std::optional<std::int64_t> value = parse_saturating_integer(
        word, std::numeric_limits<Field>::min(), std::numeric_limits<Field>::max());
    // On failure the field keeps the value it already had.
    if (!value) {
        write_stderr("info string valeur invalide pour " + keyword + ": " + word + "\n");
        return;
    }
    field = static_cast<Field>(*value);
}

// Applies a keyword and its value; false when the word is no limit keyword.
bool read_limit(SearchLimits& limits, const std::string& keyword, const std::string& word) {
    if (keyword == "depth") read_value(keyword, word, limits.depth);
    else if (keyword == "movetime") read_value(keyword, word, limits.movetime);
    else if (keyword == "wtime") read_value(keyword, word, limits.wtime);
    else if (keyword == "btime") read_value(keyword, word, limits.btime);
    else if (keyword == "winc") read_value(keyword, word, limits.winc);
    else if (keyword == "binc") read_value(keyword, word, limits.binc);
    else if (keyword == "movestogo") read_value(keyword, word, limits.movestogo);
    else return false;
    return true;
}

}  // namespace

SearchLimits parse_go_limits(const std::vector<std::string>& words) {
    SearchLimits limits;
    // The `i + 1 < size` test ignores a trailing keyword that has no value. For
    // ["wtime","1000","foo","depth","5"], wtime takes 1000 and i skips to 2; the pair
    // "foo"/"depth" is no limit, so i moves to 3, where depth takes 5.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (read_limit(limits, words[i], words[i + 1])) ++i;
    }
    return limits;
}

void cmd_go(Board& board, std::istream& words) {
    // A refused "go" gets no "bestmove", since no search was started for it.
    if (g_searching.load()) {
        write_stderr("info string recherche deja en cours, commande go ignoree\n");
        return;
    }
    std::vector<std::string> rest;
    for (std::string word; words >> word;) rest.push_back(word);
    // A perft request wins over any limit words on the same line, and no search starts.
    if (serve_go_perft(board, rest)) return;
    start_search_async(board, parse_go_limits(rest));
}

}  // namespace quarvel
