#include "tablebase/syzygy.h"

#include <tbprobe.h>

#include <iostream>

#include "tablebase/syzygy_cache.h"

namespace quarvel {

namespace {

bool load_tables(const std::string& folders) { return tb_init(folders.c_str()) && TB_LARGEST != 0; }

}  // namespace

// This build of the probing library separates folders with ':'; lists are
// written with ';', so both are accepted. An empty folder name makes the
// library read past its copy of the list, so none is passed on.
std::string library_folder_list(const std::string& paths) {
    std::string list;
    std::size_t start = 0;
    while (start < paths.size()) {
        std::size_t end = paths.find_first_of(";:", start);
        if (end == std::string::npos) end = paths.size();
        if (end > start) {
            if (!list.empty()) list += ':';
            list.append(paths, start, end - start);
        }
        start = end + 1;
    }
    return list;
}

bool syzygy_init(const std::string& paths) {
    const std::string folders = library_folder_list(paths);
    if (!folders.empty()) {
        if (load_tables(folders)) return true;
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
