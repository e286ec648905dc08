#include <sys/stat.h>
#include <tbprobe.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tablebase/syzygy.h"
#include "tablebase/syzygy_embedded.h"
#include "tablebase/tb_probe.h"
#include "tb_test_support.h"

namespace quarvel {
namespace {

namespace fs = std::filesystem;
using test::CerrCapture;
using test::read_bytes;
using test::ScopedTmpdir;

std::string cache_line(int extracted, int cached, int failed, const fs::path& folder) {
    std::string line = "info string Syzygy (repli embarque) : " + std::to_string(extracted) +
                       " fichier(s) extrait(s), " + std::to_string(cached) + " deja en cache";
    if (failed != 0) line += ", " + std::to_string(failed) + " ECHEC(s) d'ecriture";
    return line + ", dossier=" + folder.string() + "\n";
}

template <typename F>
void for_each_embedded(F f) {
    for (const EmbeddedFile& e : syzygy_embedded::files_3) f(e);
    for (const EmbeddedFile& e : syzygy_embedded::files_4) f(e);
}

void write_text(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test starts with TMPDIR on an empty folder of its own.
class SyzygyCache : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        tmp_ = test::own_temp_root() / name;
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
        cache_ = tmp_ / "quarvel_syzygy_cache";
        tmpdir_.emplace(tmp_);
    }
    void TearDown() override { tmpdir_.reset(); }

    // syzygy_init with the engine's stderr text; the library's own messages
    // (incomplete files, releasing probed tables) are kept out of the way.
    bool init(const std::string& paths, std::string& report) {
        CerrCapture capture;
        test::SilenceLibraryOutput quiet;
        const bool ok = syzygy_init(paths);
        report = capture.text();
        return ok;
    }
    bool init_embedded(std::string& report) { return init("", report); }

    fs::path tmp_;
    fs::path cache_;
    std::optional<ScopedTmpdir> tmpdir_;
};

TEST_F(SyzygyCache, FirstStartWritesAllSeventyFilesAndLoadsThem) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(70, 0, 0, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 4u);
    EXPECT_EQ(TB_LARGEST, 4u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(cache_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 70) << "no temporary file may stay behind";
    for_each_embedded([&](const EmbeddedFile& e) {
        EXPECT_EQ(read_bytes(cache_ / e.name), read_bytes(test::shared_syzygy_folder() / e.name)) << e.name;
    });
}

TEST_F(SyzygyCache, SecondStartWritesNothing) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    struct stat before {};
    ASSERT_EQ(::stat((cache_ / "KQvKR.rtbz").c_str(), &before), 0);
    ASSERT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(0, 70, 0, cache_));
    struct stat after {};
    ASSERT_EQ(::stat((cache_ / "KQvKR.rtbz").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino) << "an up-to-date file must not be replaced";
    EXPECT_EQ(syzygy_max_pieces(), 4u);
}

TEST_F(SyzygyCache, FilesOfAnotherSizeOrMissingAreRewritten) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    const std::string kqvkDtz = read_bytes(cache_ / "KQvK.rtbz");
    fs::resize_file(cache_ / "KQvK.rtbz", 100);                       // truncated
    write_text(cache_ / "KBvK.rtbw", std::string(81, 'x'));           // one byte too many
    write_text(cache_ / "KRvKR.rtbw", "");                            // empty
    fs::remove(cache_ / "KPvKP.rtbz");                                // missing
    fs::resize_file(cache_ / "KNvKP.rtbw", 1 << 20);                  // oversized
    ASSERT_EQ(::chmod((cache_ / "KNvKP.rtbw").c_str(), 0), 0);        // and unreadable
    ASSERT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(5, 65, 0, cache_));
    EXPECT_EQ(read_bytes(cache_ / "KQvK.rtbz"), kqvkDtz);
    for (const char* name : {"KBvK.rtbw", "KRvKR.rtbw", "KPvKP.rtbz", "KNvKP.rtbw"})
        EXPECT_EQ(read_bytes(cache_ / name), read_bytes(test::shared_syzygy_folder() / name)) << name;
}

TEST_F(SyzygyCache, RightSizeWithOtherBytesCountsAsCached) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    write_text(cache_ / "KNvK.rtbz", std::string(80, '\0'));
    ASSERT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(0, 70, 0, cache_));
    EXPECT_EQ(read_bytes(cache_ / "KNvK.rtbz"), std::string(80, '\0'));
}

TEST_F(SyzygyCache, LinksInTheCacheAreReplacedNeverWrittenThrough) {
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    const fs::path outside = tmp_ / "outside.bin";
    const std::string outsideBytes(272, 'o');  // the size of KQvK.rtbw
    write_text(outside, outsideBytes);
    fs::create_symlink(outside, cache_ / "KQvK.rtbw");
    fs::create_symlink(tmp_ / "nowhere" / "x", cache_ / "KRvK.rtbz");
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(70, 0, 0, cache_));
    EXPECT_EQ(read_bytes(outside), outsideBytes);
    EXPECT_FALSE(fs::exists(tmp_ / "nowhere"));
    for (const char* name : {"KQvK.rtbw", "KRvK.rtbz"}) {
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache_ / name))) << name;
        EXPECT_EQ(read_bytes(cache_ / name), read_bytes(test::shared_syzygy_folder() / name)) << name;
    }
}

