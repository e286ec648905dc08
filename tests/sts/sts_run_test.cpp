/*
 * Tests whole STS runs through test::StsRunTest. Each test writes a small suite, runs it at a
 * fixed depth or time, and compares stderr, the text report and the CSV report with what each
 * position must give. The cases cover bm and c0 scoring, an unrecognised bm, a mated root, refused
 * FEN lines and points too large for an int. They also cover an empty or missing suite, reports
 * that cannot be written or read, and write failures that only warn.
 */
#include <gtest/gtest.h>

#include "board/scores.h"
#include "sts/sts_resume.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

using test::split_lines;
using test::read_file;

// White mates at once with Ra8 (a1a8); Kf2 is a quiet alternative.
constexpr const char* MATE_IN_ONE = "6k1/5ppp/8/8/8/8/8/R5K1 w - -";
// Black to move is mated: the g7 queen is guarded by the g6 king, so the side to move has no legal
// move.
constexpr const char* CHECKMATED = "7k/6Q1/6K1/8/8/8/8/8 b - -";

// The FEN here has no move counters; the operations follow it on the same line.
std::string epd_line(const char* fen, const std::string& operations) { return std::string(fen) + " " + operations + "\n"; }

using StsRun = test::StsRunTest;

// Fields of the CSV rows after the header.
std::vector<std::vector<std::string>> csv_rows(const std::string& csv) {
    std::vector<std::vector<std::string>> rows;
    const std::vector<std::string> lines = split_lines(csv);
    // Starts at 1 to skip the header.
    for (std::size_t i = 1; i < lines.size(); ++i) rows.push_back(split_csv_line(lines[i]));
    return rows;
}

