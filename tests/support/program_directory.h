/*
 * Gives each gtest test a fresh temporary folder, named from its suite, its test name and the
 * process id, that holds a copy of the resource pack found beside the test binary. The helpers
 * read, write and probe files in that folder, and the destructor deletes it.
 */
#pragma once

// A program directory of its own for each test, holding a copy of the generated resource pack.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testsupport {

inline std::filesystem::path BinaryDirectory()
{
    // This works only on Linux: it follows the /proc link to the running executable and takes that
    // file's folder.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

class ProgramDirectory {
public:
    ProgramDirectory()
    {
        // current_test_info is null outside a running test, so construct this only inside a test
        // body or fixture.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path()
            / (std::string("lanx_") + info->test_suite_name() + "_" + info->name() + "_"
                + std::to_string(::getpid()));
        // Removes a leftover folder of the same name before creating it, so the test starts empty.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        // copy_file throws when the pack is missing beside the binary, so the test fails at
        // construction.
        std::filesystem::copy_file(BinaryDirectory() / "Zori_Lanx.add", m_dir / "Zori_Lanx.add");
    }
    ~ProgramDirectory()
    {
        std::error_code ec;
        // Owner permissions are restored first so a test that locked the folder can't stop
        // removal. The error_code overloads keep the destructor from throwing.
        std::filesystem::permissions(m_dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(m_dir, ec);
    }

    // The trailing slash gives the folder in prefix form, as FoldersBeside takes it.
    std::string Path() const { return m_dir.string() + "/"; }
    std::string File(const std::string& name) const { return (m_dir / name).string(); }
    // A missing file reads as an empty string.
    std::string Read(const std::string& name) const
    {
        std::ifstream in(File(name), std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(File(name)); }

private:
    std::filesystem::path m_dir;
};

} // namespace testsupport
