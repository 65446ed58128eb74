/*
 * Checks DecideFolders, which chooses where resources are read and where settings, logs, documents
 * and the lock go. Its input is a FolderSources bundle of executable folder, home, user id,
 * environment lookup and two file checks. Most tests feed it an imagined Machine through lambdas,
 * so no disk is touched. FolderTree repeats the key case on a real temporary tree and checks
 * EnsureFolder creating private folders. The cases expect one of two outcomes: beside, where
 * everything lives in the executable's folder, or installed, where resources come from a share
 * folder and the rest from the user's XDG folders.
 */
#include "platform/program_folders.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// A machine described by its files, writable folders and environment.
struct Machine {
    // This folder may be given with or without a trailing slash, while every expected result ends
    // in one.
    std::string executableDirectory;
    // Paths that exist on this machine.
    std::set<std::string> files = {};
    // Folders that count as writable, written with a trailing slash.
    std::set<std::string> writable = {};
    // A name that is absent here reads as an empty string.
    std::map<std::string, std::string> environment = {};
};

platform::FolderSources SourcesOf(const Machine& m)
{
    platform::FolderSources sources;
    sources.executableDirectory = m.executableDirectory;
    // Home and user id are fixed so the XDG defaults and the lock name's -1000 suffix can be
    // written out in the cases.
    sources.home = "/home/anna";
    sources.userId = 1000;
    // The init-captures copy the Machine's sets and map, so the lambdas stay usable after the
    // Machine is gone.
    sources.environment = [env = m.environment](const std::string& name) {
        const auto it = env.find(name);
        return it == env.end() ? std::string() : it->second;
    };
    sources.writable = [w = m.writable](const std::string& f) { return w.count(f) > 0; };
    sources.exists = [files = m.files](const std::string& f) { return files.count(f) > 0; };
    return sources;
}

struct FolderCase {
    const char* name;
    Machine machine;
    bool beside;
    const char* resources;
    const char* settings;
    const char* logs;
    const char* documents;
};

// Default user folders under the home set in SourcesOf, expected whenever no absolute XDG variable
// replaces them.
const char* const Config = "/home/anna/.config/zori-lanx/";
const char* const State = "/home/anna/.local/state/zori-lanx/";
const char* const Data = "/home/anna/.local/share/zori-lanx/";

TEST(ProgramFolders, BesideTheExecutableOrInTheUsersFolders)
{
    // Taken together, the cases expect resources from the executable folder when the pack is
    // there, otherwise from the program's folder under share beside the executable's parent,
    // otherwise from the executable folder again. Beside needs a writable executable folder and
    // either the pack in it or no pack under share. That is why root, who may write to /usr/bin,
    // still gets the installed layout.
    const FolderCase cases[] = {
        { "build tree",
            { "/src/build/bin", { "/src/build/bin/Zori_Lanx.add" }, { "/src/build/bin/" } }, true,
            "/src/build/bin/", "/src/build/bin/", "/src/build/bin/", "/src/build/bin/" },
        { "installed, run by a user", { "/usr/bin/", { "/usr/share/zori-lanx/Zori_Lanx.add" }, {} },
            false, "/usr/share/zori-lanx/", Config, State, Data },
        // Root may write into /usr/bin; an installed copy still writes nothing there.
        { "installed, run by root",
            { "/usr/bin/", { "/usr/share/zori-lanx/Zori_Lanx.add" }, { "/usr/bin/" } }, false,
            "/usr/share/zori-lanx/", Config, State, Data },
        { "installed under the user's own prefix",
            { "/home/anna/.local/bin", { "/home/anna/.local/share/zori-lanx/Zori_Lanx.add" },
                { "/home/anna/.local/bin/" } },
            false, "/home/anna/.local/share/zori-lanx/", Config, State, Data },
        { "unpacked into a folder the user cannot write",
            { "/opt/zl", { "/opt/zl/Zori_Lanx.add", "/opt/share/zori-lanx/Zori_Lanx.add" }, {} },
            false, "/opt/zl/", Config, State, Data },
        // The missing pack is then reported where the build puts it.
        { "no pack anywhere", { "/src/build/bin", {}, { "/src/build/bin/" } }, true,
            "/src/build/bin/", "/src/build/bin/", "/src/build/bin/", "/src/build/bin/" },
        { "no pack and no write access", { "/usr/bin", {}, {} }, false, "/usr/bin/", Config, State,
            Data },
        { "XDG folders from the environment",
            { "/usr/bin", { "/usr/share/zori-lanx/Zori_Lanx.add" }, {},
                { { "XDG_CONFIG_HOME", "/cfg" }, { "XDG_STATE_HOME", "/st/" },
                    { "XDG_DATA_HOME", "/data" } } },
            false, "/usr/share/zori-lanx/", "/cfg/zori-lanx/", "/st/zori-lanx/",
            "/data/zori-lanx/" },
        { "relative XDG folders are ignored",
            { "/usr/bin", { "/usr/share/zori-lanx/Zori_Lanx.add" }, {},
                { { "XDG_CONFIG_HOME", "cfg" }, { "XDG_STATE_HOME", "st" },
                    { "XDG_DATA_HOME", "./data" } } },
            false, "/usr/share/zori-lanx/", Config, State, Data },
    };
    for (const FolderCase& c : cases) {
        const platform::ProgramFolders f = platform::DecideFolders(SourcesOf(c.machine));
        EXPECT_EQ(f.beside, c.beside) << c.name;
        EXPECT_EQ(f.resources, c.resources) << c.name;
        EXPECT_EQ(f.settings, c.settings) << c.name;
        EXPECT_EQ(f.logs, c.logs) << c.name;
        EXPECT_EQ(f.documents, c.documents) << c.name;
        // The program folder is not compared per case; it only has to end with a slash.
        EXPECT_EQ(f.program.back(), '/') << c.name;
    }
}

