#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

namespace quarvel {

constexpr std::int32_t STS_FULL_POINTS = 10;

// What one searched position of a test-suite run gave.
struct StsOutcome {
    std::string id;
    std::string expected;  // the bm texts joined by " / "
    std::string playedUci;
    std::string playedSan;
    std::int32_t evalCp = 0;
    std::int32_t score = 0;
    std::int32_t scoreMax = STS_FULL_POINTS;
    std::int64_t nodes = 0;
    std::int64_t timeMs = 0;
    std::int32_t depth = 0;
    bool bmUnrecognized = false;
    std::int32_t expectedRank = 0;  // 0: the expected move was not among the ranked moves
    std::int32_t expectedEvalCp = 0;
    bool expectedAnalyzed = false;
};

// Running totals of a test-suite run, resumed positions included except in
// unrecognizedCount. Point sums are 64-bit so that large c0 points cannot wrap.
struct StsCounters {
    std::uint64_t positionCount = 0;
    std::int32_t positionsSeen = 0;
    std::int32_t resolvedCount = 0;
    std::int64_t scoreSum = 0;
    std::int64_t scoreMaxSum = 0;
    std::int32_t resumedCount = 0;
    std::int32_t unrecognizedCount = 0;
};

// Position key -> (score, scoreMax) of each row an earlier run wrote for it, in
// file order: positions sharing a key take one row each, in turn.
using ResumeTable = std::map<std::string, std::deque<std::pair<std::int32_t, std::int32_t>>>;

}  // namespace quarvel