TEST_F(StsRun, ScoresEachPositionAndWritesEveryReport) {
    const std::string epd = write_file(
        "suite.epd", epd_line(MATE_IN_ONE, "bm Ra8#; id \"mate\";") +
                         epd_line(MATE_IN_ONE, "bm Kf2 Ra8; id \"second\";") +
                         epd_line(MATE_IN_ONE, "bm Kf2; c0 \"Ra8=5, Kf2=10\"; id \"c0 first\";") +
                         epd_line(MATE_IN_ONE, "bm Kf2; c0 \"Kf2=5, Ra8#=10\"; id \"c0 second\";") +
                         epd_line(MATE_IN_ONE, "bm Kf2; c0 \"Kf2=5, Kh1=10\"; id \"c0 none\";") +
                         epd_line(MATE_IN_ONE, "bm Zz9; c0 \"Ra8=0, Kf2=-3\"; id \"no points\";") +
                         epd_line(CHECKMATED, "bm Kh7;") +
                         epd_line("7k/6X1/6K1/8/8/8/8/8 b - -", "bm Kh7; id \"bad fen\";") +
                         "8/8/8 w -\n");
    const std::string err = run(epd, 2, 0);

    // The last suite entry has too few FEN fields and is dropped while loading, before the count
    // of 8. The entry with the unknown piece letter is counted, but it is refused after [7/8] and
    // writes no row. The entry without an id is named after its line. Totals: 10+10+5+10+0+0+0 =
    // 35 of 10+10+5+10+10+10+10 = 65.
    EXPECT_EQ(err, "Ligne 9 : FEN incomplet, ignoree\n8 positions chargees depuis " + epd + "\n" +
                       "[1/8] mate : attendu=Ra8# joue=a1a8 score=10/10  resolues=1/1\n"
                       "[2/8] second : attendu=Kf2 / Ra8 joue=a1a8 score=10/10  resolues=2/2\n"
                       "[3/8] c0 first : attendu=Kf2 joue=a1a8 score=5/5  resolues=3/3\n"
                       "[4/8] c0 second : attendu=Kf2 joue=a1a8 score=10/10  resolues=4/4\n"
                       "[5/8] c0 none : attendu=Kf2 joue=a1a8 score=0/10  resolues=4/5\n"
                       "[6/8] no points : attendu=Zz9 joue=a1a8 score=0/10  resolues=4/6\n"
                       "[7/8] ligne 7 : attendu=Kh7 joue=0000 score=0/10  resolues=4/7\n"
                       "Ligne 8 : FEN invalide (FEN invalide: piece inconnue), ignoree\n"
                       "\nRapport texte ecrit dans " + report_base() + ".txt\n" +
                       "Rapport CSV ecrit dans " + report_base() + ".csv\n" +
                       "\n=== Score final : 35 / 65 (53.8462%) ===\n");

    const std::vector<std::vector<std::string>> rows = csv_rows(csv_report());
    // Seven rows: eight positions loaded, one refused.
    ASSERT_EQ(rows.size(), 7u);
    for (const auto& row : rows) ASSERT_EQ(row.size(), 15u);
    // id, san, uci, depth, analysed rank present, unrecognised
    struct Expect {
        const char* id;
        const char* san;
        const char* uci;
        bool analysed;
        const char* unrecognized;
    };
    const Expect expect[] = {{"mate", "Ra8#", "a1a8", false, "non"},       {"second", "Ra8#", "a1a8", true, "non"},
                             {"c0 first", "Ra8#", "a1a8", true, "non"},    {"c0 second", "Ra8#", "a1a8", true, "non"},
                             {"c0 none", "Ra8#", "a1a8", true, "non"},     {"no points", "Ra8#", "a1a8", false, "oui"},
                             {"ligne 7", "(aucun coup)", "0000", false, "oui"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expect[i].id);
        EXPECT_EQ(rows[i][0], expect[i].id);
        EXPECT_EQ(rows[i][2], expect[i].san);
        EXPECT_EQ(rows[i][3], expect[i].uci);
        EXPECT_EQ(rows[i][12], expect[i].unrecognized);
        // Rank columns 10 and 11 are empty for the mate row, where the expected move was played,
        // and for the two unrecognised rows.
        EXPECT_EQ(rows[i][10].empty(), !expect[i].analysed);
        EXPECT_EQ(rows[i][11].empty(), !expect[i].analysed);
        // Column 14 counts the positions scored so far, 1 to 7.
        EXPECT_EQ(rows[i][14], std::to_string(i + 1));
    }
    EXPECT_EQ(rows[0][4], std::to_string(SCORE_MATE - 1));  // mate found at the first iteration
    EXPECT_EQ(rows[0][7], "1");
    EXPECT_GE(std::stoi(rows[1][10]), 2);  // Kf2 ranks behind the mate
    // The mated root is scored as -SCORE_MATE with no move, written as 0000.
    EXPECT_EQ(rows[6][4], std::to_string(-SCORE_MATE));
    EXPECT_EQ(rows[6][7], "1");  // the mated root is a completed iteration

    const std::string text = text_report();
    EXPECT_EQ(text.rfind("=== Rapport de suite de tests (style STS) ===\nFichier source : " + epd +
                             "\nProfondeur fixe : 2\n(eval en centipawns",
                         0),
              0u);
    const std::vector<std::string> lines = split_lines(text);
    // Five header lines, one line per row, and six closing lines.
    ASSERT_EQ(lines.size(), 5u + 7u + 6u);
    EXPECT_EQ(lines[5].rfind("mate : attendu=[Ra8#] joue=Ra8# (a1a8) eval=29999cp score=10/10 profondeur=1 nodes=", 0),
              0u);
    EXPECT_NE(lines[6].find("ms  [coup attendu : rang="), std::string::npos);
    // lines[10] is the sixth position, whose bm Zz9 matches no legal move.
    EXPECT_NE(lines[10].find("ms  [ATTENTION: bm non reconnu]  resolues=4/6"), std::string::npos);
    // Two positions are flagged: the Zz9 one and the mated root, where Kh7 is not legal.
    EXPECT_EQ(text.substr(text.find("\n=== Resultat ===")),
              "\n=== Resultat ===\nPositions au total : 7\nScore total : 35 / 65 (53.8462%)\n"
              "ATTENTION : 2 position(s) (ce lancement) avec un\n"
              "coup attendu (bm) non reconnu -- voir les lignes marquees ci-dessus.\n");
}

TEST_F(StsRun, TimedRunWritesItsHeaderAndStillRanksTheExpectedMove) {
    // The expected move is a quiet king move, never the one played.
    const std::string epd = write_file("t.epd", epd_line(MATE_IN_ONE, "bm Kf2; id \"t\";"));
    // Depth 0 and 30 ms per position, so the header names the time and no depth.
    run(epd, 0, 30);
    const std::string text = text_report();
    EXPECT_NE(text.find("\nTemps fixe par position : 30 ms\n"), std::string::npos);
    EXPECT_EQ(text.find("Profondeur fixe"), std::string::npos);
    const std::vector<std::vector<std::string>> rows = csv_rows(csv_report());
    ASSERT_EQ(rows.size(), 1u);
    // Rank 2 or worse: the mate ranks ahead of Kf2 even in a timed search.
    EXPECT_GE(std::stoi(rows[0][10]), 2);
}

TEST_F(StsRun, PointsSaturateAndTotalsDoNotWrap) {
    const std::string line = epd_line(MATE_IN_ONE, "bm Ra8; c0 \"Ra8=3000000000\";");
    // Each position would earn 3000000000, past the int range, so it is capped at 2147483647. The
    // two capped values sum to 4294967294 without wrapping, so the totals are held in a type wider
    // than int.
    const std::string err = run(write_file("big.epd", line + line), 1, 0);
    EXPECT_NE(err.find("score=2147483647/2147483647"), std::string::npos);
    EXPECT_NE(err.find("\n=== Score final : 4294967294 / 4294967294 (100%) ===\n"), std::string::npos);
    EXPECT_NE(text_report().find("Score total : 4294967294 / 4294967294 (100%)\n"), std::string::npos);
}

