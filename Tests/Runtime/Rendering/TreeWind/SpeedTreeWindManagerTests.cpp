/*
 * Exercises the wind manager against real wind zones placed in a scene: which zones a wind feels,
 * when a wind takes a new target, and what the shader property sheets contain. A test adds zones
 * and winds to the fixture's own manager, runs UpdateSpeedTreeWinds at a chosen time and reads the
 * targets written into the winds. Zones are never handed to the manager; they count from their
 * construction until they are destroyed, so their lifetime is part of each set-up. The last test
 * covers the frame hook and the two sheet layouts instead.
 */
#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/TreeWind/SpeedTreeWindManager.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kestrum::test;

namespace
{
class SpeedTreeWindManagerTest : public SceneGraphTest
{
protected:
    void SetUp() override
    {
        SceneGraphTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body. The tests then work on
        // m_Manager, not on this global manager.
        ASSERT_NE(GetSpeedTreeWindManager(), nullptr);
    }

    void TearDown() override
    {
        // Iterates over a copy, so that destroying a wind cannot invalidate the iterators of the
        // loop.
        for (SpeedTreeLocalWind* localWind :
             std::vector<SpeedTreeLocalWind*>(m_Manager.localWinds.begin(), m_Manager.localWinds.end()))
            m_Manager.DestroyLocalWind(localWind);
        // The zones were built on game objects of the scene, so they go before the base class
        // tears the scene down.
        m_Zones.clear();
        SceneGraphTest::TearDown();
    }

    // The returned reference survives further AddZone calls, because the vector holds pointers and
    // growing it does not move the zones. It dangles once m_Zones is cleared.
    WindZone& AddZone(WindZone::Mode mode, const Vector3f& position, float radius, float strength)
    {
        Kestrum::GameObject* gameObject = NewGameObject("Wind");
        m_Roots.push_back(gameObject);
        TransformOf(*gameObject).SetPosition(position);
        m_Zones.push_back(std::make_unique<WindZone>(*gameObject, mode, radius, strength));
        return *m_Zones.back();
    }

    SpeedTreeWindManager m_Manager;
    std::vector<std::unique_ptr<WindZone>> m_Zones;
};

// Centre and half size, not two corners.
const AABB kUnitBoxAtOrigin(Vector3f(0, 0, 0), Vector3f(1, 1, 1));
}

TEST_F(SpeedTreeWindManagerTest, WithoutZonesADirtyWindKeepsItsTargetDirectionWithStrengthZero)
{
    SpeedTreeWind treeWind;
    treeWind.directionKey2 = Vector3f(0, 0, 1);
    treeWind.strengthTarget = 0.75f;
    // The manager refers to the caller's object: updates write into treeWind itself, so it has to
    // outlive them. A newly added wind counts as dirty and needs no SetTreeWindDirty before its
    // first update.
    m_Manager.AddTreeWind(treeWind);
    SpeedTreeLocalWind* localWind = m_Manager.CreateLocalWind(kUnitBoxAtOrigin);
    ASSERT_NE(localWind, nullptr);
    // A different axis from the tree wind's, so that a direction copied from one wind to the other
    // would show.
    localWind->wind.directionKey2 = Vector3f(0, 1, 0);
    localWind->wind.strengthTarget = 0.5f;

    UpdateSpeedTreeWinds(m_Manager, 3.0f);

    EXPECT_EQ(treeWind.directionKey2.z, 1.0f);
    EXPECT_EQ(treeWind.strengthTarget, 0.0f);
    EXPECT_EQ(localWind->wind.directionKey2.y, 1.0f);
    EXPECT_EQ(localWind->wind.strengthTarget, 0.0f);
    EXPECT_FALSE(m_Manager.treeWinds[0].dirty);
    EXPECT_FALSE(localWind->dirty);
    EXPECT_DOUBLE_EQ(treeWind.lastTime, 3.0);
    EXPECT_EQ(m_Manager.lastUpdateTime, 3.0f);
}

