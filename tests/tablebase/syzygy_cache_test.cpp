/*
 * Tests how syzygy_init unpacks the compiled-in tables into a private cache folder below TMPDIR
 * and hands them to the probing library. The SyzygyCache fixture gives each test a fresh TMPDIR,
 * and its init helper returns the report written to stderr, which most tests compare against
 * cache_line. A typical test loads once, then damages, replaces or plants things in the cache or
 * its parent, and loads again. It then checks the extracted, cached and failed counts, the bytes
 * on disk and syzygy_max_pieces. Later tests cover configured SyzygyPath lists, their separators
 * and empty names, and the fallback to the embedded set.
 */
#include <sys/stat.h>
#include <tbprobe.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>
#include <utility>

#include "board/scores.h"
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

// Builds the exact report line syzygy_init prints for an embedded load. It holds the extracted and
// already-cached counts, a failure clause only when failed is nonzero, then the folder and a
// newline. For example, cache_line(69, 0, 1, f) carries the failure clause while cache_line(70, 0,
// 0, f) has none.
std::string cache_line(int extracted, int cached, int failed, const fs::path& folder) {
    std::string line = "info string Syzygy (repli embarque) : " + std::to_string(extracted) +
                       " fichier(s) extrait(s), " + std::to_string(cached) + " deja en cache";
    if (failed != 0) line += ", " + std::to_string(failed) + " ECHEC(s) d'ecriture";
    return line + ", dossier=" + folder.string() + "\n";
}

// Visits every embedded table, files_3 first and then files_4; the tests expect 70 entries in all.
template <typename F>
void for_each_embedded(F f) {
    for (const EmbeddedFile& e : syzygy_embedded::files_3) f(e);
    for (const EmbeddedFile& e : syzygy_embedded::files_4) f(e);
}

// Replaces the whole content of the file. The temporary stream is flushed and closed at the end of
// the statement, before the next step reads or probes the file.
void write_text(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Each test starts with TMPDIR on an empty folder of its own.
class SyzygyCache : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Parameterized tests have names like
        // Cases/SyzygyCacheDamage.IsRewrittenAndTheTablesProbeFine/0, and each '/' would open a
        // subfolder, so it becomes '_'.
        for (char& ch : name)
            if (ch == '/') ch = '_';
        tmp_ = test::own_temp_root() / name;
        // Clears whatever an earlier run left under the same name, so every count starts from an
        // empty folder.
        fs::remove_all(tmp_);
        fs::create_directories(tmp_);
        // The folder the engine is expected to create under TMPDIR; tests inspect it directly.
        cache_ = tmp_ / "quarvel_syzygy_cache";
        tmpdir_.emplace(tmp_);
    }
    // Drops this test's ScopedTmpdir before the next test's SetUp emplaces a new one.
    void TearDown() override { tmpdir_.reset(); }

    // syzygy_init with the engine's stderr text; the library's own messages
    // (incomplete files, releasing probed tables) are kept out of the way.
    bool init(const std::string& paths, std::string& report) {
        // Both guards are built before syzygy_init, and the text is read while they still live, so
        // the report holds only what this call wrote.
        CerrCapture capture;
        test::SilenceLibraryOutput quiet;
        const bool ok = syzygy_init(paths);
        report = capture.text();
        return ok;
    }
    // An empty path list selects the embedded tables.
    bool init_embedded(std::string& report) { return init("", report); }

    // Per-test root folder, and also the value given to TMPDIR.
    fs::path tmp_;
    fs::path cache_;
    // Optional so that it can be emplaced in SetUp, once tmp_ exists, and dropped in TearDown.
    std::optional<ScopedTmpdir> tmpdir_;
};

TEST_F(SyzygyCache, FirstStartWritesAllSeventyFilesAndLoadsThem) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    // On a first start nothing is cached yet, so all 70 files are extracted.
    EXPECT_EQ(report, cache_line(70, 0, 0, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 4u);
    // TB_LARGEST is the library's own count; it is checked alongside the engine's count so that
    // both agree.
    EXPECT_EQ(TB_LARGEST, 4u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(cache_)) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 70) << "no temporary file may stay behind";
    for_each_embedded([&](const EmbeddedFile& e) {
        // The extracted bytes must match the reference copies in the shared test folder.
        EXPECT_EQ(read_bytes(cache_ / e.name), read_bytes(test::shared_syzygy_folder() / e.name)) << e.name;
    });
}

