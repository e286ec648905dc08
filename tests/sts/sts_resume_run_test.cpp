/*
 * Tests resuming an interrupted STS run with --continue. A run through test::StsRunTest writes
 * both reports, and cut_after truncates them as a process killed mid-write would leave them. The
 * resumed run must skip positions whose CSV rows are whole and search the rest again. It must
 * append rows equal to the whole run's apart from the time column, and end with the same totals.
 * Further cases cover a finished run, a CSV with no usable row, a missing text report, stored rows
 * shared by positions with one id, and a refused position among such positions.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "sts/sts_resume.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

using test::split_lines;
using test::read_file;

constexpr const char* MATE_IN_ONE = "6k1/5ppp/8/8/8/8/8/R5K1 w - -";
// Zero-based index of the search time in a CSV row.
constexpr std::size_t TIME_COLUMN = 9;

using StsResume = test::StsRunTest;

// A few positions of several themes, as the full suite gives them.
std::string small_suite() {
    // Takes up to three lines from each of four theme files; with three in each the suite holds
    // twelve positions, as the [n/12] checks expect.
    std::string text;
    for (int theme : {1, 2, 6, 10}) {
        std::ifstream in(std::string(QUARVEL_TEST_DATA "/sts/STS") + std::to_string(theme) + ".epd");
        std::string line;
        for (int i = 0; i < 3 && std::getline(in, line); ++i) text += line + "\n";
    }
    return text;
}

// Ra8 mates and earns 10 of 10 in the first position, 5 of 10 in the second.
std::string two_positions() {
    // With Ra8 played in both, the pair totals 10 + 5 = 15 of 20, as the finished-run test
    // expects.
    return std::string(MATE_IN_ONE) + " bm Ra8; id \"full\";\n" + MATE_IN_ONE +
           " bm Kf2; c0 \"Kf2=10, Ra8=5\"; id \"half\";\n";
}

// Everything from the last newline before the text-report line to the end: report paths and final
// score, which a resumed run must repeat. If that line is absent, substr throws std::out_of_range
// and the test fails.
std::string closing_of(const std::string& err) { return err.substr(err.rfind("\nRapport texte ecrit dans ")); }

// A CSV row without its time column, the one value that differs between runs.
std::vector<std::string> timeless(const std::string& row) {
    std::vector<std::string> fields = split_csv_line(row);
    // Short rows, such as one cut before its time, keep every field.
    if (fields.size() > TIME_COLUMN) fields.erase(fields.begin() + TIME_COLUMN);
    return fields;
}

// Keeps the first `lines` lines and `extra` characters of the next one, as a run
// killed in the middle of a write would.
void cut_after(const std::string& path, std::size_t lines, std::size_t extra) {
    const std::string text = read_file(path);
    std::size_t at = 0;
    // Each pass moves just past the next newline, so at ends where line number lines + 1 begins.
    for (std::size_t i = 0; i < lines; ++i) at = text.find('\n', at) + 1;
    // Binary mode writes the kept bytes without newline translation, and trunc drops the rest of
    // the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text.substr(0, at + extra);
}

TEST_F(StsResume, InterruptedRunEndsWithTheSameTotals) {
    const std::string epd = write_file("s.epd", small_suite());
    const std::string whole = run(epd, 2, 0);
    const std::vector<std::string> wholeRows = split_lines(csv_report());
    const std::vector<std::string> wholeText = split_lines(text_report());

    // Killed while writing the sixth row: five positions done, the sixth cut short.
    cut_after(report_base() + ".csv", 1 + 5, 20);
    cut_after(report_base() + ".txt", 6 + 5, 10);
    const std::string resumed = run(epd, 2, 0, true);

    EXPECT_EQ(closing_of(resumed), closing_of(whole));
    EXPECT_NE(resumed.find("\n5 position(s) deja testee(s) trouvee(s) dans " + report_base() +
                           ".csv -- reprise en cours.\n"),
              std::string::npos);
    EXPECT_NE(resumed.find("\n5 position(s) deja testee(s) (reprise), reintegrees au total sans reteste.\n"),
              std::string::npos);
    // Position 5 has a whole row, so it is not searched again; position 6 was cut, so it is.
    EXPECT_EQ(resumed.find("[5/12]"), std::string::npos);
    EXPECT_NE(resumed.find("[6/12]"), std::string::npos);

    // The cut row stays on a line of its own; the rows after it are the whole run's.
    const std::vector<std::string> rows = split_lines(csv_report());
    ASSERT_EQ(rows.size(), wholeRows.size() + 1);
    // rows[0] is the header, so rows[6] is the 20-character fragment and rows from index 7 match
    // whole rows from index 6.
    EXPECT_EQ(rows[6], wholeRows[6].substr(0, 20));
    for (std::size_t i = 7; i < rows.size(); ++i) EXPECT_EQ(timeless(rows[i]), timeless(wholeRows[i - 1]));

    const std::vector<std::string> text = split_lines(text_report());
    // The text fragment is kept too. A blank line and the resumption marker line then start the
    // resumed part.
    EXPECT_EQ(text[11], wholeText[11].substr(0, 10));
    EXPECT_EQ(text[12], "");
    EXPECT_EQ(text[13], "--- Reprise (--continue), 5 position(s) precedente(s) reintegrees ---");
    // The totals count all twelve positions, five of them taken from the earlier rows.
    EXPECT_EQ(text[text.size() - 2], "Positions au total : 12 (dont 5 reprises d'un lancement precedent)");
    EXPECT_EQ(text.back(), wholeText.back());
}

// Quotes and commas where the CSV report quotes its fields: a "bm" running into
// the next operation (its ';' missing), before a c0 and before an id, and an id
// holding commas.
std::string quoting_suite() {
    // The expected table below gives the results. The first and fourth positions score 0 of 10,
    // and the second's c0 gives Ra8 7 points. The third has its id glued into its bm, so it has no
    // id and is named after its suite line, ligne 3.
    const std::string fen = MATE_IN_ONE;
    return fen + " bm Kf2 c0 \"Kf2=10, Ra8=3\"; id \"glued c0\";\n" +
           fen + " bm Kf2; c0 \"Kf2=10, Ra8=7\"; id \"a, b,1,2\";\n" +
           fen + " bm Ra8 id \"glued, id\";\n" +
           fen + " bm Kf2 c0 \"Kf2=10, Ra8=2\"; id \"cut\";\n" +
           fen + " bm Ra8; id \"last\";\n";
}

TEST_F(StsResume, QuotesAndCommasInTheSuiteResumeWithTheSameTotals) {
    const std::string epd = write_file("s.epd", quoting_suite());
    const std::string whole = run(epd, 1, 0);
    const std::vector<std::string> wholeRows = split_lines(csv_report());
    const std::vector<std::string> wholeText = split_lines(text_report());
    ResumeTable table;
    ASSERT_EQ(read_resume_table(report_base() + ".csv", table), CsvReadBack::Read);
    const ResumeTable expected = {{"glued c0", {{0, 10}}}, {"a, b,1,2", {{7, 10}}}, {"ligne 3", {{10, 10}}},
                                  {"cut", {{0, 10}}},      {"last", {{10, 10}}}};
    EXPECT_EQ(table, expected);
    ASSERT_EQ(wholeRows.size(), 6u);
    // Every row still splits into 15 fields, whatever commas and quotes its fields hold.
    for (std::size_t i = 1; i < wholeRows.size(); ++i) EXPECT_EQ(split_csv_line(wholeRows[i]).size(), 15u) << i;
    // The glued bm keeps the whole c0 text, its parts joined with " / ".
    EXPECT_EQ(split_csv_line(wholeRows[1]).at(1), "Kf2 / c0 / \"Kf2=10, / Ra8=3\"");

    // Killed inside the quoted expected moves of the fourth row, just after a quote.
    const std::size_t cut = wholeRows[4].find("Ra8=2\"\"") + 7;
    cut_after(report_base() + ".csv", 1 + 3, cut);
    const std::string resumed = run(epd, 1, 0, true);

    EXPECT_EQ(closing_of(resumed), closing_of(whole));
    EXPECT_NE(resumed.find("\n3 position(s) deja testee(s) trouvee(s) dans "), std::string::npos);
    // The three whole rows are not searched again, and the cut fourth position is.
    for (const char* searched : {"[1/5]", "[2/5]", "[3/5]"}) EXPECT_EQ(resumed.find(searched), std::string::npos);
    EXPECT_NE(resumed.find("[4/5] cut : "), std::string::npos);
    const std::vector<std::string> text = split_lines(text_report());
    EXPECT_EQ(text[text.size() - 2], "Positions au total : 5 (dont 3 reprises d'un lancement precedent)");
    EXPECT_EQ(text.back(), wholeText.back());
    const std::vector<std::string> rows = split_lines(csv_report());
    ASSERT_EQ(rows.size(), wholeRows.size() + 1);
    // Rows from index 5 are the resumed part, one line below the whole run's because the cut
    // fragment stays.
    for (std::size_t i = 5; i < rows.size(); ++i) EXPECT_EQ(timeless(rows[i]), timeless(wholeRows[i - 1]));
}

TEST_F(StsResume, FinishedRunResumedSearchesNothing) {
    const std::string epd = write_file("s.epd", two_positions());
    const std::string first = run(epd, 1, 0);
    const std::string csv = csv_report();
    const std::string text = text_report();
    const std::string again = run(epd, 1, 0, true);
    // The CSV is left as it was. The text report gets the resumption marker and a fresh result
    // block counting both positions as resumed.
    EXPECT_EQ(csv_report(), csv);
    EXPECT_EQ(text_report(), text + "\n--- Reprise (--continue), 2 position(s) precedente(s) reintegrees ---\n" +
                                 "\n=== Resultat ===\nPositions au total : 2 (dont 2 reprises d'un lancement "
                                 "precedent)\nScore total : 15 / 20 (75%)\n");
    // Stderr holds only the load line, the two resumption lines and the first run's closing, with
    // no [n/2] line.
    EXPECT_EQ(again, "2 positions chargees depuis " + epd + "\n2 position(s) deja testee(s) trouvee(s) dans " +
                         report_base() + ".csv -- reprise en cours.\n" +
                         "2 position(s) deja testee(s) (reprise), reintegrees au total sans reteste.\n" +
                         closing_of(first));
    EXPECT_TRUE(first.ends_with("\n\n=== Score final : 15 / 20 (75%) ===\n"));
}

TEST_F(StsResume, NoUsableEarlierRowStartsAfresh) {
    const std::string epd = write_file("s.epd", two_positions());
    // A header alone gives no usable row, so both old reports are replaced by a fresh run's.
    write_file("rapport.csv", "id,attendu\n");
    write_file("rapport.txt", "old text\n");
    const std::string err = run(epd, 1, 0, true);
    EXPECT_NE(err.find("\n--continue demande mais aucun rapport precedent exploitable trouve -- nouveau lancement "
                       "complet.\n[1/2] full"),
              std::string::npos);
    EXPECT_EQ(text_report().rfind("=== Rapport de suite de tests (style STS) ===\n", 0), 0u);
    // Header plus the two rows of the new run.
    EXPECT_EQ(split_lines(csv_report()).size(), 3u);
    EXPECT_EQ(csv_report().rfind("id,attendu,joue_san,", 0), 0u);
}

TEST_F(StsResume, MissingTextReportIsCreatedWithTheResumptionLine) {
    const std::string epd = write_file("s.epd", two_positions());
    write_file("rapport.csv", "header\n\"full\",x,y,z,0,10,10\n");
    run(epd, 1, 0, true);
    // The text report is created and begins with the resumption marker, followed directly by the
    // line of the one position searched.
    EXPECT_EQ(text_report().rfind("\n--- Reprise (--continue), 1 position(s) precedente(s) reintegrees ---\nhalf : ",
                                  0),
              0u);
    const std::vector<std::string> csv = split_lines(csv_report());
    ASSERT_EQ(csv.size(), 3u);
    EXPECT_EQ(csv[2].substr(csv[2].size() - 4), ",1,2");  // counters include the resumed position
}

TEST_F(StsResume, SharedKeysTakeTheirStoredRowsInTurn) {
    const std::string same = std::string(MATE_IN_ONE) + " bm Ra8; id \"dup\";\n";
    const std::string epd = write_file("s.epd", same + same);
    // The third row has no position left to take it.
    write_file("rapport.csv", "header\n\"dup\",x,y,z,0,2,10\n\"dup\",x,y,z,0,7,7\n\"dup\",x,y,z,0,5,5\n");
    const std::string err = run(epd, 1, 0, true);
    EXPECT_NE(err.find("3 position(s) deja testee(s) trouvee(s) dans "), std::string::npos);
    EXPECT_NE(err.find("\n2 position(s) deja testee(s) (reprise), reintegrees au total sans reteste.\n"),
              std::string::npos);
    // The two positions take the first two stored rows, 2 of 10 and 7 of 7, giving 9 of 17, about
    // 52.9412%. The third row, 5 of 5, counts among the rows found but not in the total.
    EXPECT_TRUE(err.ends_with("\n\n=== Score final : 9 / 17 (52.9412%) ===\n"));
    EXPECT_NE(text_report().find("Positions au total : 2 (dont 2 reprises"), std::string::npos);
}

// Suites merged from several files, or written with one id on every line.
TEST_F(StsResume, PositionsSharingAnIdResumeOneRowEach) {
    std::string suite;
    {
        std::ifstream in(QUARVEL_TEST_DATA "/sts/STS1-15.epd");
        const std::regex id(R"(id "[^"]*")");
        std::string line;
        // Four positions of the full suite, their ids all replaced by dup.
        for (int i = 0; i < 4 && std::getline(in, line); ++i) suite += std::regex_replace(line, id, "id \"dup\"") + "\n";
    }
    // A refused position writes no row and must not take the next one's.
    suite.insert(suite.find('\n') + 1, "7k/6X1/6K1/8/8/8/8/8 b - - bm Kh7; id \"dup\";\n");
    const std::string epd = write_file("s.epd", suite);
    const std::string whole = run(epd, 3, 0);
    const std::string wholeCsv = csv_report();
    const std::string wholeText = text_report();
    const std::vector<std::string> wholeRows = split_lines(wholeCsv);
    // Header plus four rows, since the refused position has none.
    ASSERT_EQ(wholeRows.size(), 5u);

    // For each number of whole rows kept, both reports are restored from the whole run and cut
    // just after those rows.
    for (std::size_t kept = 1; kept <= 4; ++kept) {
        SCOPED_TRACE(kept);
        write_file("rapport.csv", wholeCsv);
        write_file("rapport.txt", wholeText);
        cut_after(report_base() + ".csv", 1 + kept, 0);
        cut_after(report_base() + ".txt", 5 + kept, 0);  // header, then one line a position
        const std::string resumed = run(epd, 3, 0, true);

        EXPECT_EQ(closing_of(resumed), closing_of(whole));
        EXPECT_NE(resumed.find("\n" + std::to_string(kept) + " position(s) deja testee(s) trouvee(s) dans "),
                  std::string::npos);
        // Exactly the positions numbered above kept are searched again.
        for (std::size_t k = 1; k <= 4; ++k)
            EXPECT_EQ(resumed.find("[" + std::to_string(k) + "/5] dup : ") != std::string::npos, k > kept) << k;
        const std::vector<std::string> rows = split_lines(csv_report());
        ASSERT_EQ(rows.size(), wholeRows.size());
        // Rows keep their count and order apart from time, so each stored row went to its own
        // position.
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_EQ(timeless(rows[i]), timeless(wholeRows[i])) << i;
    }
}

}  // namespace
}  // namespace quarvel
