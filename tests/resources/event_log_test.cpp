/*
 * Checks EventLogBuffer: Append joins the time and the text with a space and returns the stored
 * line, Bytes holds every line in code page 1250 ending in CR LF, over-long lines are cut to
 * MaxLogLine, and SaveTo overwrites a file or fills in an error message.
 */
#include "resources/event_log.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

namespace {

TEST(EventLogBuffer, StoresTimeStampedCp1250LinesWithCrLf)
{
    resources::EventLogBuffer log;
    EXPECT_EQ(
        log.Append("10:02:03", "Log started 2026. 12. 14."), "10:02:03 Log started 2026. 12. 14.");
    // The accented letters arrive as UTF-8 but are stored as single bytes.
    log.Append("10:02:09", "Nem várt leállítás az X gombbal");
    EXPECT_EQ(log.Bytes(),
        "10:02:03 Log started 2026. 12. 14.\r\n"
        "10:02:09 Nem v\xE1rt le\xE1ll\xEDt\xE1s az X gombbal\r\n");
}

TEST(EventLogBuffer, CutsLongLinesToTheLimitInCharacters)
{
    resources::EventLogBuffer log;
    // The returned line, time stamp included, is cut to exactly MaxLogLine characters.
    EXPECT_EQ(log.Append("1:00:00", std::string(300, 'x')).size(), resources::MaxLogLine);
    std::string accented;
    for (int i = 0; i < 300; ++i)
        accented += "ő";
    resources::EventLogBuffer hungarian;
    hungarian.Append("1:00:00", accented);
    // Three hundred two-byte UTF-8 letters are cut by characters, and each takes one byte once
    // stored, so the line is MaxLogLine bytes plus the CR LF.
    EXPECT_EQ(hungarian.Bytes().size(), resources::MaxLogLine + 2);
    EXPECT_EQ(hungarian.Bytes().substr(resources::MaxLogLine), "\r\n");
}

TEST(EventLogBuffer, SaveReplacesTheFileAndReportsFailure)
{
    const auto dir = std::filesystem::temp_directory_path() / "lanx_log_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / resources::LogFileName(true)).string();
    {
        // The old file is longer than the new content, so a matching read shows SaveTo truncated
        // it rather than writing over its start.
        std::ofstream old(path);
        old << "an older run, much longer than the new one\r\n";
    }
    resources::EventLogBuffer log;
    log.Append("9:00:00", "Log ended");
    std::string error;
    ASSERT_TRUE(log.SaveTo(path, error));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_EQ(s.str(), "9:00:00 Log ended\r\n");
    // A directory that does not exist makes the save fail with a non-empty message.
    EXPECT_FALSE(log.SaveTo((dir / "missing" / "x.log").string(), error));
    EXPECT_NE(error, "");
    std::filesystem::remove_all(dir);
}

} // namespace