// Root writes anywhere, so the files are made unwritable by planting folders
// under their names.
TEST_F(SyzygyCache, FilesThatCannotBeWrittenAreReportedAndNothingLoads) {
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    for_each_embedded([&](const EmbeddedFile& e) { fs::create_directory(cache_ / e.name); });
    std::string report;
    EXPECT_FALSE(init_embedded(report));
    EXPECT_EQ(report, cache_line(0, 0, 70, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 0u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(cache_)) {
        EXPECT_TRUE(entry.is_directory()) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 70) << "failed writes must not leave temporary files";
}

TEST_F(SyzygyCache, SomeFailuresStillLoadTheRest) {
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    fs::create_directory(cache_ / "KRvKR.rtbz");
    std::string report;
    EXPECT_TRUE(init_embedded(report));
    EXPECT_EQ(report, cache_line(69, 0, 1, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 4u);
}

// Ways the cache folder cannot be had safely. Each must leave the earlier
// loaded set in place, print nothing and return false.
enum class BadFolder { RegularFile, LinkToOwnFolder, OtherOwner, WritableByOthers, MissingTemp, TempIsFile };

class SyzygyCacheFolder : public SyzygyCache, public ::testing::WithParamInterface<BadFolder> {};

TEST_P(SyzygyCacheFolder, IsRefusedSilentlyAndKeepsLoadedSet) {
    {
        std::string report;
        ASSERT_TRUE(init_embedded(report));  // the earlier set, from this very folder
    }
    const fs::path bad = tmp_ / "bad";
    fs::create_directories(bad);
    const fs::path badCache = bad / "quarvel_syzygy_cache";
    fs::path tmpdir = bad;
    const fs::path linkTarget = tmp_ / "target";
    switch (GetParam()) {
        case BadFolder::RegularFile: write_text(badCache, "not a folder"); break;
        case BadFolder::LinkToOwnFolder:
            fs::create_directory(linkTarget);
            ::chmod(linkTarget.c_str(), 0700);
            fs::create_directory_symlink(linkTarget, badCache);
            break;
        case BadFolder::OtherOwner:
            if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
            fs::create_directory(badCache);
            ::chmod(badCache.c_str(), 0700);
            ASSERT_EQ(::chown(badCache.c_str(), 54321, 54321), 0);
            break;
        case BadFolder::WritableByOthers:
            fs::create_directory(badCache);
            ASSERT_EQ(::chmod(badCache.c_str(), 0777), 0);
            break;
        case BadFolder::MissingTemp: tmpdir = bad / "does_not_exist"; break;
        case BadFolder::TempIsFile:
            tmpdir = bad / "plain_file";
            write_text(tmpdir, "x");
            break;
    }
    ScopedTmpdir inner(tmpdir);
    std::string report;
    EXPECT_FALSE(init_embedded(report));
    EXPECT_EQ(report, "");
    EXPECT_EQ(syzygy_max_pieces(), 4u) << "no load attempt may drop the earlier set";
    if (GetParam() == BadFolder::LinkToOwnFolder) {
        EXPECT_TRUE(fs::is_empty(linkTarget));
    }
    if (GetParam() == BadFolder::OtherOwner || GetParam() == BadFolder::WritableByOthers) {
        EXPECT_TRUE(fs::is_empty(badCache));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SyzygyCacheFolder,
                         ::testing::Values(BadFolder::RegularFile, BadFolder::LinkToOwnFolder, BadFolder::OtherOwner,
                                           BadFolder::WritableByOthers, BadFolder::MissingTemp,
                                           BadFolder::TempIsFile));

TEST_F(SyzygyCache, NewCacheFolderIsPrivate) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    struct stat st {};
    ASSERT_EQ(::lstat(cache_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SyzygyCache, ConfiguredFolderWithoutTablesFallsBackToEmbedded) {
    const fs::path empty = tmp_ / "no tables here";
    fs::create_directories(empty);
    std::string report;
    EXPECT_TRUE(init(empty.string(), report));
    EXPECT_EQ(report, "info string SyzygyPath \"" + empty.string() +
                                  "\" : aucune tablebase utilisable, repli sur les donnees embarquees\n" +
                                  cache_line(70, 0, 0, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 4u);
}

TEST_F(SyzygyCache, ConfiguredFolderWithTablesReplacesEmbedded) {
    const fs::path own = tmp_ / "own_tables";
    fs::create_directories(own);
    for (const char* name : {"KQvK.rtbw", "KQvK.rtbz"})
        fs::copy_file(test::shared_syzygy_folder() / name, own / name);
    for (const char sep : {';', ':'}) {
        const std::string list = (tmp_ / "missing").string() + sep + own.string();
        std::string report;
        EXPECT_TRUE(init(list, report)) << list;
        EXPECT_EQ(report, "") << list;
        EXPECT_EQ(syzygy_max_pieces(), 3u) << list;
    }
    EXPECT_FALSE(fs::exists(cache_));
}

TEST_F(SyzygyCache, CachePathWithListSeparatorUnloadsTheEarlierTables) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    ASSERT_EQ(syzygy_max_pieces(), 4u);
    // A later set-up whose cache folder cannot be handed to the library must not
    // leave the count of the freed tables behind: probes would read freed memory.
    const fs::path odd = tmp_ / "with:colon";
    fs::create_directories(odd);
    ScopedTmpdir oddTmp(odd);
    EXPECT_FALSE(init_embedded(report));
    EXPECT_EQ(syzygy_max_pieces(), 0u);
    int score = 0;
    Board kqk;
    kqk.set_fen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    EXPECT_FALSE(syzygy_probe_search(kqk, 1, score));
}

}  // namespace
}  // namespace quarvel
