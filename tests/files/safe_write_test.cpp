// Writing through a temporary file, so a failed write never replaces a good file.

#include "files/game_file_reader.h"
#include "files/safe_write.h"

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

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
    ASSERT_FALSE(files::WriteFileSafely(target, std::string("first\0bytes", 11)));
    EXPECT_EQ(*files::LoadFileBytes(target), std::string("first\0bytes", 11));
    ASSERT_FALSE(files::WriteFileSafely(target, "second"));
    EXPECT_EQ(*files::LoadFileBytes(target), "second");
    EXPECT_EQ(Entries(), std::vector<std::string> { "Saved.Lanx" });
}

TEST_F(SafeWrite, FailureIsReportedAndLeavesNothingBehind)
{
    const auto missingFolder = files::WriteFileSafely(m_dir / "nincs" / "Saved.Lanx", "x");
    ASSERT_TRUE(missingFolder);
    EXPECT_EQ(missingFolder->code, files::FileError::WriteFailed);
    EXPECT_EQ(files::HungarianMessage(missingFolder->code), "Mentési hiba");

    std::filesystem::create_directory(m_dir / "mappa");
    const auto folderAsTarget = files::WriteFileSafely(m_dir / "mappa", "x");
    ASSERT_TRUE(folderAsTarget);
    EXPECT_EQ(folderAsTarget->code, files::FileError::WriteFailed);
    EXPECT_EQ(Entries(), std::vector<std::string> { "mappa" });
}

#if defined(__unix__)
TEST_F(SafeWrite, AWriteThatRunsOutOfRoomKeepsTheOldFile)
{
    const std::filesystem::path target = m_dir / "Saved.Lanx";
    ASSERT_FALSE(files::WriteFileSafely(target, "good"));
    // A file-size limit stands in for a full disk: writing past it fails with EFBIG.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tight = old;
    tight.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    const auto failure = files::WriteFileSafely(target, std::string(4096, 'x'));
    setrlimit(RLIMIT_FSIZE, &old);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code, files::FileError::WriteFailed);
    EXPECT_EQ(*files::LoadFileBytes(target), "good");
    EXPECT_EQ(Entries(), std::vector<std::string> { "Saved.Lanx" });
}
#endif

} // namespace
