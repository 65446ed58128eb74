#include "platform/single_instance.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

TEST(SingleInstanceGuard, SecondHolderInAnotherProcessIsRefusedUntilTheFirstEnds)
{
    const std::string dir = std::filesystem::temp_directory_path().string();
    auto first = std::make_unique<platform::SingleInstanceGuard>("lanx_guard_test", dir);
    ASSERT_TRUE(first->Acquired());

    // flock belongs to the open file, so ask from a child process as a second copy would.
    auto childAcquires = [&dir] {
        const pid_t pid = fork();
        if (pid == 0) {
            platform::SingleInstanceGuard second("lanx_guard_test", dir);
            _exit(second.Acquired() ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };
    EXPECT_FALSE(childAcquires());
    first.reset();
    EXPECT_TRUE(childAcquires());
}

} // namespace
