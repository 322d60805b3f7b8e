#include "Platform/Corvane/Collector.h"
#include "Runtime/CoreServices/Memory/BaseAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryManager.h"
#include "Runtime/CoreServices/Memory/ThreadsafeLinearAllocator.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestFolderFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

namespace
{
// The per-thread temporary stacks and the job allocator serve their blocks out of large blocks of
// their own, where the leak checker cannot tell a live block from a forgotten one: a test gives
// back every temporary block it takes before it ends.
class TemporaryMemoryCheck : public ::testing::EmptyTestEventListener
{
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_Before = Holdings(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        // End events reach this listener before the result printer, so the failure is the test's.
        const Held after = Holdings();
        if (after.tempBytes > m_Before.tempBytes)
            ADD_FAILURE() << "The test left " << after.tempBytes - m_Before.tempBytes << " bytes of TempAlloc blocks";
        if (after.jobBlocks > m_Before.jobBlocks)
            ADD_FAILURE() << "The test left " << after.jobBlocks - m_Before.jobBlocks << " TempJobAlloc blocks";
    }

private:
    struct Held
    {
        size_t tempBytes = 0;
        int64_t jobBlocks = 0;
    };

    static Held Holdings()
    {
        const MemoryLabelManager& manager = GetMemoryLabelManager();
        Held held;
        held.tempBytes = manager.GetAllocator(MemoryLabel::TempAlloc)->GetAllocatedMemorySize();
        // The job allocator counts its live blocks per block; its used bytes only fall when a
        // block is recycled.
        if (const auto* jobs =
                dynamic_cast<const ThreadsafeLinearAllocator*>(manager.GetAllocator(MemoryLabel::TempJobAlloc)))
        {
            for (int32_t block = 0; block < jobs->GetBlockCount(); ++block)
                held.jobBlocks += jobs->GetLiveAllocations(block);
            held.jobBlocks += jobs->GetOverflowCount();
        }
        return held;
    }

    Held m_Before;
};

// Test runs never read or write the preferences or the keychain of the person running them, nor
// share them with a test program running at the same time: the program and every player it starts
// use a configuration and data folder of their own. Their temporary folders live beside it, so that
// what a child killed on purpose leaves behind goes with the rest when the program ends.
class PrivateFolders
{
public:
    PrivateFolders()
    {
        // A test program started by a test keeps the folders that test gave it.
        if (std::getenv(kMarker) != nullptr)
            return;
        std::string pattern = kestrum::test::TemporaryRoot() + "/kestrum-test-program-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        m_Path = pattern;
        const std::string configuration = m_Path + "/configuration";
        const std::string temporaries = m_Path + "/temporary";
        // Other users may pass through to the temporary folders (a test that plays as an unprivileged
        // user opens a file in one), not list them; the configuration stays the program's own.
        namespace fs = std::filesystem;
        const fs::perms passable = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
        std::error_code failed;
        if (!fs::create_directory(configuration, failed) || !fs::create_directory(temporaries, failed))
            return;
        fs::permissions(configuration, fs::perms::owner_all, failed);
        fs::permissions(m_Path, passable, failed);
        fs::permissions(temporaries, passable, failed);
        setenv("XDG_CONFIG_HOME", configuration.c_str(), 1);
        setenv("XDG_DATA_HOME", configuration.c_str(), 1);
        setenv("TMPDIR", temporaries.c_str(), 1);
        setenv(kMarker, "1", 1);
    }
    ~PrivateFolders()
    {
        std::error_code ignored;
        if (!m_Path.empty())
            std::filesystem::remove_all(m_Path, ignored);
    }
    PrivateFolders(const PrivateFolders&) = delete;
    PrivateFolders& operator=(const PrivateFolders&) = delete;

private:
    static constexpr char kMarker[] = "KESTRUM_TEST_CONFIGURATION";
    std::string m_Path;
};

// Takes "--kestrum_test_folder=<folder below Tests/>" out of the arguments, before GoogleTest reads
// them (a death test's child then runs its one test by name alone).
std::optional<std::string> TakeTestFolderOption(int& argc, char** argv)
{
    static constexpr char kOption[] = "--kestrum_test_folder=";
    std::optional<std::string> folder;
    int kept = 1;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strncmp(argv[i], kOption, sizeof(kOption) - 1) == 0)
            folder = argv[i] + sizeof(kOption) - 1;
        else
            argv[kept++] = argv[i];
    }
    argc = kept;
    argv[argc] = nullptr;
    return folder;
}

// KESTRUM_COLLECT_EVERY_ALLOCATION=1 makes the script runtime run a full collection before every
// script allocation, so that an object kept only where the collector does not look (a member of
// memory from plain new, a standard container, a lambda's capture) is collected at once and its
// use fails where it lies, not now and then under load. Slow: run one folder, or a filter, at a time.
void ApplyCollectEveryAllocationSwitch()
{
    const char* value = std::getenv("KESTRUM_COLLECT_EVERY_ALLOCATION");
    if (value != nullptr && std::strcmp(value, "1") == 0)
        corvane::SetCollectOnEveryAllocation(true);
}
}

// The entry point of every test program. The memory manager is started before the first test, as
// the player starts it before anything else, so every test runs against the real allocators; and
// since those give each block a system-heap block of its own, the leak checker sees every block a
// test leaves behind. A program holds the tests of several folders; given a folder, it runs that
// folder's tests only.
int main(int argc, char** argv)
{
    const std::optional<std::string> folder = TakeTestFolderOption(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (folder && !kestrum::test::RunOnlyTestsOfFolder(*folder))
        return 1;
    const PrivateFolders folders;
    ApplyCollectEveryAllocationSwitch();
    // A death-test child that re-runs this program for one test starts bare, as a fresh process
    // does, so that tests of start-up itself can run there.
    if (GTEST_FLAG_GET(internal_run_death_test).empty())
    {
        kestrum::test::EnsureMemoryManagerStarted();
        ::testing::UnitTest::GetInstance()->listeners().Append(new TemporaryMemoryCheck);
    }
    return RUN_ALL_TESTS();
}
