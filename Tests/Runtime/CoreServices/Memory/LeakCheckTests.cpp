// Every test program fails a test that leaves memory behind: the leak checker sees the blocks of the
// system-heap allocators, and the test programs' own check sees the temporary allocators' blocks.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
void* volatile g_Forgotten = nullptr;

// The programs below are run by the check only, each in a process of its own.
TEST(LeakCheck, DISABLED_LeavesANewBlock)
{
    g_Forgotten = new int[4];
    g_Forgotten = nullptr;
}

TEST(LeakCheck, DISABLED_LeavesATempAllocBlock)
{
    g_Forgotten = KS_MALLOC(100, MemoryLabel::TempAlloc);
    g_Forgotten = nullptr;
}

TEST(LeakCheck, DISABLED_LeavesATempJobAllocBlock)
{
    g_Forgotten = KS_MALLOC(100, MemoryLabel::TempJobAlloc);
    g_Forgotten = nullptr;
}

TEST(LeakCheck, DISABLED_GivesEverythingBack)
{
    for (MemoryLabel label : {MemoryLabel::Default, MemoryLabel::TempAlloc, MemoryLabel::TempJobAlloc})
        KS_FREE(KS_MALLOC(100, label), label);
    delete[] new int[4];
}

struct Outcome
{
    bool passed;
    std::string output;
};

// Runs one disabled test of this program in a process of its own, with the leak checker on.
Outcome RunAlone(const std::string& test)
{
    char program[4096];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof(program) - 1);
    if (length <= 0)
        return {false, "the program's own path cannot be read"};
    program[length] = '\0';
    const std::string command = "ASAN_OPTIONS=detect_leaks=1 '" + std::string(program) +
                                "' --gtest_also_run_disabled_tests --gtest_filter=LeakCheck." + test + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return {false, "the program cannot be started"};
    Outcome outcome{false, ""};
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        outcome.output.append(buffer, count);
    const int status = pclose(pipe);
    outcome.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return outcome;
}

TEST(LeakCheck, ATestThatLeavesABlockBehindFails)
{
    const struct
    {
        const char* test;
        bool passes;
        const char* report; // null: nothing to find
    } rows[] = {
#if defined(__SANITIZE_ADDRESS__)
        {"DISABLED_LeavesANewBlock", false, "detected memory leaks"},
#endif
        {"DISABLED_LeavesATempAllocBlock", false, "The test left 100 bytes of TempAlloc blocks"},
        {"DISABLED_LeavesATempJobAllocBlock", false, "The test left 1 TempJobAlloc blocks"},
        {"DISABLED_GivesEverythingBack", true, nullptr},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.test);
        const Outcome outcome = RunAlone(row.test);
        EXPECT_EQ(outcome.passed, row.passes) << outcome.output;
        if (row.report != nullptr)
        {
            EXPECT_NE(outcome.output.find(row.report), std::string::npos) << outcome.output;
        }
    }
}
}
