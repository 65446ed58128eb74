// A child's standard error: dropped for engines, joined to the output for a tool whose error
// line is wanted.

#include "platform/child_process.h"

#include <gtest/gtest.h>

namespace {

using platform::ChildProcess;
using platform::ErrorOutput;

std::vector<std::string> AllLines(ErrorOutput errors)
{
    ChildProcess child;
    std::string error;
    EXPECT_TRUE(child.Start("/bin/sh", { "-c", "echo out; echo err >&2" }, error, errors)) << error;
    std::vector<std::string> lines;
    while (child.WaitReadable(std::chrono::seconds(10)) && child.ReadAvailable(lines)) { }
    child.Finish(std::chrono::seconds(1));
    return lines;
}

TEST(ChildProcess, StandardErrorIsDroppedOrJoinedToTheOutput)
{
    EXPECT_EQ(AllLines(ErrorOutput::Discarded), std::vector<std::string> { "out" });
    EXPECT_EQ(AllLines(ErrorOutput::WithOutput), (std::vector<std::string> { "out", "err" }));
}

} // namespace
