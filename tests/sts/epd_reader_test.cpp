/*
 * Tests the EPD reader, first trim and extract_quoted on single strings, then parse_epd_file on
 * files written to a temporary folder. The first four fields of a line become the position, with "
 * 0 1" appended as move counters. The rest is read as semicolon-cut operations, from which bm
 * moves, id and c0 scores are collected. Lines with too few fields or no bm are dropped with a
 * French message on standard error giving their line number. Blank and "#" lines give no position
 * but still count toward line numbers.
 */
#include <gtest/gtest.h>

#include "sts/epd_reader.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

// Four FEN fields only; the reader supplies the move counters itself.
constexpr const char* AFTER_E4 = "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3";

using EpdReaderTest = test::TempFolderTest;

// Only space, tab, CR and LF are stripped; vertical tab and form feed stay.
TEST(Trim, RemovesOnlyBlanksTabsAndLineEnds) {
    EXPECT_EQ(trim(" \t\r\nab c\r\n\t "), "ab c");
    EXPECT_EQ(trim(" \t\r\n"), "");
    EXPECT_EQ(trim("\vx\f"), "\vx\f");
}

// An empty pair, an unclosed quote and no quote at all each give an empty string, so the caller
// cannot tell them apart.
TEST(ExtractQuoted, TakesTheFirstQuotedText) {
    EXPECT_EQ(extract_quoted(R"(id "a b"; c "d")"), "a b");
    EXPECT_EQ(extract_quoted(R"(id "")"), "");
    EXPECT_EQ(extract_quoted(R"(id "open)"), "");
    EXPECT_EQ(extract_quoted("id none"), "");
}

TEST_F(EpdReaderTest, ReadsPositionFieldsAndOperations) {
    const std::string path = write_file("a.epd", std::string(AFTER_E4) + R"( bm e5; id "test 1";)" + "\n");
    const std::vector<StsPosition> positions = parse_epd_file(path);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].fen, std::string(AFTER_E4) + " 0 1");
    EXPECT_EQ(positions[0].bm, std::vector<std::string>{"e5"});
    EXPECT_EQ(positions[0].id, "test 1");
    EXPECT_TRUE(positions[0].c0.empty());
    // Line numbers count from 1.
    EXPECT_EQ(positions[0].lineNumber, 1);
}

// Repeated bm and c0 operations add to their lists, while a later id replaces the earlier one.
TEST_F(EpdReaderTest, OperationsAddUpAndLaterIdWins) {
    const std::string path = write_file(
        "a.epd", std::string(AFTER_E4) + R"( bm Nf3 Nc3; id "one"; bm e4; c0 "a=1"; id "two"; c0 "b=2";)" + "\n");
    const std::vector<StsPosition> positions = parse_epd_file(path);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].bm, (std::vector<std::string>{"Nf3", "Nc3", "e4"}));
    EXPECT_EQ(positions[0].id, "two");
    ASSERT_EQ(positions[0].c0.size(), 2u);
    EXPECT_EQ(positions[0].c0[1].san, "b");
    EXPECT_EQ(positions[0].c0[1].points, 2);
}

// Items are split at commas and then at "=". An item without "=" (h3) is dropped, an empty name is
// kept (=3), a non-number scores 0 (Kb1=x), and blanks around "=" are ignored (Qd2 = -4).
TEST_F(EpdReaderTest, C0ItemsWithoutEqualsAreSkippedAndBadPointsCountZero) {
    const std::string path =
        write_file("a.epd", std::string(AFTER_E4) + R"( bm e5; c0 "Rd1=10, Rc1=5, h3, =3, Kb1=x, Qd2 = -4";)");
    const std::vector<StsPosition> positions = parse_epd_file(path);
    ASSERT_EQ(positions.size(), 1u);
    const std::vector<StsC0Entry>& c0 = positions[0].c0;
    ASSERT_EQ(c0.size(), 5u);
    const std::pair<std::string, int> expected[] = {{"Rd1", 10}, {"Rc1", 5}, {"", 3}, {"Kb1", 0}, {"Qd2", -4}};
    for (std::size_t i = 0; i < c0.size(); ++i) {
        EXPECT_EQ(c0[i].san, expected[i].first);
        EXPECT_EQ(c0[i].points, expected[i].second);
    }
}

// Points are clamped to the int range instead of wrapping, and INT_MAX itself reads back exact.
TEST_F(EpdReaderTest, PointsBeyondThirtyTwoBitsSaturate) {
    const std::string path =
        write_file("a.epd", std::string(AFTER_E4) + R"( bm e5; c0 "e5=99999999999, d5=-99999999999, c5=2147483647";)");
    const std::vector<StsPosition> positions = parse_epd_file(path);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].c0[0].points, 2147483647);
    EXPECT_EQ(positions[0].c0[1].points, -2147483647 - 1);
    EXPECT_EQ(positions[0].c0[2].points, 2147483647);
}

