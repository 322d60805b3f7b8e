/*
 * Checks how deferred light passes are planned, as pure data with no graphics device. A table of
 * lights goes through PlanDeferredLightPasses, and each returned plan is compared field by field:
 * volume mark, stencil, references, depth test, culling and geometry. A second table feeds bake
 * settings to GetDeferredLightmapClass, whose results 0, 1 and 2 are the lightmap classes the
 * first table passes in.
 */
#include "Runtime/Rendering/RenderLoops/DeferredLightPasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t kSpot = 0;
constexpr int32_t kDirectional = 1;
constexpr int32_t kPoint = 2;
constexpr int32_t kArea = 3;

// Rows are filled by position, so a new field has to go in at the same place in every row; two
// neighbouring integers swapped by mistake would still compile.
struct LightPassCase
{
    const char* what;
    int32_t type;
    int32_t lightmapClass;
    bool reachesNear;
    bool reachesFar;
    float screenHeight;
    // The layers the light leaves out. They are or-ed into the pass read mask: 0x8 turns 0x90 into
    // 0x98, and 0x3 turns 0x80 into 0x83.
    uint32_t layerBits;
    // Expected.
    bool markVolume;
    // This and markReference are compared only when markVolume is true; rows without a mark fill
    // them with zeros.
    uint8_t markCompare;
    int32_t markReference;
    // One entry for each expected pass, in drawing order, so its size is also the expected pass
    // count. The area light has two, 0xC0 and then 0x80.
    std::vector<int32_t> references;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t passOperation;
    uint8_t depthCompare;
    int32_t cullMode;
    DeferredLightGeometry geometry;
};

