/*
 * Checks the exact text built from one StsOutcome and the StsCounters at that point: the French
 * text-report line, the CSV row, the console progress line, the headers and the closing totals.
 * analysed_outcome gives a fully filled outcome that each test changes, and counters_after sets
 * only the resolved and seen counts out of 1500 positions. CSV rows are also read back with
 * split_csv_line to show that quoting round-trips.
 */
#include <gtest/gtest.h>

#include "sts/sts_report_lines.h"
#include "sts/sts_resume.h"

namespace quarvel {
namespace {

// A position whose expected move was analysed, with a node count beyond 32 bits, which every
// report must print whole.
StsOutcome analysed_outcome() {
    StsOutcome o;
    o.id = "STS(v1.0) Undermine.001";
    o.expected = "Qxe4 / Rd1";
    o.playedUci = "d1d4";
    o.playedSan = "Qd4+";
    o.evalCp = -35;
    o.score = 3;
    o.scoreMax = 10;
    o.nodes = 123456789012LL;
    o.timeMs = 1500;
    o.depth = 8;
    o.expectedAnalyzed = true;
    o.expectedRank = 4;
    o.expectedEvalCp = -52;
    return o;
}

// seen is the position count shown over 1500 in the progress line, and both numbers end the text
// line and the CSV row.
StsCounters counters_after(int resolved, int seen) {
    StsCounters c;
    c.positionCount = 1500;
    c.resolvedCount = resolved;
    c.positionsSeen = seen;
    return c;
}

// The text line brackets the expected list and shows the played move in both SAN and UCI. The CSV
// quotes only the free-text fields (id, expected, SAN) and writes "non" for a recognised bm. The
// progress line keeps only UCI and drops eval, depth and nodes.
TEST(ReportLines, PositionLinesWithAnalysis) {
    const StsOutcome o = analysed_outcome();
    const StsCounters c = counters_after(7, 12);
    EXPECT_EQ(text_report_line(o, c),
              "STS(v1.0) Undermine.001 : attendu=[Qxe4 / Rd1] joue=Qd4+ (d1d4) eval=-35cp score=3/10 profondeur=8 "
              "nodes=123456789012 temps=1500ms  [coup attendu : rang=4, eval=-52cp]  resolues=7/12\n");
    EXPECT_EQ(csv_row(o, c), "\"STS(v1.0) Undermine.001\",\"Qxe4 / Rd1\",\"Qd4+\",d1d4,-35,3,10,8,123456789012,1500,"
                             "4,-52,non,7,12\n");
    EXPECT_EQ(progress_line(o, c),
              "[12/1500] STS(v1.0) Undermine.001 : attendu=Qxe4 / Rd1 joue=d1d4 score=3/10  resolues=7/12\n");
}

// Rank 0 is written as "introuvable" in the text line but stays 0 in the CSV.
TEST(ReportLines, ExpectedMoveNotRankedShowsIntrouvableAndZero) {
    StsOutcome o = analysed_outcome();
    o.expectedRank = 0;
    const StsCounters c = counters_after(0, 1);
    EXPECT_NE(text_report_line(o, c).find("  [coup attendu : rang=introuvable, eval=-52cp]  resolues=0/1\n"),
              std::string::npos);
    EXPECT_NE(csv_row(o, c).find(",1500,0,-52,non,"), std::string::npos);
}

// With expectedAnalyzed false, the text line has no expected-move block and the CSV leaves the
// rank and eval columns empty. bmUnrecognized adds the warning and sets the CSV flag to "oui". A
// default outcome prints score 0/10, so scoreMax starts at 10.
TEST(ReportLines, UnanalysedUnrecognizedPositionLeavesRankColumnsEmpty) {
    StsOutcome o;
    o.id = "ligne 3";
    o.expected = "Zz9";
    o.playedUci = "0000";
    o.playedSan = "(aucun coup)";
    o.bmUnrecognized = true;
    const StsCounters c = counters_after(0, 2);
    EXPECT_EQ(text_report_line(o, c),
              "ligne 3 : attendu=[Zz9] joue=(aucun coup) (0000) eval=0cp score=0/10 profondeur=0 nodes=0 temps=0ms"
              "  [ATTENTION: bm non reconnu]  resolues=0/2\n");
    EXPECT_EQ(csv_row(o, c), "\"ligne 3\",\"Zz9\",\"(aucun coup)\",0000,0,0,10,0,0,0,,,oui,0,2\n");
}

TEST(ReportLines, CsvQuotedFieldsDoubleTheirQuotesAndReadBackWhole) {
    struct Case {
        const char* text;
        const char* field;
    };
    // A quote inside a field is doubled and the whole field is wrapped in quotes, so commas and
    // quotes inside it must not split it when read back.
    const Case cases[] = {{"STS 1", R"("STS 1")"},
                          {"a\"b", R"("a""b")"},
                          {"a, b", R"("a, b")"},
                          {"\"a,\",b\"", R"("""a,"",b""")"},
                          {"", R"("")"},
                          {"Qc6 / c0 / \"Qc6=10, / Qb5=3\"", R"("Qc6 / c0 / ""Qc6=10, / Qb5=3""")"}};
    const StsCounters counters = counters_after(7, 12);
    for (const Case& c : cases) {
        StsOutcome o = analysed_outcome();
        o.id = o.expected = o.playedSan = c.text;
        const std::string row = csv_row(o, counters);
        EXPECT_EQ(row, std::string(c.field) + "," + c.field + "," + c.field +
                           ",d1d4,-35,3,10,8,123456789012,1500,4,-52,non,7,12\n");
        // The trailing newline is cut before splitting, and 15 fields show that no comma inside a
        // quoted field was taken as a separator.
        const std::vector<std::string> fields = split_csv_line(row.substr(0, row.size() - 1));
        ASSERT_EQ(fields.size(), 15u) << row;
        EXPECT_EQ(fields[0], c.text);
        EXPECT_EQ(fields[1], c.text);
        EXPECT_EQ(fields[2], c.text);
        EXPECT_EQ(fields[5], "3");
        EXPECT_EQ(fields[6], "10");
    }
}

// Depth 0 drops the depth line and time 0 drops the time line; when both are given, both are
// printed, depth first.
TEST(ReportLines, HeadersAndResumptionLine) {
    EXPECT_EQ(report_header("suite.epd", 8, 0),
              "=== Rapport de suite de tests (style STS) ===\n"
              "Fichier source : suite.epd\n"
              "Profondeur fixe : 8\n"
              "(eval en centipawns, point de vue du camp au trait dans CHAQUE position -- pas toujours Blancs)\n"
              "--- Detail par position (ecrit au fur et a mesure, voir historique) ---\n");
    const std::string timed = report_header("s.epd", 0, 500);
    EXPECT_NE(timed.find("\nTemps fixe par position : 500 ms\n"), std::string::npos);
    EXPECT_EQ(timed.find("Profondeur"), std::string::npos);
    EXPECT_NE(report_header("s.epd", 3, 250).find("Profondeur fixe : 3\nTemps fixe par position : 250 ms\n"),
              std::string::npos);
    EXPECT_EQ(csv_header(),
              "id,attendu,joue_san,joue_uci,eval_cp,score,score_max,profondeur,nodes,temps_ms,rang_coup_attendu,"
              "eval_coup_attendu_cp,bm_non_reconnu,resolues_jusqu_ici,analysees_jusqu_ici\n");
    EXPECT_EQ(resumption_line(3), "\n--- Reprise (--continue), 3 position(s) precedente(s) reintegrees ---\n");
}

TEST(ReportLines, PercentageIsWrittenLikePercentG) {
    struct Case {
        std::int64_t sum, max;
        const char* text;
    };
    // Like printf %g: at most six significant digits and no trailing zeros. A zero maximum prints
    // 0 instead of dividing, a negative sum stays signed, and sums above 2^32 are still handled.
    const Case cases[] = {{45, 60, "75"},       {1234, 1500, "82.2667"}, {0, 0, "0"},  {5, 0, "0"},
                          {2, 3, "66.6667"},    {1, 8, "12.5"},          {7, 7, "100"}, {-3, 10, "-30"},
                          {4294967294LL, 4294967294LL, "100"}};
    for (const Case& c : cases) EXPECT_EQ(format_percentage(c.sum, c.max), c.text) << c.sum << "/" << c.max;
}

TEST(ReportLines, ClosingLines) {
    StsCounters c = counters_after(2, 4);
    c.scoreSum = 45;
    c.scoreMaxSum = 60;
    EXPECT_EQ(text_report_closing(c), "\n=== Resultat ===\nPositions au total : 4\nScore total : 45 / 60 (75%)\n");
    c.resumedCount = 2;
    c.unrecognizedCount = 1;
    // resumedCount adds the note about positions taken over from an earlier run, unrecognizedCount
    // adds the warning, and 4294967294/4294967296 rounds to 100 at six digits.
    c.scoreSum = 4294967294LL;
    c.scoreMaxSum = 4294967296LL;
    EXPECT_EQ(text_report_closing(c),
              "\n=== Resultat ===\n"
              "Positions au total : 4 (dont 2 reprises d'un lancement precedent)\n"
              "Score total : 4294967294 / 4294967296 (100%)\n"
              "ATTENTION : 1 position(s) (ce lancement) avec un\n"
              "coup attendu (bm) non reconnu -- voir les lignes marquees ci-dessus.\n");
    EXPECT_EQ(console_closing("r.txt", "r.csv", c),
              "\nRapport texte ecrit dans r.txt\nRapport CSV ecrit dans r.csv\n\n"
              "=== Score final : 4294967294 / 4294967296 (100%) ===\n");
}

}  // namespace
}  // namespace quarvel
