// When the user-defaults store's changes reach its file: by themselves shortly after they were
// made, and always as a whole, so that a process killed at any instant leaves one complete state.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace
{
using kestrum::test::ScopedEnvironment;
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
            if (ReadUserDefaultsFile(GetUserDefaultsPath()).count(key) != 0)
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
    const StoredUserDefaults stored = ReadUserDefaultsFile(GetUserDefaultsPath());
    EXPECT_EQ(stored.at("coins").value.integer, 120);

    // A later change gets there too: the timer runs again after each write.
    ASSERT_TRUE(SetUserDefaultString("name", "tapper"));
    EXPECT_TRUE(FileEventuallyHolds("name"));
}

TEST_F(UserDefaultsDurabilityTest, AWriterKilledAtAnyInstantLeavesOneCompleteState)
{
    // The child stores pairs of equal values and writes each pair out; whenever it is killed, the
    // file holds both values of one pair.
    const int delaysInMicroseconds[] = {0, 300, 2000, 10000, 40000};
    for (const int delay : delaysInMicroseconds)
    {
        SCOPED_TRACE(delay);
        ASSERT_TRUE(ReloadUserDefaults());
        std::remove(GetUserDefaultsPath().c_str());
        const pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0)
        {
            for (int64_t pair = 1;; ++pair)
            {
                SetUserDefault("first", UserDefaultValue::Integer('q', pair));
                SetUserDefault("second", UserDefaultValue::Integer('q', pair));
                SynchronizeUserDefaults();
            }
        }
        ASSERT_TRUE(FileEventuallyHolds("first"));
        usleep(delay);
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status));

        const StoredUserDefaults stored = ReadUserDefaultsFile(GetUserDefaultsPath());
        ASSERT_EQ(stored.size(), 2u);
        EXPECT_GE(stored.at("first").value.integer, 1);
        EXPECT_EQ(stored.at("first").value.integer, stored.at("second").value.integer);
    }
}
}
