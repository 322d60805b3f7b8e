/*
 * Tests the script random generator, preferences and time scale against their engine backing.
 * Random numbers are compared in lockstep with a second generator written out here, so both must
 * draw the same count in the same order. The preference tests redirect the store through
 * environment variables and then reload it, because the reload is what picks up the new location.
 * The time test puts a time manager in its slot before it calls the script setter.
 */
#include "Classes/Kestrum/UserDefaults.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Services/Random.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using namespace kestrum::test;
using KestrumEngine::PlayerPrefs;
using KestrumEngine::Random;

namespace
{
corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// The generator as the engine is meant to run it, written out here from its rules: the seed fills
// four words, each step is a 128-bit xorshift.
struct ReferenceXorshift
{
    uint32_t x, y, z, w;
    explicit ReferenceXorshift(int32_t seed)
    {
        // Unsigned arithmetic wraps, so negative seeds are as good as others. Seed 0 gives x = 0
        // but y = 1, so the state is never all zeros, from which a xorshift could not escape.
        x = static_cast<uint32_t>(seed);
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
    }
    uint32_t Next()
    {
        // x is used here before the shift below overwrites it, and the last step still needs the
        // old w, which z has copied by then.
        const uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
    // Takes the low 23 bits, 0 to 8388607, and scales them so that both ends are reachable: the
    // largest value rounds to exactly 1.
    float Unit() { return static_cast<float>(Next() & 0x7FFFFF) * 1.19209304e-07f; }
};

class ScriptRandomTest : public ScriptMathTest
{
};

TEST_F(ScriptRandomTest, ASeedReplaysTheReferenceSequenceThroughEveryOperation)
{
    for (int32_t seed : {0, 42, -7, INT32_MAX})
    {
        SCOPED_TRACE(seed);
        Random::set_seed(seed);
        ReferenceXorshift reference(seed);
        // Each operation draws one number from both generators. An extra or missing draw would put
        // every later comparison out of step.
        for (int i = 0; i < 8; ++i)
        {
            EXPECT_EQ(Random::get_value(), reference.Unit());
            const float u = reference.Unit();
            // The random number weights the minimum, not the maximum: u = 1 gives 2, u = 0 gives 6
            // and u = 0.25 gives 0.5 + 4.5 = 5.
            EXPECT_EQ(Random::Range(2.0f, 6.0f), 2.0f * u + (1.0f - u) * 6.0f);
            EXPECT_EQ(Random::Range(0, 10), static_cast<int32_t>(reference.Next() % 10u));
            // With the bounds reversed the remainder is subtracted from the first one, so results
            // run from 10 down to 1 and the second bound, 0, stays excluded.
            EXPECT_EQ(Random::Range(10, 0), static_cast<int32_t>(10u - reference.Next() % 10u));
        }
    }
}

TEST_F(ScriptRandomTest, IntegerRangesExcludeMaxAndAnEmptyRangeDrawsNothing)
{
    Random::set_seed(99);
    for (int i = 0; i < 500; ++i)
    {
        const int32_t up = Random::Range(0, 10);
        EXPECT_TRUE(up >= 0 && up < 10) << up;
        const int32_t down = Random::Range(10, 0);
        EXPECT_TRUE(down > 0 && down <= 10) << down;
        // The span here is 4294967295, which does not fit a signed 32-bit integer, so the width
        // has to be worked out unsigned.
        const int32_t wide = Random::Range(INT32_MIN, INT32_MAX);
        EXPECT_NE(wide, INT32_MAX);
    }

    // Records the first number after seed 5, then seeds again: if the two empty ranges drew
    // anything, the later get_value would differ.
    Random::set_seed(5);
    const float first = Random::get_value();
    Random::set_seed(5);
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(INT32_MIN, INT32_MIN), INT32_MIN);
    EXPECT_EQ(Random::get_value(), first) << "an empty range consumes no number";
    const KestrumEngine::Vector3 point = Random::get_onUnitSphere();
    EXPECT_NEAR(point.x * point.x + point.y * point.y + point.z * point.z, 1.0f, 1e-5f);
}

// Preferences through the script API, in a store of their own.
class ScriptPreferencesTest : public ScriptMathTest
{
protected:
    void TearDown() override { ASSERT_TRUE(ReloadUserDefaults()); }

