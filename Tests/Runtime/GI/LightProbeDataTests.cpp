/*
 * Checks the lookup of the tetrahedron around a position, the validation of the index arrays it
 * depends on, and the equation solvers for extruded cells. The lookup starts at a hinted cell,
 * computes four weights there and steps to a neighbour while a weight is negative. Most tests
 * share one small hand-made mesh whose weights can be worked out by hand. Validation matters
 * because the walk follows stored neighbour and probe indices directly.
 */
#include "Runtime/GI/LightProbeData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Two tetrahedra sharing the face z = 0 of the probes (0,0,0), (1,0,0), (0,1,0), one reaching up to
// (0,0,1) and one down to (0,0,-1), each the other's neighbour across every face; a third copy of
// the upper one makes the walk long enough to oscillate.
LightProbeData MakeTwoTetrahedra()
{
    LightProbeData data;
    for (const Vector3f& p :
         {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), Vector3f(0, 0, -1)})
    {
        data.m_Positions.push_back(p);
        data.m_HullRays.push_back(Vector3f(0, 0, 0));
    }
    // Each cell lists the probe at the origin last, so the matrix turns the position into the
    // first three weights and the fourth is one minus their sum: (0.2, 0.2, 0.2) gives 0.2, 0.2,
    // 0.2 and 0.4. The lower cell negates z, so that z = -0.2 gives the weight 0.2 there and -0.2
    // in the upper one.
    const Tetrahedron upper = {{1, 2, 3, 0}, {1, 1, 1, 1}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
    const Tetrahedron lower = {{1, 2, 4, 0}, {0, 0, 0, 0}, {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}}};
    data.m_Tetrahedra.push_back(upper);
    data.m_Tetrahedra.push_back(lower);
    data.m_Tetrahedra.push_back(upper);
    return data;
}

TEST(LightProbeDataTest, TheWalkFindsTheCellHoldingThePosition)
{
    const LightProbeData data = MakeTwoTetrahedra();
    struct Case
    {
        const char* name;
        Vector3f position;
        int32_t hint;
        int32_t cell;
        float weights[4];
    };
    // A weight of zero still counts as inside, so a point on the shared face stays in the cell
    // where the walk began. For (2, 2, 2) the upper cell gives 1 - 6 = -5 and the lower one -2 and
    // -1, so the walk goes back and forth, ends in cell 0 and returns the weights unclamped.
    const Case cases[] = {
        {"inside the start cell", Vector3f(0.2f, 0.2f, 0.2f), 0, 0, {0.2f, 0.2f, 0.2f, 0.4f}},
        {"one step across the shared face", Vector3f(0.2f, 0.2f, -0.2f), 0, 1, {0.2f, 0.2f, 0.2f, 0.4f}},
        {"on the shared face: the first cell reached", Vector3f(0.2f, 0.2f, 0.0f), 1, 1, {0.2f, 0.2f, 0.0f, 0.6f}},
        {"a hint of -1 starts at cell 0", Vector3f(0.2f, 0.2f, 0.2f), -1, 0, {0.2f, 0.2f, 0.2f, 0.4f}},
        {"a huge hint starts at cell 0", Vector3f(0.2f, 0.2f, -0.2f), 1000, 1, {0.2f, 0.2f, 0.2f, 0.4f}},
        {"outside both: stops when it oscillates", Vector3f(2, 2, 2), 0, 0, {2.0f, 2.0f, 2.0f, -5.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The hint is both input and output: it names the start cell and comes back as the cell
        // found.
        int32_t hint = c.hint;
        float weights[4] = {};
        float extrusion = 0.0f;
        FindEnclosingCell(data, c.position, hint, weights, extrusion);
        EXPECT_EQ(hint, c.cell);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(weights[i], c.weights[i], 1e-6f) << i;
    }
}

TEST(LightProbeDataTest, EmptyDataGivesNoCellAndZeroWeights)
{
    LightProbeData data;
    int32_t hint = 3;
    // Filled with ones so that the zeros checked below must have been written by the call.
    float weights[4] = {1, 1, 1, 1};
    float extrusion = 0.0f;
    FindEnclosingCell(data, Vector3f(0, 0, 0), hint, weights, extrusion);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(weights[0] + weights[1] + weights[2] + weights[3], 0.0f);
}

TEST(LightProbeDataTest, IndicesOutsideTheArraysMakeTheDataInconsistent)
{
    EXPECT_TRUE(IsLightProbeDataConsistent(MakeTwoTetrahedra()));
    struct Case
    {
        const char* name;
        void (*corrupt)(LightProbeData&);
    };
    // The mesh has three cells and five probes, so 3 and 5 are the first indices out of range. In
    // the last case -1 marks an outer cell, which is valid by itself; the fault is that its probes
    // 2 and 3 have no entry among the two remaining hull rays.
    const Case cases[] = {
        {"a neighbour past the cells", [](LightProbeData& d) { d.m_Tetrahedra[0].neighbors[2] = 3; }},
        {"a negative neighbour", [](LightProbeData& d) { d.m_Tetrahedra[1].neighbors[0] = -1; }},
        {"a probe past the positions", [](LightProbeData& d) { d.m_Tetrahedra[2].indices[1] = 5; }},
        {"an outer cell without hull rays",
         [](LightProbeData& d) {
             d.m_Tetrahedra[0].indices[3] = -1;
             d.m_HullRays.resize_uninitialized(2);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Built anew for each case so that one corruption cannot hide behind another.
        LightProbeData data = MakeTwoTetrahedra();
        c.corrupt(data);
        EXPECT_FALSE(IsLightProbeDataConsistent(data));
    }
}

// The arguments are the coefficients after the leading one, so t^3 - 2t^2 + t - 2 is passed as -2,
// 1, -2. The quadratic takes all three of its coefficients.
TEST(LightProbeDataTest, ExtrusionEquationsGiveTheirRealRoot)
{
    // (t - 2)(t^2 + 1): one real root, the discriminant is positive.
    EXPECT_NEAR(SolveExtrusionCubic(-2.0, 1.0, -2.0), 2.0, 1e-9);
    // (t - 1)(t - 2)(t - 3): three real roots, the trigonometric branch gives one of them.
    const double t = SolveExtrusionCubic(-6.0, 11.0, -6.0);
    // Tests that the value solves the equation, because which of the three roots comes back is not
    // fixed here.
    EXPECT_NEAR((t - 1.0) * (t - 2.0) * (t - 3.0), 0.0, 1e-9);
    // t^3 = 0 makes S zero: no division by it.
    EXPECT_EQ(SolveExtrusionCubic(0.0, 0.0, 0.0), 0.0);

    // Of the roots 2 and -2 the positive one is returned.
    EXPECT_FLOAT_EQ(SolveExtrusionQuadratic(1.0f, 0.0f, -4.0f), 2.0f);
    // With no square term the equation is linear: 2t - 3 = 0 gives 1.5. The two calls after it
    // have no real solution and return 0, so no NaN or infinity reaches the caller.
    EXPECT_FLOAT_EQ(SolveExtrusionQuadratic(0.0f, 2.0f, -3.0f), 1.5f);
    EXPECT_EQ(SolveExtrusionQuadratic(0.0f, 0.0f, 5.0f), 0.0f);
    EXPECT_EQ(SolveExtrusionQuadratic(1.0f, 0.0f, 4.0f), 0.0f);
}
}
