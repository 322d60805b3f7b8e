// When the user-defaults store's changes reach its file: by themselves shortly after they were
// made, and always as a whole, so that a process killed at any instant leaves one complete state.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Support/TestChildProcess.h"
#include "Tests/Support/ThreadSwitchCounts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace
{
using kestrum::test::KillTestChild;
using kestrum::test::ScopedEnvironment;
using kestrum::test::StartTestChild;
using kestrum::test::TemporaryFolder;

class UserDefaultsDurabilityTest : public ::testing::Test
{
protected:
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};

    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }

    // Waits (a generous while, for a loaded machine) until the file holds the key.
    bool FileEventuallyHolds(const std::string& key)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < giveUp)
        {
            if (ReadUserDefaultsFile(GetUserDefaultsPath()).entries.count(key) != 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(UserDefaultsDurabilityTest, AChangeReachesTheFileWithoutASync)
{
    ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', 120)));
    ASSERT_TRUE(FileEventuallyHolds("coins"));
    const StoredUserDefaults stored = ReadUserDefaultsFile(GetUserDefaultsPath()).entries;
    EXPECT_EQ(stored.at("coins").value.integer, 120);

    // A later change gets there too: the timer runs again after each write.
    ASSERT_TRUE(SetUserDefaultString("name", "tapper"));
    EXPECT_TRUE(FileEventuallyHolds("name"));
}

TEST_F(UserDefaultsDurabilityTest, TheTimerWritesNothingInsideAnUpdateAndWritesItWholeAtItsEnd)
{
    HoldUserDefaultsWriteOut();
    ASSERT_TRUE(SetUserDefault("first half", UserDefaultValue::Integer('q', 1)));
    // Well past the timer's delay: it is due, but an update is open.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    EXPECT_EQ(ReadUserDefaultsFile(GetUserDefaultsPath()).state, UserDefaultsFileState::kMissing)
        << "nothing is written inside the update";
    ASSERT_TRUE(SetUserDefault("second half", UserDefaultValue::Integer('q', 2)));
    ReleaseUserDefaultsWriteOut();
    ASSERT_TRUE(FileEventuallyHolds("first half"));
    const StoredUserDefaults stored = ReadUserDefaultsFile(GetUserDefaultsPath()).entries;
    EXPECT_EQ(stored.count("second half"), 1u) << "the update is written whole";

    // Changes made after the snapshot the update's end handed over are written by the next round.
    HoldUserDefaultsWriteOut();
    ASSERT_TRUE(SetUserDefault("later", UserDefaultValue::Integer('q', 3)));
    ReleaseUserDefaultsWriteOut();
    EXPECT_TRUE(FileEventuallyHolds("later"));
}

TEST_F(UserDefaultsDurabilityTest, ChangesBeforeTheWriteLeaveTheTimerAsleep)
{
    // The timer runs and sleeps until a change comes.
    ASSERT_TRUE(SetUserDefault("warm", UserDefaultValue::Integer('q', 0)));
    ASSERT_TRUE(FileEventuallyHolds("warm"));
    const long sleepsBefore = kestrum::test::SettledSleepsOfThreadsNamed("UserDefaults");
    ASSERT_GE(sleepsBefore, 0);
    // A game changes its values many times a second; all of them go out in the one write a second later.
    for (int change = 0; change < 100; ++change)
    {
        ASSERT_TRUE(SetUserDefault("coins", UserDefaultValue::Integer('q', change)));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(FileEventuallyHolds("coins"));
    EXPECT_EQ(ReadUserDefaultsFile(GetUserDefaultsPath()).entries.at("coins").value.integer, 99);
    // Woken by the first change and by its deadline; the write's waits for the disk are sleeps too
    // (about ten here), but nothing near one a change.
    EXPECT_LE(kestrum::test::SettledSleepsOfThreadsNamed("UserDefaults") - sleepsBefore, 25);
}

constexpr char kWriterVariable[] = "KESTRUM_DEFAULTS_WRITER";

// The pair writer, run only as a child of the test below: it stores pairs of equal values and writes
// each pair out.
TEST(UserDefaultsWriterChild, DISABLED_WritesEqualPairsUntilKilled)
{
    for (int64_t pair = 1;; ++pair)
    {
        SetUserDefault("first", UserDefaultValue::Integer('q', pair));
        SetUserDefault("second", UserDefaultValue::Integer('q', pair));
        SynchronizeUserDefaults();
    }
}

TEST_F(UserDefaultsDurabilityTest, AWriterKilledAtAnyInstantLeavesOneCompleteState)
{
    // Whenever the pair writer is killed, the file holds both values of one pair.
    const int delaysInMicroseconds[] = {0, 300, 2000, 10000, 40000};
    for (const int delay : delaysInMicroseconds)
    {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(ReloadUserDefaults());
        std::remove(GetUserDefaultsPath().c_str());
        const pid_t child = StartTestChild("UserDefaultsWriterChild.DISABLED_WritesEqualPairsUntilKilled");
        ASSERT_NE(child, -1);
        ASSERT_TRUE(FileEventuallyHolds("first"));
        usleep(delay);
        const int status = KillTestChild(child);
        EXPECT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself";

        const StoredUserDefaults stored = ReadUserDefaultsFile(GetUserDefaultsPath()).entries;
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_GE(stored.at("first").value.integer, 1);
        EXPECT_EQ(stored.at("first").value.integer, stored.at("second").value.integer);
    }
}

constexpr int kKeysPerWriter = 1000;

// The writer, run only as a child of the test below: it writes generation after generation to
// keys of its own and makes each one durable. A generation is one update: on a loaded machine its
// keys take longer to set than the write timer's delay, and the timer would write half of one.
TEST(UserDefaultsWriterChild, DISABLED_WritesItsOwnKeysUntilKilled)
{
    const char* name = getenv(kWriterVariable);
    ASSERT_NE(name, nullptr);
    for (int64_t generation = 1;; ++generation)
    {
        HoldUserDefaultsWriteOut();
        for (int i = 0; i < kKeysPerWriter; ++i)
            SetUserDefault(std::string(name) + std::to_string(i), UserDefaultValue::Integer('q', generation));
        ReleaseUserDefaultsWriteOut();
        SynchronizeUserDefaults();
    }
}

// Whole when every writer's keys that are there are all there, from one generation.
::testing::AssertionResult IsWhole(const UserDefaultsFileContents& contents)
{
    if (contents.state != UserDefaultsFileState::kRead)
        return ::testing::AssertionFailure() << "the file reads as damaged or unreadable";
    // Every write holds at least its own writer's keys.
    if (contents.entries.size() < kKeysPerWriter)
        return ::testing::AssertionFailure() << "the file holds " << contents.entries.size() << " keys";
    std::map<char, std::vector<int64_t>> byWriter;
    for (const auto& [key, entry] : contents.entries)
        byWriter[key[0]].push_back(entry.value.integer);
    for (const auto& [writer, values] : byWriter)
    {
        if (values.size() != kKeysPerWriter)
            return ::testing::AssertionFailure() << "writer " << writer << " has " << values.size() << " keys";
        for (int64_t value : values)
        {
            if (value != values[0])
                return ::testing::AssertionFailure() << "writer " << writer << " mixes generations";
        }
    }
    return ::testing::AssertionSuccess();
}

// The writer processes of one trial; whatever ends the trial kills and reaps them.
class Writers
{
public:
    ~Writers()
    {
        for (pid_t writer : m_Running)
        {
            kill(writer, SIGKILL);
            waitpid(writer, nullptr, 0);
        }
    }
    void Start(const char* name)
    {
        const pid_t writer =
            StartTestChild("UserDefaultsWriterChild.DISABLED_WritesItsOwnKeysUntilKilled", {{kWriterVariable, name}});
        if (writer > 0)
            m_Running.push_back(writer);
    }
    size_t Count() const { return m_Running.size(); }
    // Kills every writer at once; true when each was still writing.
    bool KillAll()
    {
        for (pid_t writer : m_Running)
            kill(writer, SIGKILL);
        bool allKilled = true;
        for (pid_t writer : m_Running)
        {
            int status = 0;
            allKilled = waitpid(writer, &status, 0) == writer && WIFSIGNALED(status) && allKilled;
        }
        m_Running.clear();
        return allKilled;
    }

private:
    std::vector<pid_t> m_Running;
};

TEST_F(UserDefaultsDurabilityTest, ASecondProcessOnAStoreInUseWritesNothingAndTheFirstNeverTearsItWhenKilled)
{
    for (int trial = 0; trial < 3; ++trial)
    {
        SCOPED_TRACE(trial);
        ASSERT_TRUE(ReloadUserDefaults());
        std::remove(GetUserDefaultsPath().c_str());
        Writers writers;
        writers.Start("a");
        ASSERT_TRUE(FileEventuallyHolds("a0"));
        // The second one finds the store in use: it plays on in memory and never writes.
        writers.Start("b");
        ASSERT_EQ(writers.Count(), 2u);
        // Readers see only whole files of the first writer's while both run. A writer that wrote
        // the file in place showed a torn one within 74 reads of the first trial in 20 runs of 20.
        for (int read = 0; read < 200; ++read)
        {
            const UserDefaultsFileContents contents = ReadUserDefaultsFile(GetUserDefaultsPath());
            ASSERT_TRUE(IsWhole(contents)) << "read " << read;
            ASSERT_EQ(contents.entries.count("b0"), 0u) << "read " << read;
        }
        EXPECT_TRUE(writers.KillAll()) << "a writer stopped by itself";
        EXPECT_TRUE(IsWhole(ReadUserDefaultsFile(GetUserDefaultsPath())));
        EXPECT_EQ(ReadUserDefaultsFile(GetUserDefaultsPath()).entries.size(), static_cast<size_t>(kKeysPerWriter));
    }
}
}
