// Reading files the program must not trust: only regular files, never without end.

#include "files/game_file_reader.h"
#include "files/regular_file.h"
#include "platform/quoted_text.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;

// Fixture giving each test its own empty folder under the gtest temporary directory, named after
// the test so that tests running side by side never share files.
class RegularFile : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::path(testing::TempDir())
            / ("files-regular-"
                + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears whatever an earlier run that stopped before TearDown left behind, so every case
        // starts from an empty folder.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
};

// Puts bytes into a file.
void Write(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// One kind of thing that can stand at a path, with the error that both readers must report for it.
struct KindCase {
    const char* name;
    std::function<void(const fs::path&)> make; // creates what stands at the path
    files::FileError expected;
};

TEST_F(RegularFile, AnythingButASmallRegularFileIsUnreadable)
{
    const KindCase cases[]
        = { { "Missing", [](const fs::path&) {}, files::FileError::CannotOpen },
              { "Folder", [](const fs::path& p) { fs::create_directory(p); },
                  files::FileError::CannotOpen },
              { "Oversized",
                  [](const fs::path& p) {
                      Write(p, "x");
                      // Grows the file to one byte past the limit without writing the bytes, so
                      // the size alone has to make the read fail.
                      fs::resize_file(p, files::MaxFileSize + 1);
                  },
                  files::FileError::TooLarge },
#if defined(__unix__)
              { "NamedPipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
                  files::FileError::CannotOpen },
              { "LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                  files::FileError::CannotOpen },
              { "DanglingLink", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
                  files::FileError::CannotOpen },
#endif
          };
    // Each case uses its own name in the folder, so no case sees another case's file.
    for (const KindCase& c : cases) {
        const fs::path path = m_dir / c.name;
        c.make(path);
        const auto read = files::ReadRegularFile(path, files::MaxFileSize);
        ASSERT_FALSE(read) << c.name;
        EXPECT_EQ(read.failure.code, c.expected) << c.name;
        // Named as messages quote input: short, on one line.
        EXPECT_NE(read.failure.reason.find(platform::QuotedInput(path.string())), std::string::npos)
            << c.name;
        // The game-file reader draws the same line.
        EXPECT_EQ(files::LoadFileBytes(path).failure.code, c.expected) << c.name;
    }
}

TEST_F(RegularFile, ReadsFilesUpToTheLimitThroughLinks)
{
    const fs::path path = m_dir / "Saved.Lanx";
    // The embedded zero byte checks that content is read as bytes and not cut at the first NUL;
    // these 5 bytes fit a limit of 5 but not a limit of 4.
    Write(path, std::string("ab\0cd", 5));
    EXPECT_EQ(*files::ReadRegularFile(path, 5), std::string("ab\0cd", 5));
    EXPECT_EQ(files::ReadRegularFile(path, 4).failure.code, files::FileError::TooLarge);
    Write(m_dir / "empty", "");
    // An empty file passes even with a limit of zero.
    EXPECT_EQ(*files::ReadRegularFile(m_dir / "empty", 0), "");
#if defined(__unix__)
    // The link is followed, and its target's 5 bytes come back.
    fs::create_symlink(path, m_dir / "link");
    EXPECT_EQ(files::ReadRegularFile(m_dir / "link", 5)->size(), 5u);
#endif
}

} // namespace
