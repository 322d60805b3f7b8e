/*
 * Checks services that answer from the operating system, the environment and the disk, so the
 * expected values come from kernel calls or from variables the tests set themselves. The folder
 * and identifier tests change the environment and ask again, while the cached caches folder needs
 * a process of its own. The user-defaults tests share one process-wide store, which their fixture
 * points at a temporary folder. There a change is first held in memory, SynchronizeUserDefaults
 * writes it out, and ReloadUserDefaults makes the store forget what it holds, so that the next
 * lookup reads the file.
 */
#include "Classes/Kestrum/PlatformFolders.h"
#include "Classes/Kestrum/PlatformIdentifiers.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/UserDefaults.h"
#include "Tests/Support/ScopedFileSizeLimit.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ftw.h>
#include <iterator>
#include <limits>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

TEST(PlatformServices, ProcessorCountAndTime)
{
    // The processors this process may run on (a CPU mask from taskset or a container's cpuset
    // counts, not every processor online).
    cpu_set_t usable;
    CPU_ZERO(&usable);
    // A pid of 0 asks for the caller's own mask. Its set bits are the expected count: a run pinned
    // to 2 of 8 processors has to get 2.
    ASSERT_EQ(sched_getaffinity(0, sizeof(usable), &usable), 0);
    EXPECT_EQ(GetProcessorCount(), CPU_COUNT(&usable));
    const double first = GetTimeSinceStartup();
    // The second reading must be strictly greater, so the clock gets 2 ms to move on.
    usleep(2000);
    const double second = GetTimeSinceStartup();
    EXPECT_GE(first, 0.0);
    EXPECT_GT(second, first);
    NotifySceneChange();
}

TEST(PlatformFolders, FromTheEnvironment)
{
    // This guard spans the whole test, because the identifier is the last component of each folder
    // below; the inner blocks swap only the base folders.
    ScopedEnvironment bundle("KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper");
    {
        ScopedEnvironment data("XDG_DATA_HOME", "/data/home");
        ScopedEnvironment cache("XDG_CACHE_HOME", "/cache/home");
        EXPECT_EQ(FindDocumentsFolder(), "/data/home/com.example.tapper");
        EXPECT_EQ(FindCachesFolder(), "/cache/home/com.example.tapper");
    }
    {
        // Unset or relative variables fall back to the home folder.
        ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        // By the XDG convention a base folder must be an absolute path, so a relative value counts
        // as unset and the result is built from HOME.
        ScopedEnvironment cache("XDG_CACHE_HOME", "relative/path");
        ScopedEnvironment home("HOME", "/home/player");
        EXPECT_EQ(FindDocumentsFolder(), "/home/player/.local/share/com.example.tapper");
        EXPECT_EQ(FindCachesFolder(), "/home/player/.cache/com.example.tapper");
    }
    {
        ScopedEnvironment data("XDG_DATA_HOME", nullptr);
        // With neither variable there is no base to build on. The answer is then an empty string
        // and not a path relative to the working directory.
        ScopedEnvironment home("HOME", nullptr);
        EXPECT_EQ(FindDocumentsFolder(), "");
    }
    // The cached lookup is one folder, the same object every time.
    EXPECT_EQ(&GetDocumentsFolder(), &GetDocumentsFolder());
}

