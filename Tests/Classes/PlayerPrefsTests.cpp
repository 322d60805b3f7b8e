// Preferences over the user-defaults store: typed reads of integers, floats and texts, the "@"
// spelling of keys, values of other kinds and widths, deleting, registered fallbacks, refused
// writes and the store's typed entries on disk.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsRegistration.h"
#include "Classes/PlayerPrefs.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedFileSizeLimit.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ScopedEnvironment;
using kestrum::test::ScopedFileSizeLimit;
using kestrum::test::TemporaryFolder;

class PlayerPrefsTest : public ::testing::Test
{
protected:
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};

    // The store writes out what it holds and forgets it while the folder is still there.
    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }
};

TEST_F(PlayerPrefsTest, IntegersAreReadOnlyFromIntegerEntries)
{
    EXPECT_EQ(PlayerPrefs::GetInt("KestrumGraphicsQuality", 4), 4);
    ASSERT_TRUE(PlayerPrefs::SetInt("KestrumGraphicsQuality", -3));
    EXPECT_EQ(PlayerPrefs::GetInt("KestrumGraphicsQuality", 4), -3);

    // Entries written by other code: any integer width reads as its low 32 bits, other kinds
    // give the default.
    const struct
    {
        const char* key;
        UserDefaultValue value;
        int32_t read;
    } rows[] = {
        {"byte", UserDefaultValue::Integer('c', -7), -7},
        {"unsigned", UserDefaultValue::Integer('Q', 0x100000005ll), 5},
        {"float", UserDefaultValue::Real('f', 2.5), 99},
        {"double", UserDefaultValue::Real('d', 3.0), 99},
        {"text", UserDefaultValue::Text("12"), 99},
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE(SetUserDefault(row.key, row.value));
        EXPECT_EQ(PlayerPrefs::GetInt(row.key, 99), row.read) << row.key;
    }

    // A write replaces an entry of another kind.
    ASSERT_TRUE(PlayerPrefs::SetInt("text", 8));
    EXPECT_EQ(PlayerPrefs::GetInt("text", 99), 8);
    EXPECT_EQ(GetUserDefaultString("text", "gone"), "gone");
}

TEST_F(PlayerPrefsTest, AtSignsAndUnderscoresNameOneKey)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("score@level@1", 40));
    EXPECT_EQ(PlayerPrefs::GetInt("score_level_1", 0), 40);
    ASSERT_TRUE(PlayerPrefs::SetInt("score_level_1", 41));
    EXPECT_EQ(PlayerPrefs::GetInt("score@level_1", 0), 41);
    EXPECT_EQ(PlayerPrefs::GetInt("Score_level_1", 0), 0) << "keys keep their case";
}

TEST_F(PlayerPrefsTest, TextsThatLookLikeNumbersStayTexts)
{
    // A stored text never starts with the mark of a number, whatever it holds.
    ASSERT_TRUE(SetUserDefaultString("marked", "\\#q42"));
    EXPECT_EQ(GetUserDefaultString("marked", ""), "\\#q42");
    EXPECT_EQ(PlayerPrefs::GetInt("marked", -1), -1);

    // A damaged number line is no entry at all.
    ASSERT_TRUE(PlayerPrefs::Sync());
    FILE* file = fopen(GetUserDefaultsPath().c_str(), "ab");
    ASSERT_NE(file, nullptr);
    fputs("broken=\\#q4x2\nhuge=\\#i99999999999999999999999\n", file);
    fclose(file);
    ASSERT_TRUE(ReloadUserDefaults());
    UserDefaultValue value;
    EXPECT_FALSE(FindUserDefault("broken", value));
    EXPECT_FALSE(FindUserDefault("huge", value));
    EXPECT_EQ(GetUserDefaultString("marked", ""), "\\#q42");
}

TEST_F(PlayerPrefsTest, AStoreThatCannotBeWrittenTakesWritesInMemoryAndSaysOnceThatTheyAreNotKept)
{
    const std::string blocker = folder.Path() + "/com.example.tapper";
    FILE* file = fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    ASSERT_TRUE(ReloadUserDefaults());
    LogEntryRecorder log;
    EXPECT_TRUE(PlayerPrefs::SetInt("key", 1));
    EXPECT_TRUE(PlayerPrefs::SetInt("key", 2));
    EXPECT_EQ(PlayerPrefs::GetInt("key", 5), 2);
    EXPECT_FALSE(PlayerPrefs::Sync());
    EXPECT_FALSE(PlayerPrefs::Sync());
    ASSERT_EQ(log.Count(), 1);
    EXPECT_NE(log.Entries()[0].message.find("progress will not be kept"), std::string::npos);
    ASSERT_TRUE(ReloadUserDefaults());
    ASSERT_EQ(unlink(blocker.c_str()), 0);
}