TEST(DeferredLightPassesTest, EachLightGetsTheStencilDepthAndGeometryOfItsKindAndPlace)
{
    // The marked rows are points and spots of class 0 that reach neither plane. Reaching a plane,
    // being directional or having another class drops the mark, and the write mask goes from 0x10
    // to 0xFF. For points the height picks the sphere, coarse at 0.1 and fine at 0.5, until both
    // planes are reached and a screen rectangle takes over.
    const LightPassCase cases[] = {
        {"point between the planes",
         kPoint,
         0,
         false,
         false,
         0.1f,
         0,
         true,
         8,
         0xC0,
         {0x90},
         0x90,
         0x10,
         1,
         4,
         2,
         kLightGeometryCoarseSphere},
        {"tall point between the planes",
         kPoint,
         0,
         false,
         false,
         0.5f,
         0,
         true,
         8,
         0xC0,
         {0x90},
         0x90,
         0x10,
         1,
         4,
         2,
         kLightGeometryFineSphere},
        {"point around the camera",
         kPoint,
         0,
         true,
         false,
         0.5f,
         0,
         false,
         0,
         0,
         {0x80},
         0x80,
         0xFF,
         0,
         5,
         1,
         kLightGeometryFineSphere},
        {"point reaching both planes",
         kPoint,
         0,
         true,
         true,
         1.0f,
         0,
         false,
         0,
         0,
         {0x80},
         0x80,
         0xFF,
         0,
         4,
         2,
         kLightGeometryScreenRectangle},
        {"point past the far plane",
         kPoint,
         0,
         false,
         true,
         0.1f,
         0,
         false,
         0,
         0,
         {0x80},
         0x80,
         0xFF,
         0,
         4,
         2,
         kLightGeometryCoarseSphere},
        {"spot between the planes",
         kSpot,
         0,
         false,
         false,
         0.1f,
         0,
         true,
         8,
         0xC0,
         {0x90},
         0x90,
         0x10,
         1,
         4,
         2,
         kLightGeometryPyramid},
        {"spot leaving out a layer",
         kSpot,
         0,
         false,
         false,
         0.1f,
         0x8,
         true,
         6,
         0xC8,
         {0x90},
         0x98,
         0x10,
         1,
         4,
         2,
         kLightGeometryPyramid},
        {"directional",
         kDirectional,
         0,
         false,
         false,
         1.0f,
         0,
         false,
         0,
         0,
         {0x80},
         0x80,
         0xFF,
         0,
         4,
         2,
         kLightGeometryScreenRectangle},
        {"directional leaving out two layers",
         kDirectional,
         0,
         false,
         false,
         1.0f,
         0x3,
         false,
         0,
         0,
         {0x80},
         0x83,
         0xFF,
         0,
         4,
         2,
         kLightGeometryScreenRectangle},
        // Realtime light over lightmapped objects: only dynamic pixels, one pass, never marked.
        {"lightmapped point",
         kPoint,
         1,
         false,
         false,
         0.1f,
         0,
         false,
         0,
         0,
         {0xC0},
         0xC0,
         0xFF,
         0,
         4,
         2,
         kLightGeometryCoarseSphere},
        {"area",
         kArea,
         2,
         false,
         false,
         1.0f,
         0,
         false,
         0,
         0,
         {0xC0, 0x80},
         0x80,
         0xFF,
         0,
         4,
         2,
         kLightGeometryScreenRectangle},
    };
    for (const LightPassCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const DeferredLightPasses plan =
            PlanDeferredLightPasses(c.type, c.lightmapClass, c.reachesNear, c.reachesFar, c.screenHeight, c.layerBits);
        EXPECT_EQ(plan.markVolume, c.markVolume);
        if (c.markVolume)
        {
            // Bit 0x10 links the two steps: the mark may write only that bit, and the passes of
            // marked lights have it in their read mask and reference, 0x90 being 0x80 | 0x10.
            EXPECT_EQ(plan.markStencil.readMask, 0xFF);
            EXPECT_EQ(plan.markStencil.writeMask, 0x10);
            EXPECT_EQ(plan.markStencil.front.compareFunction, c.markCompare);
            EXPECT_EQ(plan.markStencil.front.depthFailOperation, 5) << "depth-fail inverts the volume bit";
            EXPECT_EQ(plan.markReference, c.markReference);
        }
        // Must stop the test on a mismatch, because the loop below indexes the expected references
        // by the plan's own count.
        ASSERT_EQ(plan.passCount, static_cast<int32_t>(c.references.size()));
        for (int i = 0; i < plan.passCount; ++i)
            EXPECT_EQ(plan.passReferences[i], c.references[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(plan.passStencil.enabled, 1);
        EXPECT_EQ(plan.passStencil.readMask, c.readMask);
        EXPECT_EQ(plan.passStencil.writeMask, c.writeMask);
        EXPECT_EQ(plan.passStencil.front.compareFunction, 3);
        EXPECT_EQ(plan.passStencil.front.passOperation, c.passOperation);
        EXPECT_EQ(plan.passStencil.back.passOperation, c.passOperation);
        EXPECT_EQ(plan.depthCompare, c.depthCompare);
        EXPECT_EQ(plan.cullMode, c.cullMode);
        EXPECT_EQ(plan.geometry, c.geometry);
    }
}

TEST(DeferredLightPassesTest, TheLightmapClassComesFromTheLightsBakeSettings)
{
    // The first two rows differ only in the baked flag and give classes 0 and 1. The area light
    // gets class 2 even with the flag at 0.
    const struct
    {
        int32_t type;
        uint8_t actuallyLightmapped;
        int32_t lightmapping;
        int32_t lightmapClass;
    } cases[] = {
        {kPoint, 0, 1, 0}, {kPoint, 1, 1, 1}, {kSpot, 1, 2, 2}, {kDirectional, 1, 0, 2}, {kArea, 0, 4, 2},
    };
    for (const auto& c : cases)
    {
        // Reference counted, so it is given back through Release with the label it was allocated
        // under. The check before that is an EXPECT, which lets a failing row still reach the
        // Release.
        auto* light = KS_NEW(SharedLightData, MemoryLabel::Default)();
        light->m_Type = c.type;
        light->m_ActuallyLightmapped = c.actuallyLightmapped;
        light->m_Lightmapping = c.lightmapping;
        EXPECT_EQ(GetDeferredLightmapClass(*light), c.lightmapClass) << c.type << " " << c.lightmapping;
        light->Release(MemoryLabel::Default);
    }
}
}
