// A light's halo and lens flare follow its settings, its enabled state, its transform and the
// scene's render settings.

#include "Runtime/CoreServices/Math/ColorSpaceConversion.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/Flares/Flare.h"
#include "Runtime/Rendering/Flares/FlareManager.h"
#include "Runtime/Rendering/Halos/HaloManager.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
// Builds the managers that a registering light needs: render settings in their manager slot, a
// halo manager and one flare asset. The tests change a light or the settings and then read the
// halo and flare lists back through the handles the light holds. A halo handle of 0 and a flare
// handle of -1 both mean that nothing is registered.
class LightHaloFlareTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since the settings and the flare below are objects that
        // need a running object model.
        SceneGraphTest::SetUp();
        m_Settings = KS_NEW(RenderSettings, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(m_Settings);
        m_Settings->Reset();
        // The settings go into their slot before a test creates a light, because a light's halo
        // and flare take strength and fade speed from them.
        SetManagerInSlot(kRenderSettingsSlot, m_Settings);
        HaloManager::Create();
        m_Flare = KS_NEW(Flare, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(m_Flare);
    }
    void TearDown() override
    {
        // The base class tears down first, while both managers, the settings and the flare still
        // exist. Lights that leave the scene here can still reach what they registered with.
        SceneGraphTest::TearDown();
        HaloManager::Destroy();
        DestroyFlareManager();
        // The slot is emptied before the settings are deleted, so it never holds a pointer to a
        // deleted object.
        SetManagerInSlot(kRenderSettingsSlot, nullptr);
        DeleteObjectImmediately(m_Settings);
        DeleteObjectImmediately(m_Flare);
    }
    // Creates a light at (1, 2, 3) with intensity 0.8 and range 10, the numbers the expectations
    // below are computed from. The settings are written straight into the light's record and the
    // object is activated last, so the light registers once with its final values.
    Light& NewLight(int32_t type, bool halo, bool flare, uint32_t layer = 0)
    {
        Kestrum::GameObject* gameObject = NewGameObject("Light", false);
        m_Roots.push_back(gameObject);
        gameObject->SetLayer(layer);
        TransformOf(*gameObject).SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
        Light& light = *AddNewComponent<Light>(*gameObject);
        // The record can be shared between holders, so the light gets one of its own before its
        // fields are written directly.
        light.UnshareLightData();
        SharedLightData& data = light.GetLightData();
        data.m_Type = type;
        data.m_Color = ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f);
        data.m_Intensity = 0.8f;
        data.m_Range = 10.0f;
        data.m_DrawHalo = halo ? 1 : 0;
        // The record refers to the flare by instance ID, which is why SetUp registers the asset; 0
        // means no flare.
        data.m_Flare.SetInstanceID(flare ? m_Flare->GetInstanceID() : 0);
        gameObject->Activate();
        return light;
    }

    // Owned by the fixture: SetUp creates it and TearDown deletes it after clearing its slot.
    RenderSettings* m_Settings = nullptr;
    // The one flare asset that lights made with flare = true refer to.
    Flare* m_Flare = nullptr;
};

TEST_F(LightHaloFlareTest, AnEnabledLightWithAHaloRegistersItWithItsColourSizeAndLayer)
{
    m_Settings->SetHaloStrength(0.5f);
    Light& light = NewLight(2, true, false, 4);
    ASSERT_NE(light.GetHaloHandle(), 0);
    const dynamic_array<HaloEntry>& halos = GetHaloManager()->GetHalos();
    ASSERT_EQ(halos.size(), 1u);
    // The halo strength goes through the linear-to-gamma conversion before it multiplies the
    // intensity. The resulting scale also applies to alpha, which is 1 in the light's colour.
    const float scale = 0.8f * LinearToGammaSpace(0.5f);
    EXPECT_EQ(halos[0].color, ColorRGBAfToColorRGBA32(ColorRGBAf(scale, 0.5f * scale, 0.25f * scale, scale)));
    // Size is range times halo strength: 10 * 0.5 = 5. With strength 1 further down it becomes 10.
    EXPECT_FLOAT_EQ(halos[0].size, 5.0f);
    EXPECT_EQ(halos[0].layerMask, 1 << 4);
    EXPECT_FLOAT_EQ(halos[0].position.x, 1.0f);
    EXPECT_FLOAT_EQ(halos[0].position.z, 3.0f);
    EXPECT_EQ(light.GetFlareHandle(), -1) << "no flare asset, no flare";

    // The halo strength of the render settings reaches registered halos.
    m_Settings->SetHaloStrength(1.0f);
    EXPECT_FLOAT_EQ(GetHaloManager()->GetHalos()[0].size, 10.0f);

    // Disabling must both clear the light's handle and remove the entry; enabling again has to
    // register a new one.
    light.SetEnabled(false);
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(GetHaloManager()->GetHalos().empty());
    light.SetEnabled(true);
    EXPECT_EQ(GetHaloManager()->GetHalos().size(), 1u);

    // Turning the halo off withdraws it on the next refresh.
    light.UnshareLightData();
    light.GetLightData().m_DrawHalo = 0;
    // Writing the field directly tells no manager about it. The refresh is what compares the
    // record with the registration and drops the halo.
    light.RefreshRenderData();
    EXPECT_EQ(light.GetHaloHandle(), 0);
    EXPECT_TRUE(GetHaloManager()->GetHalos().empty());
}