TEST_F(StsRun, EmptySuiteStopsWithoutReports) {
    const std::string epd = write_file("empty.epd", "# nothing\n\n");
    // Only a comment and a blank line: no position loads, and the run stops before opening any
    // report.
    EXPECT_EQ(run(epd, 1, 0), "Aucune position valide chargee depuis " + epd + " -- arret.\n");
    const std::string missing = (folder_ / "missing.epd").string();
    // A missing suite adds the cannot-open line before the same stop.
    EXPECT_EQ(run(missing, 1, 0), "Impossible d'ouvrir " + missing + "\nAucune position valide chargee depuis " +
                                      missing + " -- arret.\n");
    EXPECT_FALSE(std::filesystem::exists(report_base() + ".txt"));
    EXPECT_FALSE(std::filesystem::exists(report_base() + ".csv"));
}

TEST_F(StsRun, UnwritableReportStopsTheRunAndTouchesNeitherReport) {
    const std::string epd = write_file("s.epd", epd_line(MATE_IN_ONE, "bm Ra8;"));
    // A directory at the text report's path makes the reports unwritable.
    std::filesystem::create_directory(report_base() + ".txt");
    write_file("rapport.csv", "earlier rows\n");
    const std::string expected = "1 positions chargees depuis " + epd + "\nImpossible d'ecrire les rapports (" +
                                 report_base() + ".txt / " + report_base() + ".csv)\n";
    EXPECT_EQ(run(epd, 1, 0), expected);
    // The earlier CSV keeps its content even though only the text report failed.
    EXPECT_EQ(csv_report(), "earlier rows\n");
    std::filesystem::remove(report_base() + ".csv");
    EXPECT_EQ(run(epd, 1, 0), expected);
    EXPECT_FALSE(std::filesystem::exists(report_base() + ".csv"));  // no empty report left behind
}

TEST_F(StsRun, ReportNamedLikeTheSuiteIsNotWritable) {
    const std::string content = epd_line(MATE_IN_ONE, "bm Ra8;");
    // The suite sits at the CSV report's own path. The run refuses it, leaving the suite as it was
    // and creating no text report.
    const std::string epd = write_file("rapport.csv", content);
    const std::string err = run(epd, 1, 0);
    EXPECT_NE(err.find("Impossible d'ecrire les rapports ("), std::string::npos);
    EXPECT_EQ(read_file(epd), content);
    EXPECT_FALSE(std::filesystem::exists(report_base() + ".txt"));
}

TEST_F(StsRun, UnreadableEarlierReportStopsAResumedRun) {
    const std::string epd = write_file("s.epd", epd_line(MATE_IN_ONE, "bm Ra8;"));
    write_file("rapport.txt", "earlier text\n");
    // A directory at the CSV path makes the earlier report unreadable, which stops a resumed run
    // before the text report is touched.
    std::filesystem::create_directory(report_base() + ".csv");
    EXPECT_EQ(run(epd, 1, 0, true), "1 positions chargees depuis " + epd + "\nImpossible de lire le rapport precedent " +
                                        report_base() + ".csv -- arret.\n");
    EXPECT_EQ(text_report(), "earlier text\n");
}

TEST_F(StsRun, FailedWritesAreReportedAndTheRunGoesOn) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    const std::string epd = write_file("s.epd", epd_line(MATE_IN_ONE, "bm Ra8; id \"a\";") +
                                                    epd_line(MATE_IN_ONE, "bm Ra8; id \"b\";"));
    // Writes to /dev/full fail for lack of space, so writes to the text report fail while the CSV
    // stays writable.
    std::filesystem::create_symlink("/dev/full", report_base() + ".txt");
    const std::string err = run(epd, 1, 0);
    const std::string warning = "ATTENTION : ecriture impossible dans " + report_base() + ".txt\n";
    const std::size_t first = err.find(warning);
    ASSERT_NE(first, std::string::npos);
    const std::size_t second = err.find(warning, first + 1);
    ASSERT_NE(second, std::string::npos);
    EXPECT_EQ(err.find(warning, second + 1), std::string::npos);
    // One warning comes before the first position's line and one after the last position's, before
    // the closing. The CSV still gets both rows.
    EXPECT_LT(first, err.find("[1/2] a"));
    EXPECT_GT(second, err.find("[2/2] b"));
    EXPECT_LT(second, err.find("\nRapport texte ecrit dans"));
    EXPECT_EQ(csv_rows(csv_report()).size(), 2u);
}

}  // namespace
}  // namespace quarvel
