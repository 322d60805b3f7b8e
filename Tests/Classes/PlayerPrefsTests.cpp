// Integer preferences over the user-defaults store: typed reads, the "@" spelling of keys, values
// of other kinds and other integer widths, and the store's typed entries on disk.

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/PlayerPrefs.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

class PlayerPrefsTest : public ::testing::Test
{
protected:
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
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
    FILE* file = fopen(GetUserDefaultsPath().c_str(), "ab");
    ASSERT_NE(file, nullptr);
    fputs("broken=\\#q4x2\nhuge=\\#i99999999999999999999999\n", file);
    fclose(file);
    UserDefaultValue value;
    EXPECT_FALSE(FindUserDefault("broken", value));
    EXPECT_FALSE(FindUserDefault("huge", value));
    EXPECT_EQ(GetUserDefaultString("marked", ""), "\\#q42");
}

TEST_F(PlayerPrefsTest, AFailedWriteIsReportedAndLogged)
{
    const std::string blocker = folder.Path() + "/com.example.tapper";
    FILE* file = fopen(blocker.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fclose(file);
    LogEntryRecorder log;
    EXPECT_FALSE(PlayerPrefs::SetInt("key", 1));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("key", 5), 5);
}
}
