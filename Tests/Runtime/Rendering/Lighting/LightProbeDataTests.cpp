/*
 * Checks the search for the tetrahedron around a position, the blending of probe coefficients with
 * the weights it yields, and the checks that protect both from bad indices. The same small fixture
 * of five probes and three cells feeds nearly all of it: the plain data functions use it directly,
 * and FillProbes copies it into a LightProbes asset and adds coefficients. The cell index is
 * passed in as a hint and comes back as the cell found, or -1 when there is none. Data with bad
 * indices is reported when the asset awakes, and from then on the asset answers as if it were
 * empty. The remaining tests cover the root solvers, the lookup of probe sets by hash and reading
 * back what was written.
 */
#include "Runtime/Rendering/Lighting/LightProbeData.h"

#include "Runtime/Rendering/Lighting/LightProbes.h"
#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace kestrum::test;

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
        // One ray for each probe keeps the array long enough for the consistency check. The rays
        // are zero, as no cell of the fixture is an outer one.
        data.m_Tetrahedralization.m_HullRays.push_back(Vector3f(0, 0, 0));
    }
    // Probe 0 at the origin is the last index, so the matrix turns a position directly into the
    // weights of probes 1, 2 and 3, and probe 0 gets what is left of 1. For (0.2, 0.2, 0.2) that
    // is 1 - 0.6 = 0.4.
    const Tetrahedron upper = {{1, 2, 3, 0}, {1, 1, 1, 1}, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}}};
    // The z row is negated because probe 4 lies at z = -1: a position with z = -0.2 gets weight
    // 0.2 for it.
    const Tetrahedron lower = {{1, 2, 4, 0}, {0, 0, 0, 0}, {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, -1, 0}}}};
    data.m_Tetrahedralization.m_Tetrahedra.push_back(upper);
    data.m_Tetrahedralization.m_Tetrahedra.push_back(lower);
    data.m_Tetrahedralization.m_Tetrahedra.push_back(upper);
    return data;
}

TEST(LightProbeDataTest, TheWalkFindsTheCellHoldingThePosition)
{
    const LightProbeData data = MakeTwoTetrahedra();
    // The hint is the cell where the walk starts, and cell is where it has to end.
    struct Case
    {
        const char* name;
        Vector3f position;
        int32_t hint;
        int32_t cell;
        float weights[4];
    };
    // A weight of 0 still counts as inside, so the position on the shared face stays in cell 1
    // where it started. For (2, 2, 2) cell 0 gives 2, 2, 2 and -5, which leads to cell 1; there
    // the weights are 2, 2, -2 and -1, which leads back to cell 0, where the walk ends.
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
        // A copy, since the call overwrites the hint with the cell it found.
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
    // The stale hint and the weights of 1 show that the call overwrites its outputs even when
    // there is nothing to search.
    int32_t hint = 3;
    float weights[4] = {1, 1, 1, 1};
    float extrusion = 0.0f;
    FindEnclosingCell(data, Vector3f(0, 0, 0), hint, weights, extrusion);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(weights[0] + weights[1] + weights[2] + weights[3], 0.0f);
}

