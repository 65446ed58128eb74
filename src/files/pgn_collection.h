#pragma once

// A whole PGN collection imported in one go: every game as its own analysed-game file in a
// folder.

#include "files/file_error.h"

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace files {

// What happened to one game of the collection.
struct CollectedGame {
    int number = 0; // from 1
    std::string fileName; // the file's name in the folder (empty when the game was not read)
    bool written = false;
    FileFailure failure; // why the game was skipped
    std::vector<std::string> notes; // what was stored changed, as a single import names it
};

struct CollectionTotals {
    int games = 0;
    int written = 0;
    int skipped() const { return games - written; }
};

// The file name of a game: its number (at least four digits) and the players, as letters and
// digits ("0012_Lékó_Peter-Carlsen_Magnus.Lanx"); a name the tags leave empty is "NN".
std::string CollectionFileName(int number, std::string_view white, std::string_view black);

// Imports every game of `text` into `folder` (which must exist), one file per game named by
// CollectionFileName. A game that cannot be imported, or whose file exists while `overwrite`
// is false, is skipped; every game is reported to `each` as it is done. New files are not
// forced to the disk one by one (the collection still holds them); a replaced one is.
CollectionTotals ImportPgnCollection(std::string_view text, const std::filesystem::path& folder,
    bool overwrite, const std::function<void(const CollectedGame&)>& each);

} // namespace files
