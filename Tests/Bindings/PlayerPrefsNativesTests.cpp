/*
 * Stores, reads and deletes player preferences through the registered natives, with the store
 * pointed at a temporary folder by environment variables. The fixture sets up the folder and the
 * variables before the test body, and its teardown reloads the store while they are still in
 * force. The single test then walks through one sequence in which the deletions depend on the
 * values written earlier.
 */
#include "Classes/Kestrum/UserDefaults.h"
#include "NativeCallTestSupport.h"

#include "Platform/Corvane/String.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::RegisteredNative;
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

typedef bool (*SetText)(corvane::String*, corvane::String*);
typedef corvane::String* (*GetText)(corvane::String*, corvane::String*);

class PlayerPrefsNativesTest : public kestrum::test::CorvaneTest
{
protected:
    // Members are built in this order and destroyed in reverse. The folder has to come first
    // because config takes its path, and it outlives both variables that way.
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};

    // The store writes out what it holds and forgets it while the folder is still there.
    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }
};

TEST_F(PlayerPrefsNativesTest, TheTenCallsStoreReadAndRemoveValues)
{
    const auto setInt = RegisteredNative<bool (*)(corvane::String*, int32_t)>("KestrumEngine.PlayerPrefs::TrySetInt");
    const auto setFloat = RegisteredNative<bool (*)(corvane::String*, float)>("KestrumEngine.PlayerPrefs::TrySetFloat");
    const auto setString = RegisteredNative<SetText>("KestrumEngine.PlayerPrefs::TrySetSetString");
    const auto getInt = RegisteredNative<int32_t (*)(corvane::String*, int32_t)>("KestrumEngine.PlayerPrefs::GetInt");
    const auto getFloat = RegisteredNative<float (*)(corvane::String*, float)>("KestrumEngine.PlayerPrefs::GetFloat");
    const auto getString = RegisteredNative<GetText>("KestrumEngine.PlayerPrefs::GetString");
    const auto hasKey = RegisteredNative<bool (*)(corvane::String*)>("KestrumEngine.PlayerPrefs::HasKey");
    const auto deleteKey = RegisteredNative<void (*)(corvane::String*)>("KestrumEngine.PlayerPrefs::DeleteKey");
    const auto deleteAll = RegisteredNative<void (*)()>("KestrumEngine.PlayerPrefs::DeleteAll");
    const auto save = RegisteredNative<bool (*)()>("KestrumEngine.PlayerPrefs::Save");

    EXPECT_TRUE(setInt(corvane::String::New("gems"), 12));
    EXPECT_TRUE(setFloat(corvane::String::New("music"), 0.5f));
    // A text ends at its first NUL; a null key is the empty key.
    EXPECT_TRUE(setString(corvane::String::New("name"), corvane::String::New("Tap\0per", 7)));
    EXPECT_TRUE(setString(nullptr, corvane::String::New("empty key")));
    EXPECT_TRUE(save());

    // Each default differs from the stored value, 0 against 12 and 1.0 against 0.5 below, so a
    // lookup that missed its key would be noticed.
    EXPECT_EQ(getInt(corvane::String::New("gems"), 0), 12);
    EXPECT_EQ(getFloat(corvane::String::New("music"), 1.0f), 0.5f);
    // The value was created with an explicit length of 7, which is three characters, the NUL and
    // three more. Only the part before the NUL comes back.
    EXPECT_EQ(getString(corvane::String::New("name"), nullptr)->ToUtf8(), "Tap");
    EXPECT_EQ(getString(corvane::String::New(""), nullptr)->ToUtf8(), "empty key");
    // For an absent key the caller's own default is the answer.
    EXPECT_EQ(getString(corvane::String::New("missing"), corvane::String::New("fallback"))->ToUtf8(), "fallback");

    deleteKey(corvane::String::New("gems"));
    EXPECT_FALSE(hasKey(corvane::String::New("gems")));
    // DeleteKey removes one entry and leaves the others; music has to survive here so that
    // DeleteAll has something to remove.
    EXPECT_TRUE(hasKey(corvane::String::New("music")));
    deleteAll();
    EXPECT_FALSE(hasKey(corvane::String::New("music")));
    EXPECT_FALSE(hasKey(corvane::String::New("name")));
}
}
