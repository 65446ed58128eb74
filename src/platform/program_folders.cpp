/*
 * Decides where the program keeps its settings, logs, documents, resources and lock. DecideFolders
 * depends only on a FolderSources, which holds the executable folder, an environment lookup, the
 * home folder, the user id, and checks for files and write access. SystemFolderSources fills these
 * from the running process. FoldersBeside puts everything in one folder. When the resources stay
 * beside a writable program folder, everything stays there; otherwise the XDG base folders are
 * used. EnsureFolder creates a chosen folder one level at a time.
 */
#include "platform/program_folders.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

const char* const PackageFolder = "zori-lanx";

std::string WithSlash(std::string folder)
{
    // Empty text becomes "/", the root.
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    return folder;
}

// An XDG base folder: the variable when it holds an absolute path (the XDG rules say a
// relative one is to be ignored), else its default under the home folder.
std::string XdgFolder(const FolderSources& sources, const char* variable, const char* underHome)
{
    // A missing environment lookup counts as an unset variable. For example, with XDG_CONFIG_HOME
    // unset and home /home/u, the result is /home/u/.config/ plus the package folder.
    std::string base = sources.environment ? sources.environment(variable) : std::string();
    if (base.empty() || base.front() != '/')
        base = WithSlash(sources.home) + underHome;
    return WithSlash(base) + PackageFolder + "/";
}

std::string TempFolder(const FolderSources& sources)
{
    std::string tmp = sources.environment ? sources.environment("TMPDIR") : std::string();
    // TMPDIR is used only when it is an absolute path; otherwise /tmp.
    return WithSlash(!tmp.empty() && tmp.front() == '/' ? tmp : "/tmp");
}

} // namespace

ProgramFolders FoldersBeside(std::string directory)
{
    directory = WithSlash(std::move(directory));
    ProgramFolders folders;
    folders.program = directory;
    folders.settings = directory;
    folders.logs = directory;
    folders.documents = directory;
    folders.resources = directory;
    folders.lock = directory;
    folders.lockName = "Zori_Lanx";
    folders.beside = true;
    return folders;
}

ProgramFolders DecideFolders(const FolderSources& sources)
{
    const std::string program = WithSlash(sources.executableDirectory);
    // InstalledShareFromBinary is resolved against the program folder and normalised, so a ".." in
    // it climbs out of the program folder.
    const std::string shared = WithSlash(
        (std::filesystem::path(program) / InstalledShareFromBinary).lexically_normal().string());
    auto exists
        = [&sources](const std::string& file) { return sources.exists && sources.exists(file); };
    const bool packBeside = exists(program + ResourcePackFileName);
    const bool packShared = exists(shared + ResourcePackFileName);

    ProgramFolders folders;
    folders.program = program;
    // Resources stay beside the program when the pack is there, and also when it is in neither
    // place; only a pack found solely in the shared folder moves them.
    folders.resources = packBeside || !packShared ? program : shared;
    // The pack's presence matters as much as write access: root may write into /usr/bin.
    folders.beside = folders.resources == program && sources.writable && sources.writable(program);
    if (folders.beside) {
        folders.settings = folders.logs = folders.documents = program;
    } else {
        folders.settings = XdgFolder(sources, "XDG_CONFIG_HOME", ".config");
        folders.logs = XdgFolder(sources, "XDG_STATE_HOME", ".local/state");
        folders.documents = XdgFolder(sources, "XDG_DATA_HOME", ".local/share");
    }

    // The runtime folder belongs to the user; the temp folder is shared, so the lock's name
    // carries the user.
    const std::string runtime
        = sources.environment ? sources.environment("XDG_RUNTIME_DIR") : std::string();
    // A relative XDG_RUNTIME_DIR is ignored, as the other XDG variables are. The lock then goes to
    // the temp folder with the user id in its name, so user 1000 gets a name ending in "-1000".
    if (!runtime.empty() && runtime.front() == '/') {
        folders.lock = WithSlash(runtime);
        folders.lockName = "Zori_Lanx";
    } else {
        folders.lock = TempFolder(sources);
        folders.lockName = "Zori_Lanx-" + std::to_string(sources.userId);
    }
    return folders;
}

FolderSources SystemFolderSources()
{
    FolderSources sources;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When /proc/self/exe cannot be read, the program folder is taken to be the current folder
    // "./".
    sources.executableDirectory = ec ? std::string("./") : exe.parent_path().string();
    sources.environment = [](const std::string& name) {
        const char* value = std::getenv(name.c_str());
        return std::string(value ? value : "");
    };
    sources.userId = static_cast<unsigned>(::geteuid());
    sources.home = sources.environment("HOME");
    // An empty HOME falls back to the password entry's home folder, and then to the system temp
    // folder.
    if (sources.home.empty()) {
        std::vector<char> buffer(16384);
        passwd entry {};
        passwd* found = nullptr;
        if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found
            && found->pw_dir)
            sources.home = found->pw_dir;
    }
    if (sources.home.empty())
        sources.home = std::filesystem::temp_directory_path(ec).string();
    sources.writable = [](const std::string& folder) {
        // AT_EACCESS checks with the effective ids, the same ids that later writes run under.
        return ::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) == 0;
    };
    sources.exists = [](const std::string& file) {
        std::error_code error;
        // Only a regular file counts; a folder with the pack's name, or an error, counts as
        // absent.
        return std::filesystem::is_regular_file(file, error);
    };
    return sources;
}

bool EnsureFolder(const std::string& folder, std::string& error)
{
    std::error_code ec;
    // An empty folder name succeeds without doing anything.
    if (folder.empty() || std::filesystem::is_directory(folder, ec))
        return true;
    // Step down from the root so that every folder made here is the user's alone.
    std::filesystem::path made;
    for (const auto& part : std::filesystem::path(folder).lexically_normal()) {
        made /= part;
        // The root is never made. Empty parts are skipped; normalisation leaves one at the end of
        // a path with a trailing slash.
        if (part.empty() || made == made.root_path())
            continue;
        // EEXIST is accepted, so folders already present along the way are passed over and keep
        // their own permissions.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) {
            error = std::strerror(errno);
            return false;
        }
    }
    // Catches a part that exists as a file, which mkdir reports only as EEXIST.
    if (!std::filesystem::is_directory(folder, ec)) {
        error = "not a folder";
        return false;
    }
    return true;
}

} // namespace platform
