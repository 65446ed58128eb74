#pragma once

// Where the program keeps its files. A copy in a folder of its own (a build tree, an unpacked
// folder) keeps everything beside its executable; an installed copy reads its resource pack
// from the package's share folder and writes into the user's XDG folders.

#include <functional>
#include <string>

namespace platform {

inline constexpr const char* ResourcePackFileName = "Zori_Lanx.add";

// Every folder ends in "/".
struct ProgramFolders {
    // The running executable's folder.
    std::string program;
    // The settings file, and beside it the engine's settings (a file of their own).
    std::string settings;
    // The network roles' event logs.
    std::string logs;
    // The file dialogs' initial folder: saved games, positions, puzzles, SelectedPoz.Lanx.
    std::string documents;
    // The resource pack (read only).
    std::string resources;
    // The one-instance lock, and its file name there.
    std::string lock;
    std::string lockName;
    // True when everything lives beside the executable, which is then the current folder.
    bool beside = true;
};

// What the decision looks at; the real values come from SystemFolderSources.
struct FolderSources {
    // The executable's folder, with or without a trailing "/".
    std::string executableDirectory;
    // An environment variable's value, empty when unset.
    std::function<std::string(const std::string& name)> environment;
    // The user's home folder, used where an XDG variable is unset.
    std::string home;
    // The user's id, naming the lock where the temp folder is shared by all users.
    unsigned userId = 0;
    // Whether a folder can be written by this process.
    std::function<bool(const std::string& folder)> writable;
    // Whether a file exists.
    std::function<bool(const std::string& file)> exists;
};

// The share folder of an installed copy, relative to its executable's folder (the build
// derives it from the install folders).
#ifndef LANX_SHARE_FROM_BIN
#define LANX_SHARE_FROM_BIN "../share/zori-lanx"
#endif
inline constexpr const char* InstalledShareFromBinary = LANX_SHARE_FROM_BIN;

// The folders for these sources. Beside the executable when its folder is writable and holds
// the resource pack (or no installed pack exists, so that a missing pack is reported where
// the build puts it); otherwise the installed layout.
ProgramFolders DecideFolders(const FolderSources& sources);

// Everything in one folder, as a build tree has it (tests use this with a folder of their own).
ProgramFolders FoldersBeside(std::string directory);

// The real sources: the folder of /proc/self/exe, the process's environment, the home folder
// from HOME or the password database, the effective user's write access.
FolderSources SystemFolderSources();

// Creates the folder and its missing parents (only the user may enter the new ones); false
// with a reason when it is not a folder afterwards. An empty name is the current folder.
bool EnsureFolder(const std::string& folder, std::string& error);

} // namespace platform