// Each case breaks one index by the smallest step that matters: the fixture has three cells and
// five positions, so 3 and 5 are the first indices past the end.
TEST(LightProbeDataTest, IndicesOutsideTheArraysMakeTheDataInconsistent)
{
    EXPECT_TRUE(IsLightProbeDataConsistent(MakeTwoTetrahedra()));
    struct Case
    {
        const char* name;
        void (*corrupt)(LightProbeData&);
    };
    const Case cases[] = {
        {"a neighbour past the cells",
         [](LightProbeData& d) { d.m_Tetrahedralization.m_Tetrahedra[0].neighbors[2] = 3; }},
        {"a negative neighbour", [](LightProbeData& d) { d.m_Tetrahedralization.m_Tetrahedra[1].neighbors[0] = -1; }},
        {"a probe past the positions",
         [](LightProbeData& d) { d.m_Tetrahedralization.m_Tetrahedra[2].indices[1] = 5; }},
        {"an outer cell without hull rays",
         [](LightProbeData& d) {
             // An index of -1 in the last place marks an outer cell. Its other three probes, 1, 2
             // and 3, need hull rays, and two rays do not reach that far.
             d.m_Tetrahedralization.m_Tetrahedra[0].indices[3] = -1;
             d.m_Tetrahedralization.m_HullRays.resize_uninitialized(2);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case keeps one corruption from hiding the next.
        LightProbeData data = MakeTwoTetrahedra();
        c.corrupt(data);
        EXPECT_FALSE(IsLightProbeDataConsistent(data));
    }
}

// The cubic takes the coefficients of t^2, t and 1, with that of t^3 fixed at 1: (t - 2)(t^2 + 1)
// is t^3 - 2t^2 + t - 2. The quadratic takes all three of its coefficients.
TEST(LightProbeDataTest, ExtrusionEquationsGiveTheirRealRoot)
{
    // (t - 2)(t^2 + 1): one real root, the discriminant is positive.
    EXPECT_NEAR(SolveExtrusionCubic(-2.0, 1.0, -2.0), 2.0, 1e-9);
    // (t - 1)(t - 2)(t - 3): three real roots, the trigonometric branch gives one of them.
    const double t = SolveExtrusionCubic(-6.0, 11.0, -6.0);
    // The product is zero at each of the three roots, so the test does not depend on which one the
    // solver picks.
    EXPECT_NEAR((t - 1.0) * (t - 2.0) * (t - 3.0), 0.0, 1e-9);
    // t^3 = 0 makes S zero: no division by it.
    EXPECT_EQ(SolveExtrusionCubic(0.0, 0.0, 0.0), 0.0);

    // t^2 - 4 has the roots 2 and -2, and the positive one is returned. With a leading 0 the
    // equation is linear, 2t - 3 = 0, which gives 1.5. Where no real root exists, as for 5 = 0 or
    // t^2 + 4 = 0, the answer is 0.
    EXPECT_FLOAT_EQ(SolveExtrusionQuadratic(1.0f, 0.0f, -4.0f), 2.0f);
    EXPECT_FLOAT_EQ(SolveExtrusionQuadratic(0.0f, 2.0f, -3.0f), 1.5f);
    EXPECT_EQ(SolveExtrusionQuadratic(0.0f, 0.0f, 5.0f), 0.0f);
    EXPECT_EQ(SolveExtrusionQuadratic(1.0f, 0.0f, 4.0f), 0.0f);
}

// Probe i's coefficients are all i + 1.
void FillProbes(LightProbes& probes)
{
    LightProbeData fixture = MakeTwoTetrahedra();
    LightProbeData& data = probes.GetData();
    data.m_Positions.assign(fixture.m_Positions.begin(), fixture.m_Positions.end());
    data.m_Tetrahedralization.m_HullRays.assign(fixture.m_Tetrahedralization.m_HullRays.begin(),
                                                fixture.m_Tetrahedralization.m_HullRays.end());
    data.m_Tetrahedralization.m_Tetrahedra.assign(fixture.m_Tetrahedralization.m_Tetrahedra.begin(),
                                                  fixture.m_Tetrahedralization.m_Tetrahedra.end());
    for (int i = 0; i < 5; ++i)
    {
        // There must be one set of coefficients per position, and a different value per probe lets
        // a blend show which probes went into it.
        SphericalHarmonicsL2 sh;
        for (float& value : sh.sh)
            value = static_cast<float>(i + 1);
        probes.GetBakedCoefficients().push_back(sh);
    }
}

Hash128 MakeHash(uint64_t first, uint64_t second)
{
    Hash128 hash;
    hash.first = first;
    hash.second = second;
    return hash;
}

class LightProbesTest : public ::testing::Test
{
protected:
    void SetUp() override { EnsureObjectModelStarted(); }
};

TEST_F(LightProbesTest, InterpolationBlendsTheCellsProbesPlusScaledRealtimeCoefficients)
{
    Produced<LightProbes> probes;
    FillProbes(*probes);
    int32_t hint = 0;
    float weights[4];
    float extrusion = 0.0f;
    SphericalHarmonicsL2 result;
    // Weights 0.2, 0.2, 0.2 for probes 1, 2, 3 (values 2, 3, 4) and 0.4 for probe 0 (value 1).
    probes->InterpolateProbes(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, extrusion, result, 1.0f);
    // 0.2 * (2 + 3 + 4) + 0.4 * 1 = 2.2. Index 26 is the last coefficient, so the blend has to
    // cover them all.
    EXPECT_NEAR(result.sh[0], 2.2f, 1e-5f);
    EXPECT_NEAR(result.sh[26], 2.2f, 1e-5f);

    dynamic_array<SphericalHarmonicsL2> realtime(MemoryLabel::DynamicArray);
    // Four entries for five probes. Their contents are uninitialised, which does no harm as long
    // as the buffer is refused.
    realtime.resize_uninitialized(4);
    probes->SetRealtimeCoefficients(&realtime);
    probes->InterpolateProbes(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, extrusion, result, 1.0f);
    EXPECT_NEAR(result.sh[0], 2.2f, 1e-5f) << "a buffer of the wrong size is not attached";

    realtime.resize_uninitialized(5);
    for (SphericalHarmonicsL2& sh : realtime)
    {
        sh.SetZero();
        // Only the first coefficient is set. The weights sum to 1, so the blend adds 10 times the
        // scale to it: 2.2 at scale 0 and 12.2 at scale 1, while sh[1] stays at 2.2.
        sh.sh[0] = 10.0f;
    }
    probes->SetRealtimeCoefficients(&realtime);
    probes->InterpolateProbes(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, extrusion, result, 0.0f);
    EXPECT_NEAR(result.sh[0], 2.2f, 1e-5f);
    probes->InterpolateProbes(Vector3f(0.2f, 0.2f, 0.2f), hint, weights, extrusion, result, 1.0f);
    EXPECT_NEAR(result.sh[0], 12.2f, 1e-5f);
    EXPECT_NEAR(result.sh[1], 2.2f, 1e-5f);

    SphericalHarmonicsL2 beyond;
    // Index 7 lies past the five probes. The call still returns true, and the coefficients it
    // gives are zero.
    EXPECT_TRUE(probes->GetProbeCoefficients(7, beyond, 1.0f));
    EXPECT_EQ(beyond.sh[0], 0.0f);
    // The array is declared after the asset and so is destroyed before it; it is detached while it
    // still exists.
    probes->SetRealtimeCoefficients(nullptr);
}

TEST_F(LightProbesTest, CorruptedIndicesAreReportedOnLoadAndTheAssetAnswersAsEmpty)
{
    Produced<LightProbes> probes;
    FillProbes(*probes);
    // Only three cells exist, so a walk that followed this link would read far past them.
    probes->GetData().m_Tetrahedralization.m_Tetrahedra[1].neighbors[2] = 99;
    LogEntryRecorder log;
    probes->AwakeFromLoad(0);
    EXPECT_EQ(log.Count(), 1);
    EXPECT_FALSE(probes->IsUsable());

    int32_t hint = 0;
    float weights[4] = {1, 1, 1, 1};
    float extrusion = 0.0f;
    SphericalHarmonicsL2 result;
    // This position leads from cell 0 to cell 1, where the third weight is -2 and the third
    // neighbour is the bad 99. The unusable asset must answer without walking at all.
    probes->InterpolateProbes(Vector3f(2, 2, 2), hint, weights, extrusion, result, 1.0f);
    EXPECT_EQ(hint, -1);
    EXPECT_EQ(weights[3], 0.0f);
    EXPECT_EQ(result.sh[0], 0.0f);
}

TEST_F(LightProbesTest, ProbeSetsAreFoundByTheirWholeHash)
{
    Produced<LightProbes> probes;
    // Two sets share the first half of their hash and differ only in the second, so a lookup that
    // compared one half would mix them up.
    const ProbeSetIndex sets[] = {{MakeHash(5, 1), 10, 2}, {MakeHash(1, 9), 0, 10}, {MakeHash(5, 0), 12, 1}};
    probes->GetData().m_ProbeSets.assign(sets, sets + 3);
    probes->RebuildProbeSetIndex();
    ASSERT_EQ(probes->GetProbeSetIndex().size(), 3u);
    // The index is sorted by hash, not kept in the order of the data: the set with first half 1
    // was added second but comes first, and its offset is 0.
    EXPECT_EQ(probes->GetProbeSetIndex()[0].value.m_Offset, 0);
    EXPECT_EQ(probes->FindProbeSetOffset(MakeHash(5, 1)), 10);
    EXPECT_EQ(probes->FindProbeSetOffset(MakeHash(5, 0)), 12);
    // The last byte (the top byte of the second half) differs.
    EXPECT_EQ(probes->FindProbeSetOffset(MakeHash(5, 1 | (1ull << 56))), -1);
}

TEST_F(LightProbesTest, EveryReaderReadsWhatTheWriterWrote)
{
    Produced<LightProbes> written;
    FillProbes(*written);
    const ProbeSetIndex set = {MakeHash(3, 4), 1, 2};
    written->GetData().m_ProbeSets.push_back(set);
    written->GetData().m_NonTetrahedralizedProbeSetIndexMap.entries.push_back({MakeHash(8, 9), 6});
    // The checks use values that tell entries apart, such as the -1 in the lower cell's matrix and
    // the 5 of the last probe. Sizes are asserted before indexing, so a short array ends the check
    // instead of being read past its end.
    ExpectEveryReaderReadsBack<LightProbes>(StreamedDataOf(*written), [](LightProbes& read) {
        LightProbeData& data = read.GetData();
        ASSERT_EQ(data.m_Tetrahedralization.m_Tetrahedra.size(), 3u);
        EXPECT_EQ(data.m_Tetrahedralization.m_Tetrahedra[1].indices[2], 4);
        EXPECT_EQ(data.m_Tetrahedralization.m_Tetrahedra[1].matrix.m[2][2], -1.0f);
        EXPECT_EQ(data.m_Positions.size(), 5u);
        ASSERT_EQ(data.m_ProbeSets.size(), 1u);
        EXPECT_EQ(data.m_ProbeSets[0].m_Hash, MakeHash(3, 4));
        ASSERT_EQ(data.m_NonTetrahedralizedProbeSetIndexMap.entries.size(), 1u);
        EXPECT_EQ(data.m_NonTetrahedralizedProbeSetIndexMap.entries[0].second, 6);
        ASSERT_EQ(read.GetBakedCoefficients().size(), 5u);
        EXPECT_EQ(read.GetBakedCoefficients()[4].sh[26], 5.0f);
    });
}
}