TEST_F(LightHaloFlareTest, ALightWithAFlareRegistersItIgnoringLayersOneAndTwo)
{
    m_Settings->SetFlareStrength(0.75f);
    m_Settings->SetFlareFadeSpeed(4.0f);
    Light& point = NewLight(2, false, true, 3);
    Light& sun = NewLight(1, false, true);
    ASSERT_NE(point.GetFlareHandle(), -1);
    ASSERT_NE(sun.GetFlareHandle(), -1);
    const dynamic_array<FlareEntry>& flares = GetFlareManager().GetFlares();
    const FlareEntry& pointFlare = flares[static_cast<size_t>(point.GetFlareHandle())];
    // 6 is binary 110, the bits of layers 1 and 2. The light's own layer 3 is kept separately in
    // layerMask as 8.
    EXPECT_EQ(pointFlare.ignoreLayerMask, 6);
    EXPECT_EQ(pointFlare.layerMask, 1 << 3);
    EXPECT_EQ(pointFlare.directional, 0);
    EXPECT_FLOAT_EQ(pointFlare.position.y, 2.0f);
    EXPECT_FLOAT_EQ(pointFlare.color.r, 0.8f);
    // Green is 0.5 * 0.8 = 0.4. The flare strength does not scale the colour as the halo strength
    // does; it arrives separately as brightness.
    EXPECT_FLOAT_EQ(pointFlare.color.g, 0.4f);
    EXPECT_FLOAT_EQ(pointFlare.brightness, 0.75f);
    EXPECT_FLOAT_EQ(pointFlare.fadeSpeed, 4.0f);
    EXPECT_EQ(pointFlare.flare.GetInstanceID(), m_Flare->GetInstanceID());
    // A directional light's flare takes its forward axis.
    const FlareEntry& sunFlare = flares[static_cast<size_t>(sun.GetFlareHandle())];
    EXPECT_EQ(sunFlare.directional, 1);
    // The object stands at z = 3, but the entry holds 1: for a directional light the position
    // field carries the unrotated forward axis (0, 0, 1).
    EXPECT_FLOAT_EQ(sunFlare.position.z, 1.0f);

    m_Settings->SetFlareFadeSpeed(2.0f);
    EXPECT_FLOAT_EQ(GetFlareManager().GetFlares()[static_cast<size_t>(point.GetFlareHandle())].fadeSpeed, 2.0f);

    // The handle is saved first because deactivation resets the light's own copy to -1. The slot
    // stays in the list and is only marked unused, so it can still be read by index.
    const int32_t handle = point.GetFlareHandle();
    point.GetGameObjectPtr()->Deactivate(0);
    EXPECT_EQ(point.GetFlareHandle(), -1);
    EXPECT_EQ(GetFlareManager().GetFlares()[static_cast<size_t>(handle)].used, 0);
}

TEST_F(LightHaloFlareTest, AFlareThatDoesNotResolveIsNone)
{
    Light& light = NewLight(2, false, true);
    ASSERT_NE(light.GetFlareHandle(), -1);
    const int32_t handle = light.GetFlareHandle();
    light.UnshareLightData();
    // This ID belongs to a live object, the render settings, so the lookup succeeds but the type
    // is wrong. The light must treat that like a missing flare and give its slot back.
    light.GetLightData().m_Flare.SetInstanceID(m_Settings->GetInstanceID());
    light.RefreshRenderData();
    EXPECT_EQ(light.GetFlareHandle(), -1) << "an object that is not a flare";
    EXPECT_EQ(GetFlareManager().GetFlares()[static_cast<size_t>(handle)].used, 0);
}

// A light moved or turned in play takes its halo and flare along; a disabled one keeps none.
TEST_F(LightHaloFlareTest, AMovedOrTurnedLightTakesItsHaloAndFlareAlong)
{
    Light& lamp = NewLight(2, true, true);
    Light& sun = NewLight(1, false, true);
    Transform& lampTransform = TransformOf(*lamp.GetGameObjectPtr());
    lampTransform.SetPosition(Vector3f(-4.0f, 5.0f, 6.0f));
    // Looked up after the move and through the current handle, so the test holds whichever way the
    // light updates its entry.
    const FlareEntry& flare = GetFlareManager().GetFlares()[static_cast<size_t>(lamp.GetFlareHandle())];
    EXPECT_FLOAT_EQ(flare.position.x, -4.0f);
    EXPECT_FLOAT_EQ(flare.position.y, 5.0f);
    EXPECT_FLOAT_EQ(flare.position.z, 6.0f);
    ASSERT_EQ(GetHaloManager()->GetHalos().size(), 1u);
    EXPECT_FLOAT_EQ(GetHaloManager()->GetHalos()[0].position.x, -4.0f);
    EXPECT_FLOAT_EQ(lamp.GetLightData().m_WorldPosition.y, 5.0f) << "the record takes the new transform";

    // Turned a quarter about y, the sun's forward axis points along +x.
    TransformOf(*sun.GetGameObjectPtr())
        .SetRotation(EulerToQuaternion(Vector3f(0.0f, 1.5707964f, 0.0f), kDefaultRotationOrder));
    const FlareEntry& sunFlare = GetFlareManager().GetFlares()[static_cast<size_t>(sun.GetFlareHandle())];
    EXPECT_NEAR(sunFlare.position.x, 1.0f, 1e-5f);
    EXPECT_NEAR(sunFlare.position.z, 0.0f, 1e-5f);

    // The move comes after the disabling, to show that a transform change does not register the
    // lamp again.
    lamp.SetEnabled(false);
    lampTransform.SetPosition(Vector3f(7.0f, 0.0f, 0.0f));
    EXPECT_EQ(lamp.GetFlareHandle(), -1) << "a disabled light registers nothing when it moves";
    EXPECT_TRUE(GetHaloManager()->GetHalos().empty());
}
}
