/*
 * Checks the cubemap filter's plan as plain data, without a graphics device. PlanCubemapFilterMips
 * fills a plan with quads, which Describe turns into text for the table of cases, while a second
 * test looks at the faces, depths and texel sizes of the quads themselves. The last test covers
 * GetCubemapResampleLevel, the curve that picks the source level of the finishing copies.
 */
#include "Runtime/Rendering/CubemapFiltering/CubemapFilterPlan.h"

#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace kestrum::test;

namespace
{
constexpr uint32_t kAllFaces = 0x3f;

// The draws as text, one per quad of face 0 only: "blur A0>B1", "copy B2.06>A1"...
std::string Describe(const CubemapFilterPlan& plan)
{
    std::string text;
    for (const CubemapFilterDraw& draw : plan.draws)
    {
        if (draw.face != 0)
            continue;
        char line[64];
        // %g prints a whole level as "A0" and keeps the digits of a fractional one. Each draw ends
        // in a space, and so do the expected texts.
        snprintf(line, sizeof(line), "%s %c%g>%c%d ", draw.kind == CubemapFilterDraw::kBlur ? "blur" : "copy",
                 draw.source == CubemapFilterDraw::kTextureA ? 'A' : 'B', draw.sourceLevel,
                 draw.target == CubemapFilterDraw::kTextureA ? 'A' : 'B', draw.targetMip);
        text += line;
    }
    return text;
}

TEST(CubemapFilterPlanTest, PlansTable)
{
    EnsureMemoryManagerStarted();
    struct Case
    {
        const char* name;
        int32_t size;
        bool same;
        uint32_t flags;
        int32_t first, last;
        bool finish;
        const char* draws;
        bool complete;
    };
    // Blurs alternate between the textures: odd levels land in B, even ones in A. A chain that
    // starts at an even level therefore first copies the level before it into B, unless flag 1 is
    // set. Size 4 ends at level 2, so last = 8 is cut to 2.
    const Case cases[] = {
        {"one pixel", 1, false, 0, 1, 8, true, "", false},
        {"first 2 prepares B", 8, false, 0, 2, 2, false, "copy A1>B1 blur B1>A2 ", false},
        {"first 2 without the copy", 8, false, 1, 2, 2, false, "blur B1>A2 ", false},
        {"first 3 is odd: nothing to prepare", 8, false, 0, 3, 3, false, "blur A2>B3 copy B3>A3 ", true},
        {"levels 1 and 2, not finished", 8, false, 0, 1, 2, false, "blur A0>B1 blur B1>A2 copy B1>A1 ", false},
        {"the whole chain of 4, finished", 4, false, 0, 1, 8, true,
         "blur A0>B1 blur B1>A2 copy A0>B0 copy A2>B2 copy B0>A1 copy B7>A2 ", true},
        {"same texture, chain not reached", 8, true, 0, 1, 2, false, "blur A0>B1 blur B1>A2 ", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CubemapFilterPlan plan;
        PlanCubemapFilterMips(c.size, c.same, c.flags, kAllFaces, c.first, c.last, c.finish, plan);
        EXPECT_EQ(Describe(plan), c.draws);
        // Complete means the one-pixel level was reached: level 3 for size 8.
        EXPECT_EQ(plan.complete, c.complete);
    }
}

TEST(CubemapFilterPlanTest, QuadsComeNearerByOneStepEachAndCoverTheSelectedFaces)
{
    EnsureMemoryManagerStarted();
    CubemapFilterPlan plan;
    // Each of the two faces gets a blur A0>B1 and a copy B1>A1, hence four draws, ordered by step
    // and then by face.
    PlanCubemapFilterMips(8, false, 0, (1u << 1) | (1u << 4), 1, 1, false, plan);
    ASSERT_EQ(plan.draws.size(), 4u);
    EXPECT_EQ(plan.draws[0].face, 1);
    EXPECT_EQ(plan.draws[1].face, 4);
    EXPECT_FLOAT_EQ(plan.draws[0].depth, 0.99998474f);
    // The first depth is 1 - 1/65536, and the fourth quad is three such steps nearer.
    EXPECT_FLOAT_EQ(plan.draws[3].depth, 0.99998474f - 3.0f / 65536.0f);
    // Level 1 of an 8-pixel cube is 4 pixels wide.
    EXPECT_FLOAT_EQ(plan.draws[0].texel, 1.0f / 4.0f);
    EXPECT_FALSE(plan.complete) << "face 5 was not selected";
    PlanCubemapFilterMips(8, false, 0, 0x3f, 2, 2, false, plan);
    EXPECT_FLOAT_EQ(plan.draws.back().texel, 2.0f / 4.0f) << "the texel doubles per level";
}

TEST(CubemapResampleLevelTest, LevelsFollowTheRoughnessCurveAndNeverGoBelowZero)
{
    EXPECT_NEAR(GetCubemapResampleLevel(128, 1), 2.06f, 0.005f);
    EXPECT_EQ(GetCubemapResampleLevel(128, 7), 7.0f) << "the 1-pixel level";
    // For cubes below 16 pixels the curve falls under one texel at level 1.
    EXPECT_EQ(GetCubemapResampleLevel(8, 1), 0.0f);
    // The one-pixel level answers 7 even for a cube whose chain ends at level 1, which is where
    // "B7" in the size 4 case comes from.
    EXPECT_EQ(GetCubemapResampleLevel(2, 1), 7.0f);
    EXPECT_GE(GetCubemapResampleLevel(16, 1), 0.0f);
}
}