    // Declared first because m_Config's initializer reads its path. Members are destroyed in
    // reverse order, so the folder also outlives both overrides.
    TemporaryFolder m_Folder;
    ScopedEnvironment m_Config{"XDG_CONFIG_HOME", m_Folder.Path().c_str()};
    ScopedEnvironment m_Bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
};

TEST_F(ScriptPreferencesTest, KeysAreDataAndDefaultsApplyToOtherKinds)
{
    // The fixture sets the environment but does not reload, so a test has to do this itself before
    // its first access.
    ASSERT_TRUE(ReloadUserDefaults());
    PlayerPrefs::SetString(Text("../prefs-key-probe"), Text("stays a key"));
    PlayerPrefs::SetInt(Text("gems"), 12);
    PlayerPrefs::SetFloat(Text("music"), 0.5f);
    PlayerPrefs::Save();

    EXPECT_EQ(PlayerPrefs::GetString(Text("../prefs-key-probe"))->ToUtf8(), "stays a key");
    EXPECT_FALSE(std::ifstream(m_Folder.Path() + "/../prefs-key-probe").good()) << "the key names no file";
    EXPECT_EQ(PlayerPrefs::GetInt(Text("gems")), 12);
    // The key exists but holds a string, so the caller's default comes back. There is no
    // conversion between numbers either: the integer 12 read as a float gives 2.5, and read as a
    // string gives an empty one.
    EXPECT_EQ(PlayerPrefs::GetInt(Text("../prefs-key-probe"), 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat(Text("gems"), 2.5f), 2.5f);
    EXPECT_EQ(PlayerPrefs::GetString(Text("gems"))->ToUtf8(), "");
    EXPECT_EQ(PlayerPrefs::GetInt(Text("missing")), 0);
    EXPECT_TRUE(PlayerPrefs::HasKey(Text("music")));
    PlayerPrefs::DeleteKey(Text("music"));
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("music")));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey(Text("gems")));
}

TEST_F(ScriptPreferencesTest, ARefusedWriteRaisesThePreferencesException)
{
    // Without a configuration folder there is no store to take the value.
    ScopedEnvironment noConfig{"XDG_CONFIG_HOME", nullptr};
    // These overrides are locals, so they end with the test body, and the reload in TearDown sees
    // the fixture's folder again.
    ScopedEnvironment noHome{"HOME", nullptr};
    ASSERT_TRUE(ReloadUserDefaults());
    const std::function<void()> writes[] = {
        [] { PlayerPrefs::SetInt(Text("gems"), 1); },
        [] { PlayerPrefs::SetFloat(Text("music"), 1.0f); },
        [] { PlayerPrefs::SetString(Text("name"), Text("Tapper")); },
    };
    for (const auto& write : writes)
    {
        EXPECT_EQ(RaisedExceptionName(write), "PreferencesException");
    }
    // The loop above compares exception names; catching the throw here gives access to the message
    // and the parent class as well.
    try
    {
        PlayerPrefs::SetInt(Text("gems"), 1);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(), "Could not store preference value");
        EXPECT_STREQ(thrown.GetException()->GetClass().GetParent()->GetName(), "Exception");
    }
}

TEST_F(ScriptPreferencesTest, AStoreThatCannotBeWrittenTakesWritesInMemoryWithoutRaising)
{
    // The store's folder would sit under a plain file, so nothing can be kept: the game plays on.
    const std::string blocker = m_Folder.Path() + "/blocker";
    // The temporary stream closes at the end of this statement, so the blocking file exists before
    // the store is reloaded.
    std::ofstream(blocker) << "file";
    ScopedEnvironment unwritable{"XDG_CONFIG_HOME", (blocker + "/config").c_str()};
    ASSERT_TRUE(ReloadUserDefaults());
    PlayerPrefs::SetInt(Text("gems"), 3);
    PlayerPrefs::SetString(Text("name"), Text("Tapper"));
    // The values come back from memory, and the failure to keep them shows in TrySave's result.
    EXPECT_EQ(PlayerPrefs::GetInt(Text("gems"), 0), 3);
    EXPECT_EQ(PlayerPrefs::GetString(Text("name"))->ToUtf8(), "Tapper");
    EXPECT_FALSE(PlayerPrefs::TrySave()) << "never reported kept";
    ASSERT_TRUE(ReloadUserDefaults());
}

class ScriptTimeTest : public ScriptMathTest
{
};

TEST_F(ScriptTimeTest, AnOutOfRangeScaleIsLoggedAndTheOldScaleKept)
{
    EnsureObjectModelStarted();
    EngineManagerScope<TimeManager> time(kTimeManagerSlot);
    // Sets a value other than the one refused below, so that a kept scale can be told from a
    // clamped one, which would read 100.
    KestrumEngine::Time::set_timeScale(0.5f);
    {
        LogRecorder log;
        KestrumEngine::Time::set_timeScale(150.0f);
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].message, "Time.timeScale is out of range. Needs to be between 0 and 100.");
    }
    EXPECT_EQ(time->GetTimeScale(), 0.5f);
    // Zero is the inclusive lower end of the range and must be accepted.
    KestrumEngine::Time::set_timeScale(0.0f);
    EXPECT_EQ(time->GetTimeScale(), 0.0f);
}
}