TEST_F(PlayerPrefsTest, EachKindIsReadOnlyAsItself)
{
    ASSERT_TRUE(PlayerPrefs::SetFloat("speed", 1.5f));
    ASSERT_TRUE(PlayerPrefs::SetInt("level", 3));
    ASSERT_TRUE(PlayerPrefs::SetString("name", "12"));
    ASSERT_TRUE(SetUserDefault("flag", UserDefaultValue::Integer('c', 1)));
    ASSERT_TRUE(SetUserDefault("ratio", UserDefaultValue::Real('d', 0.25)));

    const struct
    {
        const char* key;
        int32_t asInt;
        float asFloat;
        std::string asString;
    } rows[] = {
        // Defaults are 7, 2.5 and "d": a value of another kind reads as the default.
        {"speed", 7, 1.5f, "d"}, {"level", 3, 2.5f, "d"},  {"name", 7, 2.5f, "12"},
        {"flag", 1, 2.5f, "d"},  {"ratio", 7, 0.25f, "d"}, {"missing", 7, 2.5f, "d"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(PlayerPrefs::GetInt(row.key, 7), row.asInt);
        EXPECT_EQ(PlayerPrefs::GetFloat(row.key, 2.5f), row.asFloat);
        EXPECT_EQ(PlayerPrefs::GetString(row.key, "d"), row.asString);
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("name"));
    EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DeleteKeyRemovesTheEntryUnderEitherSpelling)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("hero@1", 5));
    EXPECT_TRUE(PlayerPrefs::HasKey("hero_1"));
    EXPECT_EQ(PlayerPrefs::GetInt("hero_1", 0), 5);
    EXPECT_TRUE(PlayerPrefs::DeleteKey("hero_1"));
    EXPECT_FALSE(PlayerPrefs::HasKey("hero@1"));
    EXPECT_TRUE(PlayerPrefs::DeleteKey("hero@1")) << "deleting what is not there succeeds";
}

TEST_F(PlayerPrefsTest, DeleteAllKeepsRegisteredFallbacks)
{
    RegisterUserDefault("KestrumGraphicsQuality", UserDefaultValue::Integer('i', 2));
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", 900));
    ASSERT_TRUE(PlayerPrefs::SetString("profile", "tapper"));
    ASSERT_TRUE(PlayerPrefs::SetInt("KestrumGraphicsQuality", 5));
    EXPECT_EQ(PlayerPrefs::GetInt("KestrumGraphicsQuality", 0), 5) << "the application's value comes first";

    EXPECT_TRUE(PlayerPrefs::DeleteAll());
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_FALSE(PlayerPrefs::HasKey("profile"));
    EXPECT_EQ(PlayerPrefs::GetInt("KestrumGraphicsQuality", 0), 2);
    ClearRegisteredUserDefaults();
    EXPECT_FALSE(PlayerPrefs::HasKey("KestrumGraphicsQuality"));
}

TEST_F(PlayerPrefsTest, ValuesOutliveTheProcessInTheStoreFile)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", -42));
    ASSERT_TRUE(PlayerPrefs::SetFloat("volume", 0.75f));
    ASSERT_TRUE(PlayerPrefs::SetString("name", "Tap\nPer"));
    ASSERT_TRUE(PlayerPrefs::Sync());

    // A second installation whose store is a copy of this file sees every value.
    TemporaryFolder copy;
    ASSERT_EQ(mkdir((copy.Path() + "/com.example.tapper").c_str(), 0700), 0);
    {
        std::ifstream source(GetUserDefaultsPath(), std::ios::binary);
        std::ofstream target(copy.Path() + "/com.example.tapper/UserDefaults.txt", std::ios::binary);
        target << source.rdbuf();
    }
    ScopedEnvironment elsewhere("XDG_CONFIG_HOME", copy.Path().c_str());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume", 0.0f), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "Tap\nPer");
}

TEST_F(PlayerPrefsTest, ARefusedWriteLeavesTheStoredFileAsItWasAndLosesNothing)
{
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", 10));
    ASSERT_TRUE(PlayerPrefs::SetInt("gems", 3));
    ASSERT_TRUE(PlayerPrefs::Sync());
    std::stringstream before;
    before << std::ifstream(GetUserDefaultsPath(), std::ios::binary).rdbuf();
    LogEntryRecorder log;
    ASSERT_TRUE(PlayerPrefs::SetInt("coins", 11));
    ASSERT_TRUE(PlayerPrefs::SetString("name", "x"));
    ASSERT_TRUE(PlayerPrefs::DeleteKey("gems"));
    {
        // The new file cannot be written in full (a file-size limit binds even the superuser).
        const ScopedFileSizeLimit limit(16);
        EXPECT_FALSE(PlayerPrefs::Sync());
    }
    EXPECT_EQ(log.Count(), 1);
    std::stringstream after;
    after << std::ifstream(GetUserDefaultsPath(), std::ios::binary).rdbuf();
    EXPECT_EQ(after.str(), before.str());

    // Once the store can be written, every change of the meantime reaches the file.
    ASSERT_TRUE(PlayerPrefs::Sync());
    ASSERT_TRUE(ReloadUserDefaults());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", 0), 11);
    EXPECT_EQ(PlayerPrefs::GetString("name", ""), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("gems"));
}
}
