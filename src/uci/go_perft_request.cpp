/*
 * Finds a perft request among the words after "go" and writes its divide listing on the calling
 * thread.
 */
#include "uci/go_perft_request.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "uci/console_output.h"
#include "board/number_text.h"
#include "uci/perft.h"

namespace quarvel {

bool serve_go_perft(Board& board, const std::vector<std::string>& words) {
    const auto perft = std::find(words.begin(), words.end(), "perft");
    // Only the first "perft" counts. When it is the last word, the function returns false and the
    // line falls through to a normal search.
    if (perft == words.end() || perft + 1 == words.end()) return false;

    const std::string& depthWord = *(perft + 1);
    const std::optional<std::int64_t> depth = parse_leading_integer(
        depthWord, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!depth) {
        write_stderr("info string profondeur perft invalide: " + depthWord + "\n");
        // The result is still true, so an invalid depth starts no search either.
        return true;
    }
    cmd_go_perft(board, static_cast<int>(*depth));
    return true;
}

}  // namespace quarvel
