/*
 * Tests the SyzygyPath option and keeps tablebase library messages off standard output.
 * write_table copies a compiled-in three-piece table, whole or cut short, into a folder;
 * folder_with_kqvk builds a folder holding both KQvK files. reply and fallback build the exact
 * diagnostic lines the engine writes for a path value. The tests run engines with various folders
 * and compare, in order, what standard error reports about each setting.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/engine_process.h"
#include "tablebase/syzygy_embedded.h"

namespace quarvel::test {
namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Writes the first `size` bytes of a compiled-in table file (all of it by default).
void write_table(const fs::path& folder, const char* name, std::size_t size = 0) {
    // Looks the name up among the embedded three-piece files; an unknown name fails the test.
    for (const EmbeddedFile& file : syzygy_embedded::files_3) {
        if (std::strcmp(file.name, name) != 0) continue;
        std::ofstream out(folder / name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data),
                  static_cast<std::streamsize>(size != 0 ? size : file.size));
        return;
    }
    FAIL() << name;
}

fs::path folder_with_kqvk(const std::string& name) {
    const fs::path folder = fresh_work_dir() / name;
    fs::create_directories(folder);
    write_table(folder, "KQvK.rtbw");
    write_table(folder, "KQvK.rtbz");
    return folder;
}

std::string reply(const std::string& value, const std::string& outcome) {
    return "info string SyzygyPath=\"" + value + "\" -> " + outcome;
}

std::string fallback(const std::string& value) {
    return "info string SyzygyPath \"" + value + "\" : aucune tablebase utilisable, repli sur les donnees embarquees";
}

// An empty folder falls back to the embedded tables (max_pieces=4). A folder of its own gives 3.
// "<empty>" returns to 4. A missing folder joined by ';' or ':' is skipped, and the folder after
// it is used.
TEST(SyzygyPathOption, AnEmptyFolderFallsBackToTheEmbeddedTablesAndBack) {
    const fs::path empty = fresh_work_dir() / "empty";
    fs::create_directories(empty);
    const fs::path own = folder_with_kqvk("own");
    const std::string missing = (empty / "missing").string();
    const std::string input = "setoption name SyzygyPath value " + empty.string() +
                              "\nsetoption name SyzygyPath value " + own.string() +
                              "\nsetoption name SyzygyPath value <empty>" +
                              "\nsetoption name SyzygyPath value " + missing + ";" + own.string() +
                              "\nsetoption name SyzygyPath value " + missing + ":" + own.string() + "\nisready\n";
    const EngineRun run = run_engine({}, input);
    EXPECT_EQ(run.out, "readyok\n");
    // The empty folder yields two lines: the fallback, then its reply.
    EXPECT_EQ(diagnostics(run.err),
              (Lines{fallback(empty.string()), reply(empty.string(), "actif, max_pieces=4"),
                     reply(own.string(), "actif, max_pieces=3"), reply("", "actif, max_pieces=4"),
                     reply(missing + ";" + own.string(), "actif, max_pieces=3"),
                     reply(missing + ":" + own.string(), "actif, max_pieces=3")}));
}

TEST(SyzygyPathOption, RunsOfBlanksInTheValueBecomeOneBlank) {
    const fs::path own = folder_with_kqvk("my tables");
    // The doubled blank must be read as one, naming the folder "my tables".
    const std::string doubled = (own.parent_path() / "my  tables").string();
    const EngineRun run = run_engine({}, "setoption name SyzygyPath value " + doubled + "\n");
    EXPECT_EQ(diagnostics(run.err), Lines{reply(own.string(), "actif, max_pieces=3")});
}

// A folder standing where a table file should be, and a table file cut short: the
// probing library complains on standard output, which must still carry only the protocol.
TEST(ProtocolOutput, TheTablebaseLibraryNeverWritesToTheProtocol) {
    const fs::path broken = fresh_work_dir() / "broken";
    // A folder bears a table file's name.
    fs::create_directories(broken / "KRvK.rtbw");
    write_table(broken, "KQvK.rtbw");
    // The DTZ file is cut to 100 bytes.
    write_table(broken, "KQvK.rtbz", 100);

    const fs::path tmp = fresh_work_dir() / "tmp";
    fs::create_directories(tmp / "quarvel_syzygy_cache" / "KPvK.rtbw");  // in the cache used at start-up
    ::chmod((tmp / "quarvel_syzygy_cache").c_str(), 0700);

    EngineSession engine(fresh_work_dir(), tmp.string());
    engine.send("isready\nsetoption name SyzygyPath value " + broken.string() +
                "\nposition fen 8/8/8/8/8/2k5/8/KQ6 w - - 0 1\ngo depth 3\n");
    // readyok must come alone, with no library text before it on standard output.
    EXPECT_EQ(engine.lines_until("readyok"), Lines{"readyok"});
    const Lines search = engine.lines_until("bestmove ");
    engine.send("quit\n");
    EXPECT_EQ(engine.wait_exit(), 0);
    // Nothing is left on standard output after exit.
    EXPECT_EQ(engine.remaining_lines(), Lines{});
    for (const std::string& line : search)
        EXPECT_TRUE(line.starts_with("info depth ") || line == search.back()) << line;
    const std::string& err = engine.err();
    // The library's complaints must appear on standard error instead.
    EXPECT_NE(err.find("Incomplete tablebase file KPvK"), std::string::npos) << err;
    EXPECT_NE(err.find("Incomplete tablebase file KRvK"), std::string::npos) << err;
    // Despite the broken files, the folder is still reported active with max_pieces=3.
    EXPECT_NE(err.find(reply(broken.string(), "actif, max_pieces=3")), std::string::npos) << err;
}

TEST(ProtocolOutput, ACacheFolderWhosePathHoldsAListSeparatorIsNotUsed) {
    // Each name holds one of the two folder-list separators.
    for (const char* name : {"with:colon", "with;semicolon"}) {
        SCOPED_TRACE(name);
        const fs::path tmp = fresh_work_dir() / name;
        fs::create_directories(tmp);
        const std::string cache = (tmp / "quarvel_syzygy_cache").string();
        EngineSession engine(fresh_work_dir(), tmp.string());
        engine.send("setoption name SyzygyPath value <empty>\nisready\n");
        EXPECT_EQ(engine.lines_until("readyok"), Lines{"readyok"});
        engine.send("quit\n");
        EXPECT_EQ(engine.wait_exit(), 0);
        const std::string off = "info string tables embarquees desactivees : le chemin du dossier cache \"" + cache +
                                "\" contient ':' ou ';', lus comme separateurs de dossiers";
        // The disabling notice is expected twice. With the embedded tables off, "<empty>" leaves
        // no tablebase and max_pieces=0.
        EXPECT_EQ(diagnostics(engine.err()), (Lines{off, off, reply("", "aucune tablebase disponible, max_pieces=0")}));
    }
}

}  // namespace
}  // namespace quarvel::test
