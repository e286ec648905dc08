/*
 * Checks the tablebase files compiled into the program against the files in the shared Syzygy
 * folder. It tests record names and their order, the link between named arrays and records, and
 * each record's bytes. It also checks each size against a fixed pattern and the first four bytes
 * against a marker that depends on the extension.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tablebase/syzygy_embedded.h"
#include "tb_test_support.h"

namespace quarvel {
namespace {

// Each table yields two records, ".rtbw" then ".rtbz". Five tables give ten names.
std::vector<std::string> expected_names(const std::vector<std::string>& tables) {
    std::vector<std::string> names;
    for (const std::string& t : tables) {
        names.push_back(t + ".rtbw");
        names.push_back(t + ".rtbz");
    }
    return names;
}

TEST(EmbeddedFiles, NamesInTableOrderWdlThenDtz) {
    const std::vector<std::string> three = expected_names({"KBvK", "KNvK", "KPvK", "KQvK", "KRvK"});
    const std::vector<std::string> four = expected_names(
        {"KBBvK", "KBNvK", "KBPvK", "KBvKB", "KBvKN", "KBvKP", "KNNvK", "KNPvK", "KNvKN", "KNvKP",
         "KPPvK", "KPvKP", "KQBvK", "KQNvK", "KQPvK", "KQQvK", "KQRvK", "KQvKB", "KQvKN", "KQvKP",
         "KQvKQ", "KQvKR", "KRBvK", "KRNvK", "KRPvK", "KRRvK", "KRvKB", "KRvKN", "KRvKP", "KRvKR"});
    // Sizes are asserted first, so the indexed comparisons below stay within both arrays: 10 and
    // 60 records.
    ASSERT_EQ(std::size(syzygy_embedded::files_3), three.size());
    ASSERT_EQ(std::size(syzygy_embedded::files_4), four.size());
    for (std::size_t i = 0; i < three.size(); ++i) EXPECT_EQ(syzygy_embedded::files_3[i].name, three[i]);
    for (std::size_t i = 0; i < four.size(); ++i) EXPECT_EQ(syzygy_embedded::files_4[i].name, four[i]);
}

TEST(EmbeddedFiles, NamedArraysAreTheRecordsBytes) {
    // KQvK is the fourth three-piece table (index 3), so its records sit at 2·3 = 6 and 7.
    // files_4[59] is the last of 60, the ".rtbz" of KRvKR.
    EXPECT_EQ(syzygy_embedded::files_3[6].data, syzygy_embedded::KQvK_rtbw);
    EXPECT_EQ(syzygy_embedded::files_3[7].data, syzygy_embedded::KQvK_rtbz);
    EXPECT_EQ(syzygy_embedded::files_4[0].data, syzygy_embedded::KBBvK_rtbw);
    EXPECT_EQ(syzygy_embedded::files_4[59].data, syzygy_embedded::KRvKR_rtbz);
}

void expect_same_as_source(const EmbeddedFile& file) {
    const std::string source = test::read_bytes(test::shared_syzygy_folder() / file.name);
    // The size assertion comes before memcmp so it never reads past either buffer. On failure only
    // this helper returns.
    ASSERT_EQ(file.size, source.size()) << file.name;
    EXPECT_EQ(std::memcmp(file.data, source.data(), source.size()), 0) << file.name;
    EXPECT_EQ(file.size % 64, 16u) << file.name;
    const bool wdl = std::string(file.name).ends_with(".rtbw");
    const unsigned char wdlMagic[4] = {0x71, 0xE8, 0x23, 0x5D};
    const unsigned char dtzMagic[4] = {0xD7, 0x66, 0x0C, 0xA5};
    // The marker is picked by the ".rtbw" extension; every other name is checked against the
    // second marker.
    EXPECT_EQ(std::memcmp(file.data, wdl ? wdlMagic : dtzMagic, 4), 0) << file.name;
}

TEST(EmbeddedFiles, BytesEqualTheSourceFiles) {
    std::uint64_t total4 = 0;
    for (const EmbeddedFile& f : syzygy_embedded::files_3) expect_same_as_source(f);
    for (const EmbeddedFile& f : syzygy_embedded::files_4) {
        expect_same_as_source(f);
        total4 += f.size;
    }
    // The sizes of the 60 four-piece records are summed and compared with one fixed total.
    EXPECT_EQ(total4, 4320256u);
}

}  // namespace
}  // namespace quarvel