// LF and CRLF versions of the same four lines must give identical positions, so no CR is left in
// any field or operation.
TEST_F(EpdReaderTest, CrlfFileReadsLikeLfFile) {
    const std::string body[] = {std::string(AFTER_E4) + R"( bm e5; id "x"; c0 "e5=10, d5=3";)", "",
                                "  # comment", std::string(AFTER_E4) + R"( bm d5;)"};
    std::string lf, crlf;
    for (const std::string& line : body) {
        lf += line + "\n";
        crlf += line + "\r\n";
    }
    const std::vector<StsPosition> a = parse_epd_file(write_file("lf.epd", lf));
    const std::vector<StsPosition> b = parse_epd_file(write_file("crlf.epd", crlf));
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].fen, b[i].fen);
        EXPECT_EQ(a[i].bm, b[i].bm);
        EXPECT_EQ(a[i].id, b[i].id);
        EXPECT_EQ(a[i].c0.size(), b[i].c0.size());
        EXPECT_EQ(a[i].lineNumber, b[i].lineNumber);
    }
    EXPECT_EQ(b[1].lineNumber, 4);  // empty and comment lines count
    EXPECT_EQ(b[0].c0[1].san, "d5");
}

TEST_F(EpdReaderTest, UnusableLinesAreReportedWithTheirNumbers) {
    const std::string lines = std::string("8/8/8 w -\n") +  // three fields
                              AFTER_E4 + R"( id "no bm";)" + "\n" +
                              AFTER_E4 + " BM e5;\n" +                  // capital opcode
                              AFTER_E4 + "bm e5;\n" +                   // fused to the fourth field
                              AFTER_E4 + " bm\te5;\n" +                 // tab after the opcode
                              AFTER_E4 + " 0 1 bm e5;\n" +              // counters swallow the first piece
                              AFTER_E4 + R"( bm e5; id "kept";)" + "\n" +
                              "a b c d\n";
    test::CerrCapture err;
    const std::vector<StsPosition> positions = parse_epd_file(write_file("a.epd", lines));
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].id, "kept");
    EXPECT_EQ(positions[0].lineNumber, 7);
    EXPECT_EQ(err.text(),
              "Ligne 1 : FEN incomplet, ignoree\n"
              "Ligne 2 : pas de 'bm', ignoree\n"
              "Ligne 3 : pas de 'bm', ignoree\n"
              "Ligne 4 : pas de 'bm', ignoree\n"
              "Ligne 5 : pas de 'bm', ignoree\n"
              "Ligne 6 : pas de 'bm', ignoree\n"
              "Ligne 8 : pas de 'bm', ignoree\n");
}

// The cut at each semicolon ignores quotes, so 'id "a' has no closing quote and gives an empty id.
// Annotated move text such as e6!? is kept as written.
TEST_F(EpdReaderTest, SemicolonInsideQuotesCutsTheOperation) {
    const std::string path = write_file("a.epd", std::string(AFTER_E4) + R"( id "a;b"; bm e5 e6!?; id noquotes)");
    const std::vector<StsPosition> positions = parse_epd_file(path);
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_EQ(positions[0].id, "");
    EXPECT_EQ(positions[0].bm, (std::vector<std::string>{"e5", "e6!?"}));
}

// Neither a missing file nor a folder can be opened. Each is reported once with its path and gives
// no positions.
TEST_F(EpdReaderTest, MissingFileOrFolderIsReportedAndGivesNothing) {
    const std::string path = (folder_ / "absent.epd").string();
    test::CerrCapture err;
    EXPECT_TRUE(parse_epd_file(path).empty());
    EXPECT_TRUE(parse_epd_file(folder_.string()).empty());
    EXPECT_EQ(err.text(), "Impossible d'ouvrir " + path + "\nImpossible d'ouvrir " + folder_.string() + "\n");
}

// Both bundled suites must load with nothing written to standard error, and every STS position
// must have an id and a c0 list.
TEST(EpdReaderData, ReadsEveryStsAndWacLine) {
    test::CerrCapture err;
    const std::vector<StsPosition> sts = parse_epd_file(QUARVEL_TEST_DATA "/sts/STS1-15.epd");
    const std::vector<StsPosition> wac = parse_epd_file(QUARVEL_TEST_DATA "/wac.epd");
    EXPECT_EQ(err.text(), "");
    ASSERT_EQ(sts.size(), 1500u);
    ASSERT_EQ(wac.size(), 300u);
    for (const StsPosition& p : sts) {
        EXPECT_FALSE(p.id.empty());
        EXPECT_FALSE(p.c0.empty()) << p.id;
    }
    EXPECT_EQ(sts[0].c0[0].points, 10);
}

}  // namespace
}  // namespace quarvel