TEST_F(SyzygyCache, SecondStartWritesNothing) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    struct stat before {};
    // Records the inode, because a file rewritten as a new file and renamed into place would get a
    // new one.
    ASSERT_EQ(::stat((cache_ / "KQvKR.rtbz").c_str(), &before), 0);
    ASSERT_TRUE(init_embedded(report));
    // The second start finds every file current: 0 extracted and 70 cached.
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
    // Five files differ in size from the embedded ones or are missing, so 5 are extracted and the
    // other 65 stay cached, with no failure.
    EXPECT_EQ(report, cache_line(5, 65, 0, cache_));
    // The truncated file comes back byte for byte as it was before.
    EXPECT_EQ(read_bytes(cache_ / "KQvK.rtbz"), kqvkDtz);
    for (const char* name : {"KBvK.rtbw", "KRvKR.rtbw", "KPvKP.rtbz", "KNvKP.rtbw"})
        EXPECT_EQ(read_bytes(cache_ / name), read_bytes(test::shared_syzygy_folder() / name)) << name;
}

// A cache file of the right size whose bytes differ from the embedded ones.
enum class Damage { ScrambledAfterMagic, OneByteInTheMiddle, LastByte };

// One parameter set: which cache file to damage, how to damage it, and a position to probe
// afterwards.
struct DamageCase {
    const char* name;
    Damage damage;
    const char* fen;  // a won position of that table, white to move
};

// Gives gtest a readable label for each parameter instead of a raw byte dump.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name << " damage " << static_cast<int>(c.damage); }

// Reuses the SyzygyCache fixture, so each case gets its own TMPDIR and its own cache.
class SyzygyCacheDamage : public SyzygyCache, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(SyzygyCacheDamage, IsRewrittenAndTheTablesProbeFine) {
    const DamageCase c = GetParam();
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    const fs::path file = cache_ / c.name;
    // Keeps the correct bytes to compare against after the reload.
    const std::string good = read_bytes(file);
    std::string bad = good;
    switch (c.damage) {
        case Damage::ScrambledAfterMagic: {
            // Keeps the library's header check passing; such bytes crashed its first probe.
            std::minstd_rand noise(12345);
            // Bytes from index 4 on are overwritten from a fixed-seed pseudo-random stream, so
            // every run writes the same damage while the first four bytes stay as they were.
            for (std::size_t i = 4; i < bad.size(); ++i) bad[i] = static_cast<char>(noise() & 0xff);
            break;
        }
        // Flips the lowest bit of the byte at half the file length.
        case Damage::OneByteInTheMiddle: bad[bad.size() / 2] ^= 0x01; break;
        case Damage::LastByte: bad.back() ^= 0x01; break;
    }
    // Guards against damage that happens to leave the bytes unchanged, which would let the test
    // pass without testing anything.
    ASSERT_NE(bad, good);
    write_text(file, bad);
    // The size is the same as before, so only a check of the content can tell this file apart from
    // a good one.
    ASSERT_EQ(fs::file_size(file), good.size());

    ASSERT_TRUE(init_embedded(report));
    // Only the damaged file is extracted again: 1 extracted and 69 cached.
    EXPECT_EQ(report, cache_line(1, 69, 0, cache_));
    ASSERT_EQ(read_bytes(file), good) << "a damaged file must not reach the library";
    EXPECT_EQ(syzygy_max_pieces(), 4u);
    Board board;
    board.set_fen(c.fen);
    int score = 0;
    // At ply 0 the tree probe gives the unadjusted win score for white, who is to move and winning
    // in each case.
    EXPECT_TRUE(syzygy_probe_search(board, 0, score));
    EXPECT_EQ(score, TB_WIN_SCORE);
    SearchResult root;
    // The root probe must also answer, so both probing paths read the rewritten table.
    EXPECT_TRUE(syzygy_root_probe(board, root));
}

