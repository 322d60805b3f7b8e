/*
 * Checks that RenderSettingsSnapshot blends two snapshots, writes one to the engine, announces it
 * and reads the engine's values back. A listener class registered with the runtime is hooked to
 * the static Applied delegate and notes what the engine holds at the moment of the call, which
 * proves the order of writing and announcing. The fixture installs an engine settings object for
 * each test and prepares two snapshots whose values differ in every field it sets on both.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/RenderSettingsSnapshot.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "ScriptAPI/Rendering/RenderSettings.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace RenderSnapshotProbe
{
// Notes the fog density the engine holds when a snapshot is announced.
class AppliedListener : public corvane::Object
{
    CORVANE_CLASS(AppliedListener, corvane::Object)
    static void OnApplied(RenderSettingsSnapshot* snapshot)
    {
        // Reads the density from the engine and not from the snapshot, so the noted value shows
        // whether the settings were written before the call.
        s_Applied.push_back(snapshot);
        s_EngineFogDensity.push_back(KestrumEngine::RenderSettings::get_fogDensity());
    }
    // Static because OnApplied is static and has no object to write to. The lists outlive a test,
    // so SetUp empties them.
    static inline std::vector<RenderSettingsSnapshot*> s_Applied;
    static inline std::vector<float> s_EngineFogDensity;
};
}

// OnApplied has to be listed here for the test to find it by name when it builds the delegate.
CORVANE_DEFINE_CLASS(RenderSnapshotProbe::AppliedListener, GameAssembly, "Tests", "AppliedListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnApplied))

namespace
{
using KestrumEngine::Color;
using RenderSnapshotProbe::AppliedListener;

class RenderSettingsSnapshotTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        AppliedListener::s_Applied.clear();
        AppliedListener::s_EngineFogDensity.clear();
        // Puts a settings object into the engine's slot for the length of the test. TearDown
        // releases it before the base fixture goes.
        m_Settings = std::make_unique<kestrum::test::EngineManagerScope<::RenderSettings>>(kRenderSettingsSlot);
        m_From = RenderSettingsSnapshot::New();
        m_From->ambientLight = Color(0, 0, 0, 1);
        m_From->ambientIntensity = 1.0f;
        m_From->fogDensity = 0.0f;
        m_From->haloStrength = 2.0f;
        m_From->fog = false;
        m_From->fogMode = 1;
        m_To = RenderSettingsSnapshot::New();
        m_To->ambientLight = Color(1, 0.5f, 0, 1);
        m_To->ambientIntensity = 3.0f;
        m_To->fogDensity = 0.5f;
        m_To->haloStrength = 4.0f;
        m_To->fog = true;
        m_To->fogMode = 3;
    }
    void TearDown() override
    {
        // The delegate is static, so a listener left on it would also be called by snapshots
        // applied in later tests.
        RenderSettingsSnapshot::Applied = nullptr;
        m_Settings.reset();
        GameFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::EngineManagerScope<::RenderSettings>> m_Settings;
    RenderSettingsSnapshot* m_From = nullptr;
    RenderSettingsSnapshot* m_To = nullptr;
};

TEST_F(RenderSettingsSnapshotTest, BlendsNumbersAndColoursClampedAndSwitchesTheDiscreteSettingsAtThePoint)
{
    // At t = 0.25 the intensity is 1 + 0.25 x (3 - 1) = 1.5 and the density 0.25 x 0.5 = 0.125. A
    // t of 1.5 gives the same as 1, and -1 the same as 0. Fog and its mode cannot be mixed, so
    // they jump to the target's values at the switch point, which itself belongs to the target's
    // side.
    const struct
    {
        float t;
        float red;
        float intensity;
        float density;
        bool fog;
        int32_t fogMode;
    } cases[] = {
        {0.0f, 0.0f, 1.0f, 0.0f, false, 1}, {0.25f, 0.25f, 1.5f, 0.125f, false, 1}, {0.5f, 0.5f, 2.0f, 0.25f, true, 3},
        {1.0f, 1.0f, 3.0f, 0.5f, true, 3},  {1.5f, 1.0f, 3.0f, 0.5f, true, 3},      {-1.0f, 0.0f, 1.0f, 0.0f, false, 1},
    };
    for (const auto& expected : cases)
    {
        SCOPED_TRACE(expected.t);
        // The last argument is the switch point for the discrete settings; it plays no part in the
        // numbers and colours.
        RenderSettingsSnapshot* blended = RenderSettingsSnapshot::Blend(m_From, m_To, expected.t, 0.5f);
        EXPECT_FLOAT_EQ(blended->ambientLight.r, expected.red);
        EXPECT_FLOAT_EQ(blended->ambientIntensity, expected.intensity);
        EXPECT_FLOAT_EQ(blended->fogDensity, expected.density);
        EXPECT_EQ(blended->fog, expected.fog);
        EXPECT_EQ(blended->fogMode, expected.fogMode);
    }
    // Comparisons such as less-than are false for NaN, so which side the discrete settings take
    // depends on how the comparison is written. Turning it round could change this result.
    RenderSettingsSnapshot* unknown =
        RenderSettingsSnapshot::Blend(m_From, m_To, std::numeric_limits<float>::quiet_NaN(), 0.5f);
    EXPECT_TRUE(unknown->fog) << "a t that is no number takes the target's discrete settings";
}

TEST_F(RenderSettingsSnapshotTest, ApplyWritesTheEngineSettingsThenAnnouncesAndCaptureReadsThemBack)
{
    // The null target fits a static method, and the 1 is the number of parameters by which the
    // method is looked up.
    RenderSettingsSnapshot::Applied = static_cast<RenderSettingsApplied*>(
        System::MulticastDelegate::New(corvane::ClassOf<RenderSettingsApplied>(), nullptr,
                                       *corvane::ClassOf<AppliedListener>().FindMethod("OnApplied", 1)));
    // These values are set here because SetUp leaves them alone. Without them the readback could
    // not tell a copied field from an untouched one.
    m_To->fogStartDistance = 2.0f;
    m_To->fogEndDistance = 40.0f;
    m_To->flareStrength = 0.6f;
    m_To->flareFadeSpeed = 4.0f;
    m_To->fogColor = Color(0.25f, 0.5f, 0.75f, 1);
    m_To->Apply();
    ASSERT_EQ(AppliedListener::s_Applied.size(), 1u);
    EXPECT_EQ(AppliedListener::s_Applied[0], m_To);
    EXPECT_FLOAT_EQ(AppliedListener::s_EngineFogDensity[0], 0.5f) << "written before the announcement";
    // A separate snapshot filled from the engine, so each value checked below has passed through
    // both Apply and Capture.
    RenderSettingsSnapshot* captured = RenderSettingsSnapshot::Capture();
    EXPECT_TRUE(captured->fog);
    EXPECT_EQ(captured->fogMode, 3);
    EXPECT_FLOAT_EQ(captured->ambientIntensity, 3.0f);
    EXPECT_FLOAT_EQ(captured->haloStrength, 4.0f);
    EXPECT_FLOAT_EQ(captured->fogStartDistance, 2.0f);
    EXPECT_FLOAT_EQ(captured->fogEndDistance, 40.0f);
    EXPECT_FLOAT_EQ(captured->flareStrength, 0.6f);
    EXPECT_FLOAT_EQ(captured->flareFadeSpeed, 4.0f);
    EXPECT_FLOAT_EQ(captured->fogColor.g, 0.5f);
    EXPECT_FLOAT_EQ(captured->ambientLight.g, 0.5f);
    EXPECT_EQ(captured->skybox, nullptr);
}

TEST_F(RenderSettingsSnapshotTest, ANewSnapshotHoldsTheDefaults)
{
    RenderSettingsSnapshot* fresh = RenderSettingsSnapshot::New();
    EXPECT_FLOAT_EQ(fresh->ambientIntensity, 1.0f);
    // The default ambient colour has an alpha of 0, unlike the opaque colours that the fixture
    // sets.
    EXPECT_FLOAT_EQ(fresh->ambientLight.a, 0.0f);
    EXPECT_FALSE(fresh->fog);
    EXPECT_EQ(fresh->fogMode, 0);
}
}
