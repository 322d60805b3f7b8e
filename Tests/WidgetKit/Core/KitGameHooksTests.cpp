/*
 * Checks that the static hook pointers in KitGameHooks give null, or the unchanged key, while
 * unset, and that assigned functions supply the answers instead. A last test compares the game's
 * clock with UnscaledClock at time scale zero. The hooks and the time scale are shared by the
 * whole process, so the fixture resets both after each test.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/UI/KitSceneTest.h"
#include "WidgetKit/Core/KitGameHooks.h"
#include "WidgetKit/Core/UnscaledClock.h"

#include <gtest/gtest.h>

namespace
{
class KitGameHooksTest : public kestrum::test::KitSceneTest
{
protected:
    void TearDown() override
    {
        // A hook installed by one test would still answer in the next, and the unset case would
        // then fail or pass depending on test order.
        KitGameHooks::currentLanguage = nullptr;
        KitGameHooks::localize = nullptr;
        KitGameHooks::languageNames = nullptr;
        KitGameHooks::languageFont = nullptr;
        KestrumEngine::Time::set_timeScale(1.0f);
        KitSceneTest::TearDown();
    }
};

TEST_F(KitGameHooksTest, UnsetHooksAnswerNoLanguageTheKeyAndNoNames)
{
    corvane::String* key = corvane::String::New("menu.play");
    EXPECT_EQ(KitGameHooks::CurrentLanguage(), nullptr);
    // This compares pointers: the same String object comes back, not a copy with equal text.
    EXPECT_EQ(KitGameHooks::Localize(key), key);
    EXPECT_EQ(KitGameHooks::LanguageNames(), nullptr);
    EXPECT_EQ(KitGameHooks::LanguageFont(), nullptr);
}

TEST_F(KitGameHooksTest, InstalledHooksAnswerForTheGame)
{
    KitGameHooks::currentLanguage = [] { return corvane::String::New("French"); };
    KitGameHooks::localize = [](corvane::String* key) {
        return corvane::String::Concat(corvane::String::New("fr:"), key);
    };
    EXPECT_EQ(KitGameHooks::CurrentLanguage()->ToUtf8(), "French");
    EXPECT_EQ(KitGameHooks::Localize(corvane::String::New("menu.play"))->ToUtf8(), "fr:menu.play");
}

TEST_F(KitGameHooksTest, TheUnscaledClockRunsWhileTheGameIsPaused)
{
    KestrumEngine::Time::set_timeScale(0.0f);
    m_Loop->RunFrame();
    const float gameTime = KestrumEngine::Time::get_time();
    const float uiTime = UnscaledClock::get_Time();
    // Two frames of 0.25 seconds each account for the 0.5 seconds expected below.
    m_Loop->RunFrames(2);
    EXPECT_EQ(KestrumEngine::Time::get_time(), gameTime) << "the game's clock stands still";
    EXPECT_FLOAT_EQ(UnscaledClock::get_Time() - uiTime, 0.5f);
    EXPECT_FLOAT_EQ(UnscaledClock::get_DeltaTime(), 0.25f);
}
}
