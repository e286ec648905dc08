/*
 * Checks the two readers behind resuming an STS run. split_csv_line splits one report line into
 * fields. read_resume_table fills a ResumeTable that maps each id to its rows' score and maximum,
 * in file order. The read tests write small reports through TempFolderTest, then check which rows
 * are kept, how many there are in all, and the result for a missing or unreadable path.
 */
#include <gtest/gtest.h>

#include "sts/sts_resume.h"
#include "sts_test_support.h"

namespace quarvel {
namespace {

using ResumeReadTest = test::TempFolderTest;

TEST(SplitCsvLine, QuotedFieldsKeepTheirQuotesAndCommas) {
    using Fields = std::vector<std::string>;
    struct Case {
        const char* line;
        Fields fields;
    };
    // Each line is checked against the fields it must give. Doubled quotes inside a quoted field
    // become one quote, and an empty line still gives one empty field. In the last case the
    // closing quote never comes, so the rest of the line stays in the second field.
    const Case cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        // As reports written before quotes were doubled hold them.
        {R"("STS(v1.0) Undermine.001","Qxe4 / Rd1","Qd4+",d1d4,-35,3,10,8,123456789012,1500,4,-52,non,7,12)",
         {"STS(v1.0) Undermine.001", "Qxe4 / Rd1", "Qd4+", "d1d4", "-35", "3", "10", "8", "123456789012", "1500", "4",
          "-52", "non", "7", "12"}},
        {R"("a""b",c)", {"a\"b", "c"}},
        {R"("a,b",c)", {"a,b", "c"}},
        {R"("""a,"",b""",c)", {"\"a,\",b\"", "c"}},
        {R"("",,x,)", {"", "", "x", ""}},
        {"", {""}},
        {R"("ligne 3","Qc6 / c0 / ""Qc6=10, / Qb5=3""","Qc6",x)",
         {"ligne 3", "Qc6 / c0 / \"Qc6=10, / Qb5=3\"", "Qc6", "x"}},
        {R"(a"b,"c"d,"e)", {"a\"b", "cd", "e"}},  // a quote is taken as such only at a field start
        {R"("a","b"",c,1,2)", {"a", "b\",c,1,2"}},  // cut inside a quoted field
    };
    for (const Case& c : cases) EXPECT_EQ(split_csv_line(c.line), c.fields) << c.line;
}

TEST_F(ResumeReadTest, ReadsIdScoreAndMaximumOfUsableRows) {
    // The first line is the header and the blank line is skipped. Fields 5 and 6 hold score and
    // maximum. "12abc" reads as 12, while "abc" and 2147483648 (one past the int range) drop the
    // row. A row without field 6 is dropped, " -2" reads as -2, and a field after the maximum is
    // allowed.
    const std::string csv = write_file("r.csv",
                                       "anything at all\n"
                                       "\n"
                                       "\"a,1\",\"e4\",\"e4\",e2e4,0,10,10,1,2,3,,,non,1,1\n"
                                       "\"b\",x,y,z,0,12abc,10\n"
                                       "\"c\",x,y,z,0,abc,10\n"
                                       "\"d\",x,y,z,0,2147483648,10\n"
                                       "\"e\",x,y,z,0,1\n"
                                       "\"f\",x,y,z,0,1,5\n"
                                       "\"f\",x,y,z,0, -2,7\n"
                                       "\"g\",x,y,z,0,3,10,1");
    ResumeTable table;
    EXPECT_EQ(read_resume_table(csv, table), CsvReadBack::Read);
    // Rows for one id stay in order: "f" has two, so resume_row_count gives 1 + 1 + 2 + 1 = 5.
    const ResumeTable expected = {
        {"a,1", {{10, 10}}}, {"b", {{12, 10}}}, {"f", {{1, 5}, {-2, 7}}}, {"g", {{3, 10}}}};
    EXPECT_EQ(table, expected);
    EXPECT_EQ(resume_row_count(table), 5u);
}

TEST_F(ResumeReadTest, LastRowCutBeforeItsMaximumEndsIsNotUsed) {
    // "...,0,10,10,..." cut inside the maximum would otherwise resume as 10 of 1.
    ResumeTable table;
    const std::string header = "header\n";
    EXPECT_EQ(read_resume_table(write_file("cut.csv", header + "\"a\",x,y,z,0,10,1"), table), CsvReadBack::Read);
    EXPECT_TRUE(table.empty());
    // Cut inside a quoted field: its commas and numbers are not columns.
    EXPECT_EQ(read_resume_table(write_file("cut3.csv", header + "\"a\",\"b\"\",x,0,10,10,1,2"), table),
              CsvReadBack::Read);
    EXPECT_TRUE(table.empty());
    // A trailing comma shows the maximum field ended, so this cut last row is used.
    EXPECT_EQ(read_resume_table(write_file("cut2.csv", header + "\"a\",x,y,z,0,10,10,"), table), CsvReadBack::Read);
    EXPECT_EQ(table, (ResumeTable{{"a", {{10, 10}}}}));
}

TEST_F(ResumeReadTest, HeaderOnlyMissingAndUnreadableReports) {
    ResumeTable table;
    EXPECT_EQ(read_resume_table(write_file("h.csv", "\"a\",x,y,z,0,1,5\n"), table), CsvReadBack::Read);
    EXPECT_TRUE(table.empty());  // the first line is the header, whatever it holds
    EXPECT_EQ(read_resume_table((folder_ / "none.csv").string(), table), CsvReadBack::Missing);
    std::filesystem::create_directory(folder_ / "dir.csv");
    EXPECT_EQ(read_resume_table((folder_ / "dir.csv").string(), table), CsvReadBack::Unreadable);
    EXPECT_TRUE(table.empty());
}

}  // namespace
}  // namespace quarvel