// KBNvK.rtbz spans several read chunks, so its middle byte lies past the first.
INSTANTIATE_TEST_SUITE_P(
    Cases, SyzygyCacheDamage,
    ::testing::Values(DamageCase{"KQvK.rtbw", Damage::ScrambledAfterMagic, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1"},
                      DamageCase{"KBNvK.rtbz", Damage::OneByteInTheMiddle, "4k3/8/8/8/8/8/8/2B1KN2 w - - 0 1"},
                      DamageCase{"KRvK.rtbz", Damage::LastByte, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1"}));

TEST_F(SyzygyCache, LinksInTheCacheAreReplacedNeverWrittenThrough) {
    // Creates the private cache folder by hand, so the planted links are already in it before the
    // first load.
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    const fs::path outside = tmp_ / "outside.bin";
    const std::string outsideBytes(272, 'o');  // the size of KQvK.rtbw
    write_text(outside, outsideBytes);
    // The link points at a file of the right size, so a check that followed links and looked only
    // at size would accept it.
    fs::create_symlink(outside, cache_ / "KQvK.rtbw");
    // A dangling link whose target folder does not exist.
    fs::create_symlink(tmp_ / "nowhere" / "x", cache_ / "KRvK.rtbz");
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    // Both links count as extracted rather than cached, and neither fails.
    EXPECT_EQ(report, cache_line(70, 0, 0, cache_));
    // The file outside the cache keeps its bytes.
    EXPECT_EQ(read_bytes(outside), outsideBytes);
    EXPECT_FALSE(fs::exists(tmp_ / "nowhere"));
    for (const char* name : {"KQvK.rtbw", "KRvK.rtbz"}) {
        // symlink_status does not follow links, so this proves that the name now holds a regular
        // file.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache_ / name))) << name;
        EXPECT_EQ(read_bytes(cache_ / name), read_bytes(test::shared_syzygy_folder() / name)) << name;
    }
}

// The content check opens cache files: a FIFO planted under a name must
// neither block the start nor be kept.
TEST_F(SyzygyCache, FifoInTheCacheIsReplacedWithoutBlocking) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    fs::remove(cache_ / "KQvK.rtbw");
    // Replaces a good cache file with a FIFO under the same name. Opening a FIFO for reading
    // blocks until a writer appears, so the start-up must not wait on it.
    ASSERT_EQ(::mkfifo((cache_ / "KQvK.rtbw").c_str(), 0600), 0);
    ASSERT_TRUE(init_embedded(report));
    // The FIFO counts as one file to extract, and the other 69 stay cached.
    EXPECT_EQ(report, cache_line(1, 69, 0, cache_));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(cache_ / "KQvK.rtbw")));
}

// Root writes anywhere, so the files are made unwritable by planting folders
// under their names.
TEST_F(SyzygyCache, FilesThatCannotBeWrittenAreReportedAndNothingLoads) {
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    // A folder planted under every table name makes each write fail, even for root.
    for_each_embedded([&](const EmbeddedFile& e) { fs::create_directory(cache_ / e.name); });
    std::string report;
    // With no table written, init reports failure.
    EXPECT_FALSE(init_embedded(report));
    EXPECT_EQ(report, cache_line(0, 0, 70, cache_));
    EXPECT_EQ(syzygy_max_pieces(), 0u);
    int entries = 0;
    for (const auto& entry : fs::directory_iterator(cache_)) {
        // Only the planted folders remain, each left as it was.
        EXPECT_TRUE(entry.is_directory()) << entry.path();
        ++entries;
    }
    EXPECT_EQ(entries, 70) << "failed writes must not leave temporary files";
}

TEST_F(SyzygyCache, SomeFailuresStillLoadTheRest) {
    ASSERT_EQ(::mkdir(cache_.c_str(), 0700), 0);
    // Only KRvKR.rtbz is blocked.
    fs::create_directory(cache_ / "KRvKR.rtbz");
    std::string report;
    EXPECT_TRUE(init_embedded(report));
    // A single failure does not fail the load: 69 are extracted, 1 fails, and the rest load to 4
    // pieces.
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
        // Loads from this test's own cache, giving the set that the refused load must keep.
        ASSERT_TRUE(init_embedded(report));  // the earlier set, from this very folder
    }
    const fs::path bad = tmp_ / "bad";
    fs::create_directories(bad);
    const fs::path badCache = bad / "quarvel_syzygy_cache";
    // TMPDIR for the second load; two of the cases change it to a missing path or a plain file.
    fs::path tmpdir = bad;
    const fs::path linkTarget = tmp_ / "target";
    switch (GetParam()) {
        // The cache name is taken by a plain file.
        case BadFolder::RegularFile: write_text(badCache, "not a folder"); break;
        case BadFolder::LinkToOwnFolder:
            fs::create_directory(linkTarget);
            ::chmod(linkTarget.c_str(), 0700);
            // The link points at a folder with the right mode, so only the link itself can cause
            // the refusal.
            fs::create_directory_symlink(linkTarget, badCache);
            break;
        case BadFolder::OtherOwner:
            // GTEST_SKIP returns from the test body at this point.
            if (::geteuid() != 0) GTEST_SKIP() << "giving a folder away needs root";
            fs::create_directory(badCache);
            ::chmod(badCache.c_str(), 0700);
            // Gives the folder to another user and group id, which only root may do.
            ASSERT_EQ(::chown(badCache.c_str(), 54321, 54321), 0);
            break;
        case BadFolder::WritableByOthers:
            fs::create_directory(badCache);
            // Group and others may write to it, so the folder is refused even though this process
            // owns it.
            ASSERT_EQ(::chmod(badCache.c_str(), 0777), 0);
            break;
        case BadFolder::MissingTemp: tmpdir = bad / "does_not_exist"; break;
        case BadFolder::TempIsFile:
            tmpdir = bad / "plain_file";
            write_text(tmpdir, "x");
            break;
    }
    // Sets TMPDIR for the second load only, on top of the fixture's setting, until the end of this
    // test body.
    ScopedTmpdir inner(tmpdir);
    std::string report;
    EXPECT_FALSE(init_embedded(report));
    // The refusal is silent: not even the cache line is printed.
    EXPECT_EQ(report, "");
    EXPECT_EQ(syzygy_max_pieces(), 4u) << "no load attempt may drop the earlier set";
    if (GetParam() == BadFolder::LinkToOwnFolder) {
        // Nothing was written through the link into its target.
        EXPECT_TRUE(fs::is_empty(linkTarget));
    }
    if (GetParam() == BadFolder::OtherOwner || GetParam() == BadFolder::WritableByOthers) {
        // Nothing was written into the refused folder.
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
    // Uses lstat, so a link in place of the folder would not pass as a directory.
    ASSERT_EQ(::lstat(cache_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The permission bits must be exactly 0700: only the owner may read, write or enter the
    // folder.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(SyzygyCache, ConfiguredFolderWithoutTablesFallsBackToEmbedded) {
    const fs::path empty = tmp_ / "no tables here";
    fs::create_directories(empty);
    std::string report;
    // A configured folder without usable tables gives a line naming it, followed by the embedded
    // load's own line, and init still succeeds.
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
    // Both ';' and ':' separate folders, and the missing first folder is skipped.
    for (const char sep : {';', ':'}) {
        const std::string list = (tmp_ / "missing").string() + sep + own.string();
        std::string report;
        EXPECT_TRUE(init(list, report)) << list;
        // Loading configured tables prints nothing.
        EXPECT_EQ(report, "") << list;
        EXPECT_EQ(syzygy_max_pieces(), 3u) << list;
    }
    // The embedded set was never unpacked, so its cache folder was never made.
    EXPECT_FALSE(fs::exists(cache_));
}

// A raw folder list and the string expected for the library.
struct FolderListCase {
    const char* paths;
    const char* library;
};

void PrintTo(const FolderListCase& c, std::ostream* os) { *os << '"' << c.paths << '"'; }

class FolderList : public ::testing::TestWithParam<FolderListCase> {};

TEST_P(FolderList, DropsEmptyNamesAndSeparatesWithColons) {
    // library_folder_list turns ';' into ':' and drops empty names. For example, "a:;b;" becomes
    // "a:b", and a list made only of separators becomes empty. Spaces inside a name stay.
    EXPECT_EQ(library_folder_list(GetParam().paths), GetParam().library) << GetParam().paths;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FolderList,
    ::testing::Values(FolderListCase{"", ""}, FolderListCase{"/t", "/t"}, FolderListCase{"/a;/b:/c", "/a:/b:/c"},
                      FolderListCase{"a;", "a"}, FolderListCase{"a:", "a"}, FolderListCase{";a", "a"},
                      FolderListCase{"a;;b", "a:b"}, FolderListCase{"a:;b;", "a:b"}, FolderListCase{";", ""},
                      FolderListCase{":::", ""}, FolderListCase{";:;", ""}, FolderListCase{"my tables", "my tables"}));

// Empty folder names once made the library read past its copy of the list;
// the set-up must behave as for the list without them. "{own}" is a folder
// with the KQvK tables, "{missing}" one that does not exist.
struct EmptyNameCase {
    const char* paths;
    unsigned pieces;  // 3: the own folder was loaded; 4: the embedded set
    // Whether the fallback line for a configured list is expected before the cache line.
    bool fallbackLine;
};

void PrintTo(const EmptyNameCase& c, std::ostream* os) { *os << '"' << c.paths << '"'; }

class SyzygyListWithEmptyNames : public SyzygyCache, public ::testing::WithParamInterface<EmptyNameCase> {};

TEST_P(SyzygyListWithEmptyNames, BehavesAsWithoutThem) {
    const fs::path own = tmp_ / "own_tables";
    fs::create_directories(own);
    for (const char* name : {"KQvK.rtbw", "KQvK.rtbz"})
        fs::copy_file(test::shared_syzygy_folder() / name, own / name);
    std::string paths = GetParam().paths;
    // Replaces the first placeholder of each kind with a real path; each case holds at most one of
    // each.
    for (const auto& [key, folder] : {std::pair{std::string("{own}"), own.string()},
                                      std::pair{std::string("{missing}"), (tmp_ / "missing").string()}})
        if (const std::size_t at = paths.find(key); at != std::string::npos) paths.replace(at, key.size(), folder);

    std::string report;
    EXPECT_TRUE(init(paths, report)) << paths;
    EXPECT_EQ(syzygy_max_pieces(), GetParam().pieces) << paths;
    std::string expected;
    // The fallback line appears only when a list that names a folder yields no tables. A list made
    // only of separators loads the embedded set without that line.
    if (GetParam().fallbackLine)
        expected = "info string SyzygyPath \"" + paths +
                   "\" : aucune tablebase utilisable, repli sur les donnees embarquees\n";
    // Any embedded load also prints its cache line with all 70 files extracted, since TMPDIR is
    // fresh.
    if (GetParam().pieces == 4) expected += cache_line(70, 0, 0, cache_);
    EXPECT_EQ(report, expected) << paths;
}

INSTANTIATE_TEST_SUITE_P(Cases, SyzygyListWithEmptyNames,
                         ::testing::Values(EmptyNameCase{"{own};", 3, false}, EmptyNameCase{"{own}:", 3, false},
                                           EmptyNameCase{";{own}", 3, false},
                                           EmptyNameCase{"{missing};;{own}", 3, false},
                                           EmptyNameCase{"{missing};", 4, true}, EmptyNameCase{";", 4, false},
                                           EmptyNameCase{":::", 4, false}));

TEST_F(SyzygyCache, CachePathWithListSeparatorUnloadsTheEarlierTables) {
    std::string report;
    ASSERT_TRUE(init_embedded(report));
    ASSERT_EQ(syzygy_max_pieces(), 4u);
    // A later set-up whose cache folder cannot be handed to the library must not
    // leave the count of the freed tables behind: probes would read freed memory.
    const fs::path odd = tmp_ / "with:colon";
    fs::create_directories(odd);
    // TMPDIR now points at the folder whose name holds the colon.
    ScopedTmpdir oddTmp(odd);
    EXPECT_FALSE(init_embedded(report));
    // The earlier tables no longer count: 0 pieces.
    EXPECT_EQ(syzygy_max_pieces(), 0u);
    int score = 0;
    Board kqk;
    kqk.set_fen("4k3/8/8/8/8/8/8/3QK3 w - - 0 1");
    // With nothing counted as loaded, the probe refuses instead of touching the tables.
    EXPECT_FALSE(syzygy_probe_search(kqk, 1, score));
}

}  // namespace
}  // namespace quarvel