TEST(PlatformFoldersDeathTest, TheCachesFolderIsTheEnvironmentsAtTheFirstAskForTheWholeRun)
{
    // A fresh process, in which nothing has asked yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program anew for the child, so a folder cached by an
    // earlier test is not inherited. Both comparisons are folded into the exit status, which is 0
    // only if the first answer came from the environment and outlived the change to /elsewhere.
    EXPECT_EXIT(
        {
            setenv("KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper", 1);
            setenv("XDG_CACHE_HOME", "/cache/home", 1);
            const bool fromEnvironment = GetCachesFolder() == "/cache/home/com.example.tapper";
            setenv("XDG_CACHE_HOME", "/elsewhere", 1);
            const bool kept = GetCachesFolder() == "/cache/home/com.example.tapper";
            std::exit(fromEnvironment && kept ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(PlatformIdentifiers, BundleAndAdvertisingIdentifiers)
{
    {
        ScopedEnvironment bundle("KESTRUM_BUNDLE_IDENTIFIER", nullptr);
        EXPECT_EQ(GetConfiguredBundleIdentifier(), "com.kestrum.player");
    }
    ScopedEnvironment bundle("KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper");
    // An empty string is filled from the configured identifier and the same text is returned. A
    // string that already holds something wins over the environment, as "already.set" shows.
    std::string stored;
    EXPECT_EQ(GetBundleIdentifier(stored), "com.example.tapper");
    EXPECT_EQ(stored, "com.example.tapper");
    stored = "already.set";
    EXPECT_EQ(GetBundleIdentifier(stored), "already.set");

    // Both outputs start with values the call must not leave behind: it reports success and still
    // has to overwrite them with an empty identifier and no tracking.
    std::string identifier = "stale";
    bool tracking = true;
    EXPECT_TRUE(QueryAdvertisingIdentifier(identifier, tracking));
    EXPECT_EQ(identifier, "");
    EXPECT_FALSE(tracking);
}

TEST(PlatformIdentifiers, GUIDsAreRandomVersionFour)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i)
    {
        uint8_t bytes[16];
        ASSERT_TRUE(CreateGUID(bytes));
        // The version is the upper half of byte 6 and the variant the top two bits of byte 8. For
        // example 0x4A >> 4 is 4, and 0xBF >> 6 is 2.
        EXPECT_EQ(bytes[6] >> 4, 4);
        EXPECT_EQ(bytes[8] >> 6, 2);
        // The length is passed explicitly, since a GUID may contain zero bytes that would
        // otherwise end the string early.
        seen.insert(std::string(reinterpret_cast<char*>(bytes), 16));
    }
    // Version and variant leave 122 random bits, so a repeat among 64 GUIDs would point to a
    // broken random source and not to chance.
    EXPECT_EQ(seen.size(), 64u);
}

class UserDefaultsTest : public ::testing::Test
{
protected:
    // Declared before config, whose initializer takes its path. Members are destroyed in reverse
    // order, so the variables are released before the folder goes.
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};

    // The store writes out what it holds and forgets it while the folder is still there.
    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }
};

TEST_F(UserDefaultsTest, ValuesSurviveInAPrivateFile)
{
    EXPECT_EQ(GetUserDefaultsPath(), folder.Path() + "/com.example.tapper/UserDefaults.txt");
    EXPECT_EQ(GetUserDefaultString("missing", "fallback"), "fallback");

    // The rows use the characters the file format itself relies on: "=" parts key from value, a
    // line feed ends an entry and a backslash starts an escape. Empty keys and empty values count
    // as ordinary entries.
    const struct
    {
        const char* key;
        const char* value;
    } rows[] = {
        {"plain", "value"},
        {"a=b", "c=d"},
        {"line\nbreak", "two\nlines\r\n"},
        {"back\\slash", "\\n is not a line break"},
        {"", "empty key"},
        {"empty value", ""},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(SetUserDefaultString(row.key, row.value));
    ASSERT_TRUE(SetUserDefaultString("plain", "replaced"));
    for (const auto& row : rows)
    {
        // Only the "plain" row was set a second time, so it alone expects the later value. The key
        // is wrapped in a std::string because comparing two char pointers would compare addresses.
        const std::string expected = std::string(row.key) == "plain" ? "replaced" : row.value;
        EXPECT_EQ(GetUserDefaultString(row.key, "?"), expected) << row.key;
    }

    ASSERT_TRUE(SynchronizeUserDefaults());
    struct stat info;
    ASSERT_EQ(stat(GetUserDefaultsPath().c_str(), &info), 0);
    // The mask drops the file type bits, and 0600 leaves reading and writing to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // No temporary file is left: the folder holds the store and its lock.
    const std::string path = GetUserDefaultsPath();
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path.substr(0, path.rfind('/'))))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted before they are compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"UserDefaults.txt", "UserDefaults.txt.lock"}));
}

