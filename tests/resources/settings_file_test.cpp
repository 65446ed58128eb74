/*
 * Exercises DecomposeSettingsLine and SettingsFile against real files in a fresh temporary folder
 * for each test. DecomposeSettingsLine is checked on its own through a parameter table. The
 * fixture tests write raw bytes with Put, let SettingsFile read or write, and then compare the
 * file's exact bytes through Bytes. Reads go through ReadSetting or ReadBoolSetting, which take a
 * default; writes go through WriteSetting, which returns false on failure. An optional callback
 * receives a message whenever the file cannot be used. Keys and values are passed as UTF-8
 * strings, while the file holds one byte for each accented letter.
 */
#include "resources/settings_file.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#if defined(__unix__)
#include <sys/stat.h>
#endif

namespace {

using resources::DecomposeSettingsLine;
using resources::SettingsFile;

// One input line together with the three parts DecomposeSettingsLine is expected to return for it.
struct LineCase {
    const char* line;
    const char* key;
    const char* value;
    const char* tail;
};

class SettingsLineDecomposition : public testing::TestWithParam<LineCase> { };

TEST_P(SettingsLineDecomposition, SplitsByLastEqualsAndLastSemicolon)
{
    const LineCase& c = GetParam();
    const auto parts = DecomposeSettingsLine(c.line);
    EXPECT_EQ(parts.key, c.key);
    EXPECT_EQ(parts.value, c.value);
    EXPECT_EQ(parts.tail, c.tail);
}

// The key is what stands before the last ':=', and the value runs from there to the last ';' after
// it. The tail is what follows the last ';', or the whole line when there is none. So 'Key:=value'
// keeps its key but has an empty value and the whole line as its tail. 'a=b:=c;d;e' gives key
// 'a=b', value 'c;d' and tail 'e'. In 'k;:=v' the semicolon comes before ':=', so the value is
// empty and the tail is ':=v'.
INSTANTIATE_TEST_SUITE_P(Lines, SettingsLineDecomposition,
    testing::Values(LineCase { "Trg_Kinfo:=True;", "Trg_Kinfo", "True", "" },
        LineCase { "Ip_c\xEDm:=10.0.0.1; last used", "Ip_c\xEDm", "10.0.0.1", " last used" },
        LineCase { "", "", "", "" }, LineCase { "no separators", "", "", "no separators" },
        LineCase { "Key:=value", "Key", "", "Key:=value" },
        LineCase { "a=b:=c;d;e", "a=b", "c;d", "e" }, LineCase { "x=;", "", "", "" },
        LineCase { "k:=;", "k", "", "" }, LineCase { "k;:=v", "k;", "", ":=v" }));

class SettingsFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the run's random seed with the test name, so repeated or parallel
        // runs do not share files. remove_all first clears anything an earlier run left under the
        // same name.
        dir = std::filesystem::temp_directory_path()
            / ("lanx_settings_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed())
                + "_" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "Zori_Lanx.ini").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Reads the whole file in binary mode, so CRLF pairs and single-byte letters are compared
    // exactly.
    std::string Bytes() const
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Replaces the file's content with the given bytes, again without newline translation.
    void Put(const std::string& bytes) const
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    std::filesystem::path dir;
    std::string path;
};

TEST_F(SettingsFileTest, MissingFileGivesDefaults)
{
    SettingsFile settings(path);
    // With no file, each read returns its default, and the default of ReadBoolSetting is true.
    EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Server");
    EXPECT_TRUE(settings.ReadBoolSetting("Trg_Kinfo"));
}

TEST_F(SettingsFileTest, WritesGrowAndReplaceLinesInCodePage1250)
{
    SettingsFile settings(path);
    // A write to a missing file creates it with a single line and no trailing CRLF. A new key is
    // then appended after a CRLF, again with none at the end.
    ASSERT_TRUE(settings.WriteSetting("ServerNév", "Péter"));
    EXPECT_EQ(Bytes(), "ServerN\xE9v:=P\xE9ter;");
    ASSERT_TRUE(settings.WriteSetting("KliensNév", "Ödön"));
    EXPECT_EQ(Bytes(), "ServerN\xE9v:=P\xE9ter;\r\nKliensN\xE9v:=\xD6\x64\xF6n;");
    // Replacing an existing key rewrites every line, so from then on each line ends in CRLF.
    ASSERT_TRUE(settings.WriteSetting("ServerNév", "Anna"));
    EXPECT_EQ(Bytes(), "ServerN\xE9v:=Anna;\r\nKliensN\xE9v:=\xD6\x64\xF6n;\r\n");
    EXPECT_EQ(settings.ReadSetting("KliensNév", "Kliens"), "Ödön");
    EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Anna");
}

TEST_F(SettingsFileTest, RewritingKeepsTailsWithinTheLineLimit)
{
    Put("Ip_c\xEDm:=old;  remark\r\nTrg_Kinfo:=True;" + std::string(90, 'x') + "\r\n");
    SettingsFile settings(path);
    ASSERT_TRUE(settings.WriteSetting("Ip_cím", "192.168.1.20"));
    ASSERT_TRUE(settings.WriteSetting("Trg_Kinfo", "False"));
    // The first line's tail '  remark' survives the rewrite. The second line becomes the 17 bytes
    // of 'Trg_Kinfo:=False;' plus 90 tail bytes, 107 in all, and the written line is cut to its
    // first 80 bytes.
    const std::string expectedKinfo = ("Trg_Kinfo:=False;" + std::string(90, 'x')).substr(0, 80);
    EXPECT_EQ(Bytes(), "Ip_c\xEDm:=192.168.1.20;  remark\r\n" + expectedKinfo + "\r\n");
}

