// Writing through a temporary file, so a failed write never replaces a good file.

#include "files/game_file_reader.h"
#include "files/safe_write.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// Gives each test a fresh folder named after it, removed on teardown; Entries lets a test check
// that exactly the expected names remain.
class SafeWrite : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::path(testing::TempDir())
            / ("files-safe-write-"
                + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    // Names in the folder, to see that no temporary file is left behind.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_dir;
};

TEST_F(SafeWrite, WritesANewFileAndReplacesAnOldOne)
{
    const std::filesystem::path target = m_dir / "Saved.Lanx";
    // WriteFileSafely returns a failure that tests false on success, so ASSERT_FALSE means the
    // write worked; the embedded NUL checks that the write is byte-exact.
    ASSERT_FALSE(files::WriteFileSafely(target, std::string("first\0bytes", 11)));
    EXPECT_EQ(*files::LoadFileBytes(target), std::string("first\0bytes", 11));
    ASSERT_FALSE(files::WriteFileSafely(target, "second"));
    EXPECT_EQ(*files::LoadFileBytes(target), "second");
    // Only the target remains: neither write left its temporary file behind.
    EXPECT_EQ(Entries(), std::vector<std::string> { "Saved.Lanx" });
}

TEST_F(SafeWrite, FailureIsReportedAndLeavesNothingBehind)
{
    // A target whose parent folder does not exist cannot be written at all.
    const auto missingFolder = files::WriteFileSafely(m_dir / "nincs" / "Saved.Lanx", "x");
    ASSERT_TRUE(missingFolder);
    EXPECT_EQ(missingFolder->code, files::FileError::WriteFailed);
    // The code, not the reason text, selects the fixed message.
    EXPECT_EQ(files::HungarianMessage(missingFolder->code), "Mentési hiba");

    std::filesystem::create_directory(m_dir / "mappa");
    // A folder standing in the target's place must not be replaced, and the failed write must
    // leave nothing beside it, so the listing holds only the folder.
    const auto folderAsTarget = files::WriteFileSafely(m_dir / "mappa", "x");
    ASSERT_TRUE(folderAsTarget);
    EXPECT_EQ(folderAsTarget->code, files::FileError::WriteFailed);
    EXPECT_EQ(Entries(), std::vector<std::string> { "mappa" });
}

#if defined(__unix__)
TEST_F(SafeWrite, ASymbolicLinkIsWrittenThroughToItsTarget)
{
    const std::filesystem::path real = m_dir / "real.Lanx";
    ASSERT_FALSE(files::WriteFileSafely(real, "old"));
    // A relative link resolves from its own folder; the chain has two links, so the write must
    // follow both to reach real.Lanx while leaving each link in place.
    std::filesystem::create_symlink("real.Lanx", m_dir / "link.Lanx");
    std::filesystem::create_symlink(m_dir / "link.Lanx", m_dir / "chain.Lanx");
    ASSERT_FALSE(files::WriteFileSafely(m_dir / "chain.Lanx", "new"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "chain.Lanx"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "link.Lanx"));
    EXPECT_EQ(*files::LoadFileBytes(real), "new");
    // A link to a name not there yet makes the file at its end.
    std::filesystem::create_symlink("later.Lanx", m_dir / "dangling.Lanx");
    ASSERT_FALSE(files::WriteFileSafely(m_dir / "dangling.Lanx", "made"));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "dangling.Lanx"));
    EXPECT_EQ(*files::LoadFileBytes(m_dir / "later.Lanx"), "made");
}

TEST_F(SafeWrite, WhatIsNoRegularFileIsNeverReplaced)
{
    // A pipe, a link to it, and a two-link loop: none of them is a regular file, and the loop
    // cannot be resolved at all.
    const std::filesystem::path fifo = m_dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", m_dir / "to-fifo");
    std::filesystem::create_symlink("loop-b", m_dir / "loop-a");
    std::filesystem::create_symlink("loop-a", m_dir / "loop-b");
    for (const char* name : { "fifo", "to-fifo", "loop-a" }) {
        const auto failure = files::WriteFileSafely(m_dir / name, "x");
        ASSERT_TRUE(failure) << name;
        EXPECT_EQ(failure->code, files::FileError::WriteFailed);
        // The reason stays on one line even for these paths.
        EXPECT_EQ(failure->reason.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "to-fifo"));
    // A device stays what it is (only a run as root could replace it at all).
    const auto device = files::WriteFileSafely("/dev/null", "x");
    ASSERT_TRUE(device);
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

TEST_F(SafeWrite, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const std::filesystem::path target = m_dir / "Saved.Lanx";
    ASSERT_FALSE(files::WriteFileSafely(target, "good"));
    // A file-size limit stands in for a full disk: writing past it fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    // 16 bytes is far below the 4096 bytes being written, so the write fails part way.
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto failure = files::WriteFileSafely(target, std::string(4096, 'x'));
    // The old limit is restored before any assertion can return early, so later tests do not run
    // under the tight limit.
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, files::FileError::WriteFailed);
    EXPECT_EQ(*files::LoadFileBytes(target), "good");
    EXPECT_EQ(Entries(), std::vector<std::string> { "Saved.Lanx" });
}
#endif