TEST_F(UserDefaultsTest, AStoreThatCannotBeWrittenPlaysOnInMemoryAndNeverClaimsItsChangesKept)
{
    // The bundle folder's place is taken by a file, so no store can be written there.
    const std::string blocker = folder.Path() + "/com.example.tapper";
    FILE* file = fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    // Makes the store forget any earlier look at the folder, so that its next use meets the
    // blocked path.
    ASSERT_TRUE(ReloadUserDefaults());
    EXPECT_TRUE(SetUserDefaultString("key", "value"));
    EXPECT_EQ(GetUserDefaultString("key", "default"), "value");
    EXPECT_FALSE(SynchronizeUserDefaults());
    struct stat info;
    ASSERT_EQ(stat(blocker.c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode) && info.st_size == 0) << "the file in the folder's place is left as it is";
    // This succeeds although the value never reached the disk. In the next test, where a write
    // fails part way, the reload is refused instead.
    ASSERT_TRUE(ReloadUserDefaults());
    ASSERT_EQ(unlink(blocker.c_str()), 0);
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheChangesUntilTheStoreCanBeWritten)
{
    ASSERT_TRUE(SetUserDefaultString("key", "value"));
    {
        // The new file cannot be written in full.
        const kestrum::test::ScopedFileSizeLimit limit(8);
        // The format line that begins a store file is already 11 bytes long, so no write can
        // finish under a limit of 8.
        EXPECT_FALSE(SynchronizeUserDefaults());
        EXPECT_FALSE(ReloadUserDefaults()) << "unwritten changes are not forgotten";
    }
    EXPECT_EQ(GetUserDefaultString("key", "default"), "value");

    // The limit has ended with its block, and the change held since the failed write goes out
    // without being set again. The reload after it makes the last lookup read the file.
    EXPECT_TRUE(SynchronizeUserDefaults());
    ASSERT_TRUE(ReloadUserDefaults());
    EXPECT_EQ(GetUserDefaultString("key", "default"), "value");
}

TEST_F(UserDefaultsTest, NumbersReadBackAsWrittenAndAnUnreadableEntrySurvivesARewrite)
{
    // Each value breaks under a careless conversion. Subnormals make strtod report a range error,
    // 0.1f differs from the double 0.1, and the largest int64_t, 9223372036854775807, has no exact
    // double.
    const struct
    {
        const char* key;
        UserDefaultValue value;
    } rows[] = {
        {"subnormal double", UserDefaultValue::Real('d', std::numeric_limits<double>::denorm_min())},
        {"subnormal float", UserDefaultValue::Real('f', std::numeric_limits<float>::denorm_min())},
        {"a float's own value", UserDefaultValue::Real('f', 0.1f)},
        {"largest double", UserDefaultValue::Real('d', std::numeric_limits<double>::max())},
        {"largest integer", UserDefaultValue::Integer('q', std::numeric_limits<int64_t>::max())},
    };
    for (const auto& row : rows)
        ASSERT_TRUE(SetUserDefault(row.key, row.value)) << row.key;
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        UserDefaultValue read;
        ASSERT_TRUE(FindUserDefault(row.key, read));
        EXPECT_EQ(read.typeCode, row.value.typeCode);
        // The kind decides which field carries the value. Reals are compared exactly, because a
        // tolerance would hide a lost digit.
        if (row.value.IsInteger())
        {
            EXPECT_EQ(read.integer, row.value.integer);
        }
        else
            EXPECT_EQ(read.real, row.value.real);
    }

    // A value this store cannot read (written by hand, or by a later version) is kept as it is.
    ASSERT_TRUE(SynchronizeUserDefaults());
    // The line is appended after the store has written and before it reloads, so the store can
    // learn of it only from the file.
    FILE* file = fopen(GetUserDefaultsPath().c_str(), "a");
    ASSERT_NE(file, nullptr);
    fputs("future=\\#z17\n", file);
    fclose(file);
    ASSERT_TRUE(ReloadUserDefaults());
    UserDefaultValue unread;
    EXPECT_FALSE(FindUserDefault("future", unread));
    // Setting an unrelated key forces a rewrite of the whole file, which has to carry the unread
    // line along byte for byte.
    ASSERT_TRUE(SetUserDefaultString("another", "value"));
    ASSERT_TRUE(SynchronizeUserDefaults());
    std::ifstream stored(GetUserDefaultsPath());
    // The extra parentheses keep this from being parsed as the declaration of a function.
    std::string text((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("future=\\#z17\n"), std::string::npos) << text;
}
}
