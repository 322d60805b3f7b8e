/*
 * Checks settings that are stored as text, with bools written as yes or no, along with the
 * clipboard, the shared folder name and the authorization state. The fixture points
 * XDG_CONFIG_HOME at a temporary folder, so the settings tests do not touch the user's own
 * preferences. Bools are also read back as strings to show the text behind them.
 */
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

class ApplicationSettingsTest : public ::testing::Test
{
protected:
    // Must be declared before m_Config, which uses its path. Members are destroyed in reverse, so
    // the variable's scope ends before the folder goes.
    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME", m_Folder.Path().c_str()};
};

TEST_F(ApplicationSettingsTest, BoolSettingsAreExactlyYesOrNo)
{
    const struct
    {
        const char* stored;
        // The two columns agree only for exact "yes" and "no". Elsewhere the text is not
        // recognised and the caller's default comes through: "YES" reads as false with default
        // false and as true with default true.
        bool withDefaultFalse;
        bool withDefaultTrue;
    } rows[] = {
        {"yes", true, true}, {"no", false, false}, {"YES", false, true},  {"No", false, true},
        {"", false, true},   {"1", false, true},   {"yes ", false, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.stored);
        ASSERT_TRUE(WriteSettingString("flag", row.stored));
        EXPECT_EQ(ReadSettingString("flag"), row.stored);
        EXPECT_EQ(ReadSettingBool("flag", false), row.withDefaultFalse);
        EXPECT_EQ(ReadSettingBool("flag", true), row.withDefaultTrue);
    }
    EXPECT_TRUE(ReadSettingBool("missing", true));
    EXPECT_EQ(ReadSettingString("missing"), "");
}

TEST_F(ApplicationSettingsTest, BoolsAreStoredAsYesAndNo)
{
    ASSERT_TRUE(WriteSettingBool("survey", true));
    EXPECT_EQ(ReadSettingString("survey"), "yes");
    ASSERT_TRUE(WriteSettingBool("survey", false));
    EXPECT_EQ(ReadSettingString("survey"), "no");
    // The default is the opposite of the stored value, so false can only come from the stored
    // "no".
    EXPECT_FALSE(ReadSettingBool("survey", true));
}

TEST_F(ApplicationSettingsTest, UnwritablePreferencesKeepWritesForTheSessionOnly)
{
    // The store says once that nothing will be kept, then plays on in memory.
    ScopedEnvironment unwritable{"XDG_CONFIG_HOME", "/proc/kestrum-no-such-folder"};
    EXPECT_TRUE(WriteSettingBool("survey", false));
    EXPECT_FALSE(ReadSettingBool("survey", true)) << "read back within the session";
}

TEST_F(ApplicationSettingsTest, ClipboardFolderNameAndAuthorization)
{
    EXPECT_EQ(GetClipboardText(), "");
    SetClipboardText("copied text");
    EXPECT_EQ(GetClipboardText(), "copied text");
    SetClipboardText("");
    EXPECT_EQ(GetClipboardText(), "");
    EXPECT_STREQ(GetSharedFolderName(), "Shared");
    // No request has been made, so the holder is idle: nothing pending, instance ID 0 and no
    // dialog.
    EXPECT_FALSE(GetUserAuthorizationHolder().requestPending);
    EXPECT_EQ(GetUserAuthorizationHolder().dialogInstanceID, 0);
    EXPECT_EQ(GetUserAuthorizationDialog(), nullptr);
}
}
