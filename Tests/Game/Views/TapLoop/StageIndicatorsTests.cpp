/*
 * Tests the power gauge and the frame rate guard, mostly by stepping frames by hand. The gauge
 * tests set the power ratio in the player's stats, run a frame of a fake player loop and read the
 * panel, highlight, text and needle; the angle formula is also checked alone, without a scene. The
 * guard tests feed frame rates directly into CountFrame, and the last one lets the loop drive the
 * guard instead. A gauge frame needs a running game with its progress installed, whereas the guard
 * needs only its host and the effect.
 */
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/TapLoop/FrameRateGuard.h"
#include "Game/Views/TapLoop/PowerGauge.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace stage_indicators_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Quaternion;

// Nothing is recorded here: the caller has to pass the object to DestroyedAtTearDown or parent it
// to one that was.
GameObject* NewIndicatorObject(const char* name)
{
    return GameObject::New(corvane::String::New(name));
}

TEST(PowerGaugeAngleTest, TheNeedleTurnsToMinus35AtTheSkippingStrengthAndToMinus180At2Point5)
{
    // Two straight segments meet at 0.9, with the ends clamped. From 0 to 0.9 the needle covers 35
    // degrees, so 0.45 gives -17.5. From 0.9 to 2.5 it covers another 145: 1.7 is halfway, so -35
    // - 72.5 = -107.5. Ratios below 0 stay at 0 and those above 2.5 at -180.
    const struct
    {
        float ratio;
        float degrees;
    } cases[] = {{-1.0f, 0.0f},   {0.0f, 0.0f},    {0.45f, -17.5f}, {0.9f, -35.0f},
                 {1.7f, -107.5f}, {2.5f, -180.0f}, {4.0f, -180.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        EXPECT_NEAR(PowerGauge::NeedleAngle(c.ratio), c.degrees, 1e-4f);
    }
}

// A gauge in a scene of the running game, frames of 0.1 s.
class PowerGaugeTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.1f, 0.1f);
        // Only the host is registered for destruction; the other three objects are parented to it
        // below.
        GameObject* host = DestroyedAtTearDown(NewIndicatorObject("Gauge"));
        GameObject* panelObject = NewIndicatorObject("Panel");
        GameObject* needle = NewIndicatorObject("Needle");
        m_Highlight = NewIndicatorObject("Highlight");
        for (GameObject* child : {panelObject, needle, m_Highlight})
            child->get_transform()->SetParent(host->get_transform(), false);
        panelObject->AddComponent<KestrumEngine::CanvasGroup>();
        // The gauge is wired while its host is inactive, so it becomes active with the text,
        // panel, needle and highlight already assigned.
        host->SetActive(false);
        m_Gauge = host->AddComponent<PowerGauge>();
        m_Gauge->valueText = host->AddComponent<::Text>();
        m_Gauge->panel = panelObject->AddComponent<PanelVisibility>();
        m_Gauge->needle = needle->get_transform();
        m_Gauge->highlight = m_Highlight;
        host->SetActive(true);
    }
    void TearDown() override
    {
        // The loop goes first, so no further frame can run while the progress is being taken
        // apart.
        m_Loop.reset();
        // The tap model and the hero roster listen to class-level events that outlive the test.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }
    // Only the stored number changes; the gauge picks it up on the next RunFrame.
    void SetRatio(float ratio) { m_Progress->get_Stats()->powerRatio = ratio; }
    // The angle reads back in the range from 0 to 360, so a turn of -35 degrees comes out as 325.
    // Expectations are therefore written as 360 minus the turn.
    float NeedleDegrees() { return m_Gauge->needle->get_localRotation().get_eulerDegrees().z; }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    PlayerProgress* m_Progress = nullptr;
    PowerGauge* m_Gauge = nullptr;
    GameObject* m_Highlight = nullptr;
};

TEST_F(PowerGaugeTest, ThePanelNeedsTheUnlockFlagAndARatioOf0Point6AndTheHighlightARatioOf0Point9)
{
    // Both limits are inclusive: 0.6 shows the panel and 0.9 the highlight. The highlight and the
    // text do not depend on the unlock flag, as the locked first row shows. The last row drops
    // from 2.5 to 0.3 to see panel and highlight go off again.
    const struct
    {
        bool unlocked;
        float ratio;
        bool panel;
        bool highlight;
        const char* text;
    } cases[] = {{false, 0.9f, false, true, "0.90"},
                 {true, 0.59f, false, false, "0.59"},
                 {true, 0.6f, true, false, "0.60"},
                 {true, 2.5f, true, true, "2.50"},
                 {true, 0.3f, false, false, "0.30"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.ratio);
        // The flag is not taken back between rows, so a locked row has to stand before the first
        // unlocked one.
        if (c.unlocked)
            m_Progress->get_IdFlags()->Add(PowerGauge::kUnlockFlag);
        SetRatio(c.ratio);
        m_Loop->RunFrame();
        EXPECT_EQ(m_Gauge->panel->get_IsShown(), c.panel);
        EXPECT_EQ(m_Highlight->get_activeSelf(), c.highlight);
        EXPECT_EQ(m_Gauge->valueText->get_text()->ToUtf8(), c.text);
    }
}