TEST_F(SpeedTreeWindManagerTest, AWindThatIsNotDirtyOnlyMovesItsTime)
{
    AddZone(WindZone::kDirectional, Vector3f(0, 0, 0), 0.0f, 2.0f);
    SpeedTreeWind treeWind;
    m_Manager.AddTreeWind(treeWind);
    UpdateSpeedTreeWinds(m_Manager, 1.0f);
    ASSERT_EQ(treeWind.strengthTarget, 2.0f);

    // The wind took strength 2 in the first update and is clean now, so the change to 5 must not
    // reach it until it is marked dirty again.
    m_Zones.back()->SetStrength(5.0f);
    UpdateSpeedTreeWinds(m_Manager, 2.0f);
    EXPECT_EQ(treeWind.strengthTarget, 2.0f);
    EXPECT_DOUBLE_EQ(treeWind.lastTime, 2.0);

    ASSERT_TRUE(m_Manager.SetTreeWindDirty(treeWind));
    UpdateSpeedTreeWinds(m_Manager, 3.0f);
    EXPECT_EQ(treeWind.strengthTarget, 5.0f);
}

TEST_F(SpeedTreeWindManagerTest, DirectionalZonesBlowAlongTheirForwardAxis)
{
    // Position 50 and radius 0 would put a spherical zone out of reach of the origin; a
    // directional zone ignores both.
    WindZone& zone = AddZone(WindZone::kDirectional, Vector3f(50, 0, 0), 0.0f, 1.5f);
    // Turned a quarter about y: forward (0, 0, 1) becomes (1, 0, 0).
    TransformOf(zone.GetGameObject()).SetRotation(Quaternionf(0.0f, 0.70710678f, 0.0f, 0.70710678f));
    SpeedTreeWind treeWind;
    m_Manager.AddTreeWind(treeWind);

    UpdateSpeedTreeWinds(m_Manager, 1.0f);

    EXPECT_NEAR(treeWind.directionKey2.x, 1.0f, 1e-5f);
    EXPECT_NEAR(treeWind.directionKey2.z, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(treeWind.strengthTarget, 1.5f);
}

TEST_F(SpeedTreeWindManagerTest, SphericalZonesReachOnlyTheBoxesWithinTheirRadius)
{
    struct Case
    {
        const char* name;
        Vector3f zonePosition;
        float radius;
        // For the zone at (0, 0, 5) the vector to (0, 0.5, 0) is (0, 0.5, -5) with length
        // sqrt(25.25) = 5.0249378, which at strength 2 gives about (0, 0.199, -1.990). The nearest
        // face is at z = 1, a distance of 4, so radius 3.9 misses, 4.0 just touches and still
        // gives nothing, and 4.1 reaches.
        Vector3f expected;
    };
    // The box spans -1..1; the zone blows towards (0, 0.5, 0) with its full strength 2.
    const Case cases[] = {
        {"out of reach", {0, 0, 5}, 3.9f, {0, 0, 0}},
        {"touching the box", {0, 0, 5}, 4.0f, {0, 0, 0}},
        {"reaching it", {0, 0, 5}, 4.1f, {0, 0.5f * 2.0f / 5.0249378f, -5.0f * 2.0f / 5.0249378f}},
        {"inside it", {0, 0.5f, 0.5f}, 0.1f, {0, 0, -2.0f}},
        {"without a radius", {0, 0, 0.5f}, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // ComputeWindAt sums the zones that exist, so the previous case's zone has to go first.
        m_Zones.clear();
        AddZone(WindZone::kSpherical, c.zonePosition, c.radius, 2.0f);
        const Vector3f wind = ComputeWindAt(kUnitBoxAtOrigin, WindZone::kSpherical);
        EXPECT_NEAR(wind.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(wind.y, c.expected.y, 1e-5f);
        EXPECT_NEAR(wind.z, c.expected.z, 1e-5f);
        // A spherical zone must not leak into the directional sum, whether or not it reaches the
        // box.
        const Vector3f directional = ComputeWindAt(kUnitBoxAtOrigin, WindZone::kDirectional);
        EXPECT_EQ(Magnitude(directional), 0.0f);
    }
}

TEST_F(SpeedTreeWindManagerTest, LocalWindsAddTheSphericalZonesToTheGlobalWind)
{
    AddZone(WindZone::kDirectional, Vector3f(0, 0, 0), 0.0f, 1.0f);
    // At height 0.5 the zone blows exactly along +z with strength 3; with the directional 1 that
    // makes the 4 expected below.
    AddZone(WindZone::kSpherical, Vector3f(0, 0.5f, -3.0f), 10.0f, 3.0f);
    SpeedTreeLocalWind* localWind = m_Manager.CreateLocalWind(kUnitBoxAtOrigin);
    ASSERT_NE(localWind, nullptr);
    SpeedTreeWind treeWind;
    m_Manager.AddTreeWind(treeWind);

    UpdateSpeedTreeWinds(m_Manager, 1.0f);

    // The tree wind feels only the directional zone, the local wind both along +z.
    EXPECT_FLOAT_EQ(treeWind.strengthTarget, 1.0f);
    EXPECT_FLOAT_EQ(localWind->wind.strengthTarget, 4.0f);
    EXPECT_FLOAT_EQ(localWind->wind.directionKey2.z, 1.0f);
}

TEST_F(SpeedTreeWindManagerTest, TheGlobalWindIsComputedOncePerUpdateTime)
{
    WindZone& zone = AddZone(WindZone::kDirectional, Vector3f(0, 0, 0), 0.0f, 1.0f);
    EXPECT_FLOAT_EQ(GetGlobalWind(m_Manager).z, 1.0f);
    zone.SetStrength(3.0f);
    // Still the old value: the result is kept for as long as the manager's update time stays the
    // same, and only the update to time 1 makes it stale.
    EXPECT_FLOAT_EQ(GetGlobalWind(m_Manager).z, 1.0f);
    UpdateSpeedTreeWinds(m_Manager, 1.0f);
    EXPECT_FLOAT_EQ(GetGlobalWind(m_Manager).z, 3.0f);
}

TEST_F(SpeedTreeWindManagerTest, StartUpInstallsTheFrameStepAndBuildsBothLayouts)
{
    EXPECT_EQ(GetPlayerLoopHooks().speedTreeWindUpdate, &UpdateSpeedTreeWindHook);

    struct Case
    {
        bool reduced;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {true, {"_WindEnabled", "_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranchAdherences"}},
        {false,
         {"_WindEnabled", "_ST_WindVector", "_ST_WindGlobal", "_ST_WindBranch", "_ST_WindBranchTwitch",
          "_ST_WindBranchWhip", "_ST_WindBranchAnchor", "_ST_WindBranchAdherences", "_ST_WindTurbulences",
          "_ST_WindLeaf1Ripple", "_ST_WindLeaf1Tumble", "_ST_WindLeaf1Twitch", "_ST_WindLeaf2Ripple",
          "_ST_WindLeaf2Tumble", "_ST_WindLeaf2Twitch", "_ST_WindFrondRipple"}},
    };
    // One sheet serves both cases, so each build has to drop what was there: with _Other left in,
    // the reduced layout would count 5 properties instead of 4.
    ShaderPropertySheet sheet(MemoryLabel::Terrain);
    // Something to clear first.
    sheet.SetFloat(FastPropertyName::Named("_Other"), 4.0f);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.reduced ? "reduced" : "full");
        BuildSpeedTreeWindSheet(sheet, c.reduced);
        ASSERT_EQ(sheet.GetPropertyCount(), static_cast<int>(c.names.size()));
        // The order is checked as well as the names, since properties are read by index.
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_STREQ(sheet.GetNameAt(static_cast<int>(i)).GetName(), c.names[i]);
        // Index 0 is _WindEnabled in both layouts, so a freshly built sheet has the wind switched
        // off.
        EXPECT_EQ(sheet.GetFloatAt(0), 0.0f);
        EXPECT_EQ(sheet.ComputeHash(), GetSpeedTreeWindSheetHash(c.reduced));
    }
    EXPECT_NE(GetSpeedTreeWindSheetHash(true), GetSpeedTreeWindSheetHash(false));
}