TEST(ProgramFolders, TheLockBelongsToTheUser)
{
    struct LockCase {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* folder;
        const char* lockName;
    };
    // An absolute XDG_RUNTIME_DIR is used with the plain name. Otherwise the lock goes to TMPDIR
    // or /tmp and the name carries the user id, 1000 here. A relative runtime folder is treated
    // like a missing one.
    const LockCase cases[] = {
        { "runtime folder", { { "XDG_RUNTIME_DIR", "/run/user/1000" } }, "/run/user/1000/",
            "Zori_Lanx" },
        { "shared temp folder", {}, "/tmp/", "Zori_Lanx-1000" },
        { "TMPDIR", { { "TMPDIR", "/var/tmp/anna/" } }, "/var/tmp/anna/", "Zori_Lanx-1000" },
        { "relative runtime folder", { { "XDG_RUNTIME_DIR", "run" } }, "/tmp/", "Zori_Lanx-1000" },
    };
    for (const LockCase& c : cases) {
        // Each case runs both as a build tree and as an install, and both must give the same lock.
        for (const bool installed : { false, true }) {
            Machine m { "/src/build/bin", {}, {}, c.environment };
            if (installed)
                m.files = { "/src/build/share/zori-lanx/Zori_Lanx.add" };
            else
                m.writable = { "/src/build/bin/" };
            const platform::ProgramFolders f = platform::DecideFolders(SourcesOf(m));
            EXPECT_EQ(f.lock, c.folder) << c.name;
            EXPECT_EQ(f.lockName, c.lockName) << c.name;
        }
    }
}

TEST(ProgramFolders, BesideKeepsEverythingInTheOneFolder)
{
    // A path without a trailing slash still yields folders ending in one.
    const platform::ProgramFolders f = platform::FoldersBeside("/tmp/zl");
    for (const std::string& folder : { f.program, f.settings, f.logs, f.documents, f.resources })
        EXPECT_EQ(folder, "/tmp/zl/");
    EXPECT_TRUE(f.beside);
}

class FolderTree : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep concurrent runs and the two tests apart.
        root = fs::temp_directory_path()
            / ("lanx_folders_" + std::to_string(::getpid()) + "_"
                + testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left behind by an earlier run that never reached TearDown.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

// The real checks of files and write access on an install tree in a temp folder; the pack's
// place decides, so this holds for root too.
TEST_F(FolderTree, AnInstallTreeIsRecognisedOnTheDisk)
{
    fs::create_directories(root / "bin");
    fs::create_directories(root / "share" / "zori-lanx");
    std::ofstream(root / "share" / "zori-lanx" / "Zori_Lanx.add") << "pack";
    // The file and write checks are real, but executable folder, home and environment are
    // replaced, so the host's own XDG variables cannot move the expected folders.
    platform::FolderSources sources = platform::SystemFolderSources();
    sources.executableDirectory = (root / "bin").string();
    sources.home = (root / "home").string();
    sources.environment = [](const std::string&) { return std::string(); };
    platform::ProgramFolders f = platform::DecideFolders(sources);
    EXPECT_FALSE(f.beside);
    EXPECT_EQ(f.resources, (root / "share" / "zori-lanx").string() + "/");
    EXPECT_EQ(f.settings, (root / "home" / ".config" / "zori-lanx").string() + "/");

    // With the pack now beside a writable executable folder, the same sources switch to beside.
    fs::copy_file(root / "share" / "zori-lanx" / "Zori_Lanx.add", root / "bin" / "Zori_Lanx.add");
    f = platform::DecideFolders(sources);
    EXPECT_TRUE(f.beside);
    EXPECT_EQ(f.settings, (root / "bin").string() + "/");
}

TEST_F(FolderTree, EnsureFolderMakesPrivateFoldersAndReportsWhatStandsInTheWay)
{
    std::string error;
    const fs::path nested = root / "home" / ".local" / "state" / "zori-lanx";
    // Several missing levels are created in one call, and a trailing slash is accepted.
    ASSERT_TRUE(platform::EnsureFolder(nested.string() + "/", error)) << error;
    EXPECT_TRUE(fs::is_directory(nested));
    struct stat info { };
    ASSERT_EQ(::stat(nested.c_str(), &info), 0);
    // Only the owner gets permissions: 0700.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(platform::EnsureFolder(nested.string(), error)); // already there

    std::ofstream(root / "file") << "x";
    // A regular file on the path blocks creation beneath it, and an error text is set.
    EXPECT_FALSE(platform::EnsureFolder((root / "file" / "zori-lanx").string(), error));
    EXPECT_NE(error, "");
    error.clear();
    // A file at the path itself also fails, and the file is left in place.
    EXPECT_FALSE(platform::EnsureFolder((root / "file").string(), error));
    EXPECT_NE(error, "");
    EXPECT_TRUE(fs::is_regular_file(root / "file"));
}

} // namespace
