// The configuration's run-time copy over a resource load the test controls, and the client
// version it reports.

#include "Game/Model/Configuration/ClientBuild.h"
#include "Game/Model/Configuration/GameConfig.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ResourceLoadRecorder.h"

#include <gtest/gtest.h>

namespace
{
using Loads = kestrum::test::ResourceLoadRecorder;

// GameConfig keeps its run-time copy in a static member, so the fixture clears it before and after
// each test. Otherwise a test could be handed a copy made from another test's configuration, and
// no load would take place.
class GameConfigTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Loads::Install();
        GameConfig::instance = nullptr;
    }
    void TearDown() override
    {
        GameConfig::instance = nullptr;
        Loads::stored = nullptr;
        GameFixture::TearDown();
    }
    // The packaged configuration, with a catalogue whose first colour is red.
    GameConfig* StorePackaged()
    {
        auto* packaged = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
        packaged->heroCatalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        packaged->heroCatalog->colour0 = KestrumEngine::Color::get_red();
        packaged->gameplaySettings = KestrumEngine::ScriptableObject::CreateInstance<GameplaySettings>();
        // A value the test can look for in the copy. The coinTypes reference stays unset, which
        // gives the first test its empty reference.
        packaged->gameplaySettings->bossTime = 30;
        Loads::stored = packaged;
        return packaged;
    }
    static std::string VersionOf(GameConfig* config) { return config->GetClientVersion()->ToString()->ToUtf8(); }
};

TEST_F(GameConfigTest, TheGameWorksOnACopyWhoseSubAssetsAreCopiesToo)
{
    GameConfig* packaged = StorePackaged();
    GameConfig* copy = GameConfig::get_Instance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(copy));
    EXPECT_EQ(Loads::lastPath, GameConfig::kResourcePath);
    EXPECT_NE(copy, packaged);
    // Copying the configuration object alone would leave both sharing one catalogue, and a change
    // made while running would then reach the packaged one.
    EXPECT_NE(copy->heroCatalog, packaged->heroCatalog);
    EXPECT_NE(copy->gameplaySettings, packaged->gameplaySettings);
    EXPECT_EQ(copy->gameplaySettings->bossTime, 30);
    EXPECT_EQ(copy->coinTypes, nullptr) << "an empty reference stays empty";
    EXPECT_EQ(GameConfig::get_Instance(), copy) << "cached";
    EXPECT_EQ(Loads::loads, 1);

    // Red has b at 0 and blue has it at 1, so a change that leaked into the packaged catalogue
    // would show in b.
    copy->heroCatalog->colour0 = KestrumEngine::Color::get_blue();
    EXPECT_EQ(packaged->heroCatalog->colour0.b, 0.0f) << "the packaged catalogue is untouched";
    // The static member still holds the address of the destroyed copy. The next get_Instance has
    // to notice that the object is no longer alive and load again, which is why the count of loads
    // reaches 2.
    KestrumEngine::Object::DestroyImmediate(copy);
    GameConfig* reloaded = GameConfig::get_Instance();
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(reloaded));
    EXPECT_NE(reloaded, copy);
    EXPECT_EQ(reloaded->heroCatalog->colour0.r, 1.0f);
    EXPECT_EQ(reloaded->heroCatalog->colour0.b, 0.0f) << "the packaged values are back";
    EXPECT_EQ(Loads::loads, 2);
}

TEST_F(GameConfigTest, WithoutAPackagedConfigurationEveryCallLogsAnErrorAndAnswersNone)
{
    // The failure is not remembered: the second call logs the error again, so the number of errors
    // equals the number of calls.
    for (int call = 1; call <= 2; ++call)
    {
        SCOPED_TRACE(call);
        EXPECT_EQ(GameConfig::get_Instance(), nullptr);
        EXPECT_EQ(ErrorsContaining(GameConfig::kMissingError), call);
    }
}

TEST_F(GameConfigTest, AVersionOverrideMayOnlyLowerTheBuiltVersion)
{
    // The table below is written around this version, so the test stops at once when the built
    // version is another.
    ASSERT_STREQ(ClientBuild::kVersion, "1.4.2");
    auto* config = KestrumEngine::ScriptableObject::CreateInstance<GameConfig>();
    const struct
    {
        bool enabled;
        const char* wanted;
        const char* reported;
        // Whether an error is logged. An override that is null or switched off is ignored silently
        // and the built version is reported.
        bool refused;
    } cases[] = {
        {true, "1.3", "1.3", false},     {true, "1.4.1.9", "1.4.1.9", false}, {true, "1.5", "1.4.2", true},
        {true, "1.4.2", "1.4.2", true},  {true, "1.4.2.0", "1.4.2", true},    {true, "", "1.4.2", false},
        {true, nullptr, "1.4.2", false}, {false, "1.3", "1.4.2", false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.wanted != nullptr ? c.wanted : "(null)");
        config->overrideVersion = c.enabled;
        config->versionOverride = c.wanted != nullptr ? corvane::String::New(c.wanted) : nullptr;
        // Counted before VersionOf runs, because asking for the version is what logs the refusal.
        const int before = ErrorsContaining(GameConfig::kOverrideRefusedMiddle);
        EXPECT_EQ(VersionOf(config), c.reported);
        EXPECT_EQ(ErrorsContaining(GameConfig::kOverrideRefusedMiddle), before + (c.refused ? 1 : 0));
    }
    EXPECT_EQ(ErrorsContaining("The version override 1.5 is not below the built version 1.4.2"), 1);
}
}