TEST_F(SettingsFileTest, KeysMatchExactlyFirstLineReadsAndEveryLineIsWritten)
{
    // Key matching is case-sensitive, so 'trg_kinfo' never matches. A read takes the first
    // matching line (False), while a write replaces every matching line and leaves the others as
    // they were.
    Put("trg_kinfo:=False;\r\nTrg_Kinfo:=False;\r\nTrg_Kinfo:=True;");
    SettingsFile settings(path);
    EXPECT_FALSE(settings.ReadBoolSetting("Trg_Kinfo"));
    ASSERT_TRUE(settings.WriteSetting("Trg_Kinfo", "True"));
    EXPECT_EQ(Bytes(), "trg_kinfo:=False;\r\nTrg_Kinfo:=True;\r\nTrg_Kinfo:=True;\r\n");
    // After the file is replaced from outside, the read follows the new content: no line matches,
    // so it returns the default true.
    Put("trg_kinfo:=False;");
    EXPECT_TRUE(settings.ReadBoolSetting("Trg_Kinfo"));
}

TEST_F(SettingsFileTest, LinesWithoutSeparatorsAreNormalised)
{
    // The empty first line has no parts and is written back as ':='. The second line lacks a ';',
    // so its value reads as empty and its whole text is the tail. Rewriting it puts the new
    // 'key:=value;' in front of that tail.
    Put("\r\nKliensN\xE9v:=Bea\r\n");
    SettingsFile settings(path);
    EXPECT_EQ(settings.ReadSetting("KliensNév", "Kliens"), "");
    ASSERT_TRUE(settings.WriteSetting("KliensNév", "Bea"));
    EXPECT_EQ(Bytes(), ":=;\r\nKliensN\xE9v:=Bea;KliensN\xE9v:=Bea\r\n");
}

TEST_F(SettingsFileTest, UnusableFileIsReportedAndLeftAlone)
{
    std::string reported;
    std::filesystem::create_directory(path); // a directory where the file should be
    SettingsFile settings(path, [&](const std::string& m) { reported = m; });
    // A directory at the path makes both the read and the write report through the callback. The
    // read still returns its default, and the write neither removes nor replaces the directory.
    EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Server");
    EXPECT_NE(reported, "");
    reported.clear();
    EXPECT_FALSE(settings.WriteSetting("ServerNév", "X"));
    EXPECT_NE(reported, "");
    EXPECT_TRUE(std::filesystem::is_directory(path));
}

TEST_F(SettingsFileTest, FirstWriteMakesTheMissingFolderAndAFileInTheWayIsReported)
{
    // An installed copy's settings folder does not exist before the first setting.
    const std::string nested = (dir / "config" / "zori-lanx" / "Zori_Lanx.ini").string();
    SettingsFile settings(nested);
    EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Server");
    // Reading alone creates no folders; the first successful write creates the whole missing chain
    // of parent folders.
    EXPECT_FALSE(std::filesystem::exists(dir / "config"));
    ASSERT_TRUE(settings.WriteSetting("ServerNév", "Anna"));
    EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Anna");

    Put("kept");
    std::string reported;
    // Here the parent of the target is a regular file, so the folder chain cannot be made. The
    // write fails and reports, and the file in the way keeps its content.
    SettingsFile blocked((dir / "Zori_Lanx.ini" / "Zori_Lanx.ini").string(),
        [&](const std::string& m) { reported = m; });
    EXPECT_FALSE(blocked.WriteSetting("ServerNév", "X"));
    EXPECT_NE(reported, "");
    EXPECT_EQ(Bytes(), "kept");
}

// What may stand where the settings file should be; each is an unreadable file.
struct UnusableCase {
    const char* name;
    // Builds the unusable object at the given path, which the loop has emptied first.
    std::function<void(const std::string&)> make;
};

TEST_F(SettingsFileTest, OnlyASmallRegularFileIsRead)
{
    const UnusableCase cases[] = {
        { "Folder", [](const std::string& p) { std::filesystem::create_directory(p); } },
        { "Oversized",
            [](const std::string& p) {
                std::ofstream(p, std::ios::binary) << "ServerN\xE9v:=Anna;\r\n";
                // This is one byte past 4 MiB (4u << 20 is 4194304), so a file of this size is
                // refused even though its first line is a valid setting.
                std::filesystem::resize_file(p, (4u << 20) + 1);
            } },
#if defined(__unix__)
        { "NamedPipe", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); } },
        { "LinkToDevZero",
            [](const std::string& p) { std::filesystem::create_symlink("/dev/zero", p); } },
#endif
    };
    for (const UnusableCase& c : cases) {
        // Clears what the previous case built, since each make expects nothing at the path.
        std::filesystem::remove_all(path);
        c.make(path);
        std::string reported;
        SettingsFile settings(path, [&](const std::string& m) { reported = m; });
        EXPECT_EQ(settings.ReadSetting("ServerNév", "Server"), "Server") << c.name;
        // The read reports exactly this message with the path appended.
        EXPECT_EQ(reported, "A beállítások fájlja nem olvasható: " + path) << c.name;
        reported.clear();
        // Nothing replaces what stands there.
        EXPECT_FALSE(settings.WriteSetting("ServerNév", "X")) << c.name;
        EXPECT_NE(reported, "") << c.name;
        // symlink_status looks at the link itself, so a link to /dev/zero is not taken for a
        // regular file. Because of the &&, file_size runs only for a regular file. The check fails
        // only if a small regular file, such as a freshly written settings file, now stands at the
        // path.
        EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))
            && std::filesystem::file_size(path) < 100)
            << c.name;
    }
}

} // namespace