TEST_F(SafeWrite, AVeryLongNameKeepsItsTemporaryNameWithinTheLimit)
{
    // A single name is commonly limited to 255 bytes; a temporary name built from the target needs
    // more, so at these lengths it must be shortened while the target keeps its full name.
    for (const std::size_t length :
        { std::size_t { 200 }, std::size_t { 230 }, std::size_t { 255 } }) {
        const std::filesystem::path target = m_dir / std::string(length, 'a');
        ASSERT_FALSE(files::WriteFileSafely(target, "x")) << length;
        EXPECT_EQ(*files::LoadFileBytes(target), "x");
        std::filesystem::remove(target);
    }
    // Accented names are cut between characters, not inside one.
    std::string accented;
    // "é" is two bytes in UTF-8, so this loop gives 250 bytes, or 125 characters; a cut at an odd
    // byte count would split a character.
    while (accented.size() < 250)
        accented += "é";
    ASSERT_FALSE(files::WriteFileSafely(m_dir / accented, "y"));
    EXPECT_EQ(Entries(), std::vector<std::string> { accented });
}

#if defined(__unix__)
// A process id no running process has: ids stay below the kernel's pid_max.
long DeadProcessId()
{
    // This value is kept when the file cannot be opened.
    long limit = 4194304;
    std::ifstream("/proc/sys/kernel/pid_max") >> limit;
    return limit;
}

TEST_F(SafeWrite, StaleTemporaryFilesOfTheSameTargetAreRemovedOnTheNextWrite)
{
    const std::string dead = std::to_string(DeadProcessId());
    const std::string alive = std::to_string(::getpid());
    // Names of the form .target.tmp, then a pid, a dash and a counter, where no running process
    // has that pid; the next write to Saved.Lanx must delete them.
    const std::vector<std::string> stale
        = { ".Saved.Lanx.tmp" + dead + "-0", ".Saved.Lanx.tmp" + dead + "-17" };
    const std::vector<std::string> kept = {
        ".Saved.Lanx.tmp" + alive + "-999999", // a write of a running process
        ".Other.Lanx.tmp" + dead + "-0", // another target's
        ".Saved.Lanx.tmp" + dead + "-1-2", // not a name this writer makes
        ".Saved.Lanx.tmpx",
    };
    // Every file, stale or kept, gets the same content, so only its name decides whether the write
    // removes it.
    for (const auto& names : { stale, kept })
        for (const std::string& name : names)
            std::ofstream(m_dir / name) << "half";
    ASSERT_FALSE(files::WriteFileSafely(m_dir / "Saved.Lanx", "whole"));
    std::vector<std::string> expected = kept;
    expected.push_back("Saved.Lanx");
    // Directory order is unspecified, so both lists are sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    std::vector<std::string> found = Entries();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
}

// A writer of many files sweeps the folder once: every target's stale temporaries go.
TEST_F(SafeWrite, TheFolderSweepRemovesEveryStaleTemporary)
{
    const std::string dead = std::to_string(DeadProcessId());
    const std::string alive = std::to_string(::getpid());
    // The stale files of two targets go; one from this live process, one with an extra suffix, and
    // an ordinary game file all stay.
    for (const std::string& name : { ".Saved.Lanx.tmp" + dead + "-0", ".0001_A-B.Lanx.tmp" + dead + "-3",
             ".Saved.Lanx.tmp" + alive + "-0", ".x.tmp" + dead + "-1-2", std::string("game.Lanx") })
        std::ofstream(m_dir / name) << "half";
    // Removes the stale temporaries of every target in the folder without writing any file.
    files::RemoveStaleTemporariesIn(m_dir);
    std::vector<std::string> found = Entries();
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found,
        (std::vector<std::string> { ".Saved.Lanx.tmp" + alive + "-0", ".x.tmp" + dead + "-1-2",
            "game.Lanx" }));
}
#endif

// Without the syncs of a new file the write is the same, and a replaced file is still whole.
TEST_F(SafeWrite, WritingWithoutSyncingANewFileGivesTheSameFiles)
{
    files::WriteOptions options;
    options.syncNewFile = false;
    // With the sweep off as well, only the write itself is exercised.
    options.sweepTemporaries = false;
    const std::filesystem::path target = m_dir / "Saved.Lanx";
    ASSERT_FALSE(files::WriteFileSafely(target, "first", options));
    ASSERT_FALSE(files::WriteFileSafely(target, "second", options));
    EXPECT_EQ(*files::LoadFileBytes(target), "second");
    EXPECT_EQ(Entries(), std::vector<std::string> { "Saved.Lanx" });
    // Told not to replace, the write keeps what is there and leaves nothing behind.
    options.replace = false;
    // With replace off, an existing target makes the write fail, and the target keeps its earlier
    // content.
    const auto kept = files::WriteFileSafely(target, "third", options);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->code, files::FileError::WriteFailed);
    EXPECT_EQ(*files::LoadFileBytes(target), "second");
    ASSERT_FALSE(files::WriteFileSafely(m_dir / "New.Lanx", "new", options));
    EXPECT_EQ(*files::LoadFileBytes(m_dir / "New.Lanx"), "new");
    std::vector<std::string> found = Entries();
    std::sort(found.begin(), found.end());
    // The refused write left no temporary file behind.
    EXPECT_EQ(found, (std::vector<std::string> { "New.Lanx", "Saved.Lanx" }));
}

} // namespace
