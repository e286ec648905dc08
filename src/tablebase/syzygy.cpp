#include "tablebase/syzygy.h"

#include <tbprobe.h>

#include <algorithm>
#include <iostream>

#include "tablebase/syzygy_cache.h"

namespace quarvel {

namespace {

// This build of the probing library separates folders with ':'; lists are
// written with ';', so both are accepted.
std::string library_folder_list(const std::string& paths) {
    std::string list = paths;
    std::replace(list.begin(), list.end(), ';', ':');
    return list;
}

bool load_tables(const std::string& folders) { return tb_init(folders.c_str()) && TB_LARGEST != 0; }

}  // namespace

bool syzygy_init(const std::string& paths) {
    if (!paths.empty()) {
        if (load_tables(library_folder_list(paths))) return true;
        std::cerr << "info string SyzygyPath \"" + paths +
                         "\" : aucune tablebase utilisable, repli sur les donnees embarquees\n";
    }
    const std::string folder = extract_embedded_to_cache();
    if (folder.empty()) return false;
    // The library would cut such a path into several folders, none of them ours,
    // and look for tables relative to the working directory instead.
    if (folder.find_first_of(":;") != std::string::npos) {
        std::cerr << "info string tables embarquees desactivees : le chemin du dossier cache \"" + folder +
                         "\" contient ':' ou ';', lus comme separateurs de dossiers\n";
        tb_init("");
        // An empty list frees the tables but leaves their count, which the probes
        // trust: without this they would read freed tables.
        TB_LARGEST = 0;
        return false;
    }
    return load_tables(folder);
}

unsigned syzygy_max_pieces() { return TB_LARGEST; }

}  // namespace quarvel