TEST_F(PowerGaugeTest, TheNeedleTurnsTowardsItsAngleAtTheTurnSpeed)
{
    // The target is -107.5 degrees, but one frame at the default speed covers only 1 degree of it,
    // which reads as 359.
    SetRatio(1.7f);
    m_Loop->RunFrame();
    EXPECT_NEAR(NeedleDegrees(), 360.0f - 1.0f, 0.01f) << "10 degrees a second for 0.1 s";
    // At this speed a frame may turn 1000 degrees, more than any distance on the dial, so the
    // needle reaches its target in a single frame.
    m_Gauge->turnSpeed = 10000.0f;
    SetRatio(2.5f);
    m_Loop->RunFrame();
    EXPECT_NEAR(NeedleDegrees(), 180.0f, 0.01f) << "-180 degrees";
    // Lowering the ratio checks the way back, from -180 up to -35.
    SetRatio(0.9f);
    m_Loop->RunFrame();
    EXPECT_NEAR(NeedleDegrees(), 360.0f - 35.0f, 0.01f);
}

// A guard over an effect on the same object.
class FrameRateGuardTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        GameObject* host = DestroyedAtTearDown(NewIndicatorObject("Guarded"));
        m_Effect = host->AddComponent<GuardedEffect>();
        m_Guard = host->AddComponent<FrameRateGuard>();
        m_Guard->target = m_Effect;
    }
    GuardedEffect* m_Effect = nullptr;
    FrameRateGuard* m_Guard = nullptr;
};

TEST_F(FrameRateGuardTest, OneFastFrameAfterNineSlowOnesStartsTheCountAgain)
{
    // Nine is one short of the limit. After the reset another nine follow, so 18 slow frames in
    // total do not trip the guard: only an unbroken run of ten counts.
    for (int i = 0; i < 9; ++i)
        m_Guard->CountFrame(20.0f);
    EXPECT_EQ(m_Guard->badFrames, 9);
    m_Guard->CountFrame(30.0f);
    EXPECT_EQ(m_Guard->badFrames, 0) << "the minimum itself is fast enough";
    for (int i = 0; i < 9; ++i)
        m_Guard->CountFrame(20.0f);
    EXPECT_TRUE(m_Effect->get_enabled());
    EXPECT_FALSE(m_Guard->tripped);
}

TEST_F(FrameRateGuardTest, TenSlowFramesSwitchTheEffectOffForGood)
{
    for (int i = 0; i < 10; ++i)
        m_Guard->CountFrame(20.0f);
    EXPECT_TRUE(m_Guard->tripped);
    EXPECT_FALSE(m_Effect->get_enabled());
    // Enabling an untripped guard switches its effect on, so this off and on would revive the
    // effect if the trip were forgotten.
    m_Guard->set_enabled(false);
    m_Guard->set_enabled(true);
    EXPECT_FALSE(m_Effect->get_enabled()) << "re-enabling the guard keeps the effect off";
}

TEST_F(FrameRateGuardTest, EachFrameOnASlowClockCopiesTheSettingsAndTripsAtTheLimit)
{
    m_Guard->applySettings = true;
    // The first and third settings arrive as integers, 2.9 as 2 and -1.7 as -1, while the second
    // stays a float. The negative value tells truncation from rounding down, which would give -2.
    m_Guard->settingA = 2.9f;
    m_Guard->settingB = 0.5f;
    m_Guard->settingC = -1.7f;
    // The effect is switched off first, so that finding it on afterwards can only come from
    // enabling the guard.
    m_Effect->set_enabled(false);
    m_Guard->set_enabled(false);
    m_Guard->set_enabled(true);
    EXPECT_TRUE(m_Effect->get_enabled()) << "enabling the guard enables the effect while not tripped";
    // Ten frames a second stay below the minimum of 30 however the clock smooths them.
    kestrum::test::FakePlayerLoop loop(0.1f, 0.1f);
    loop.RunFrame();
    EXPECT_EQ(m_Effect->firstSetting, 2);
    EXPECT_FLOAT_EQ(m_Effect->secondSetting, 0.5f);
    EXPECT_EQ(m_Effect->thirdSetting, -1) << "truncated toward zero";
    // With the frame above this makes nine slow frames, so the effect is still on; the tenth, run
    // next, trips the guard.
    loop.RunFrames(8);
    EXPECT_TRUE(m_Effect->get_enabled());
    loop.RunFrame();
    EXPECT_FALSE(m_Effect->get_enabled());
}
}
