/*
 * Checks how an object's scored light list is split into a main light, per-pixel add lights,
 * per-vertex lights and a remainder folded into spherical harmonics. The fixture builds the active
 * lights and one node, and a selection writes a block followed by light pointers into a byte
 * buffer. Tests set up lights, flags and scores first, run the selection, then read the block back
 * as light indices. Since the block points into the active-light list, that list must not change
 * until the checks are done. Other tests call the SH folding, the light probe test and the
 * installable entry point directly.
 */
#include "Runtime/Rendering/Lighting/ForwardLightSelection.h"

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/Rendering/Culling/ForwardLights.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Tests/Support/CullingTestScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr int32_t kSelectionSpot = 0;
constexpr int32_t kSelectionDirectional = 1;
constexpr int32_t kSelectionPoint = 2;

// Lights of a camera and the object they may light, laid out for the selection.
class ForwardLightSelectionTest : public ::testing::Test
{
protected:
    ForwardLightSelectionTest() : m_Renderer(0, AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f)))
    {
        m_Node.renderer = &m_Renderer;
        m_Node.worldAABB = AABB(Vector3f(0, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
        // A non-zero ambient lets the tests tell three outcomes apart: SH left at ambient, SH
        // raised by folded lights, and SH zeroed for vertex-lit objects.
        m_Flags.ambientSH.SetZero();
        m_Flags.ambientSH.AddAmbient(ColorRGBAf(0.2f, 0.3f, 0.4f, 1.0f));
        m_Flags.pixelLightCount = 4;
    }

    // Index of the new light in the active-light list.
    int32_t AddLight(int32_t type, int32_t renderMode = 0, const Vector3f& position = Vector3f(0, 0, 3))
    {
        // The light data lives on the heap under a unique_ptr, so the raw pointer stored in the
        // ActiveLight stays valid when m_Data grows.
        auto data = std::make_unique<SharedLightData>();
        data->m_Type = type;
        data->m_Range = 10.0f;
        data->m_RenderMode = renderMode;
        // The light has no rotation, so its world-to-local matrix is just the translation by the
        // negated position.
        data->SetTransform(position, Matrix4x4f().SetTranslate(-position));
        // Comes after type, range and transform are set, so that the derived values are computed
        // from the final fields.
        data->ComputeDerivedValues();
        ActiveLight light;
        light.lightData = data.get();
        light.lightType = type;
        light.renderMode = renderMode;
        m_Data.push_back(std::move(data));
        m_Lights.lights.push_back(light);
        return static_cast<int32_t>(m_Lights.lights.size()) - 1;
    }
    // The reference lasts only until the next AddLight, which may reallocate the list.
    ActiveLight& Light(int32_t index) { return m_Lights.lights[static_cast<size_t>(index)]; }

    // Runs the selection over (light index, score) pairs in the order given; nothing here sorts
    // them. The returned block lies inside m_Buffer, so a second call invalidates the first
    // result.
    const ForwardLightsBlock& Select(const std::vector<ForwardLightPair>& entries)
    {
        // The block is read from offset 0, so whatever an earlier selection left must go first.
        m_Buffer.clear();
        SelectForwardLightsForObject(m_Buffer, entries.empty() ? nullptr : entries.data(),
                                     static_cast<int32_t>(entries.size()), m_Lights, m_Node, m_Flags);
        return *reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data());
    }
    // The placed lights as active-light indices: add lights, then "|", then vertex lights.
    std::string Placed(const ForwardLightsBlock& block) const
    {
        std::string text;
        for (int32_t i = 0; i < block.addLightCount + block.vertexLightCount; ++i)
        {
            // The separator goes in front of the first vertex light. With no add lights that is i
            // == 0, which gives texts such as "|1234".
            if (i == block.addLightCount)
                text += "|";
            // The block holds pointers into the active-light list, so subtracting the start of the
            // list gives the index back.
            text += std::to_string(block.GetLights()[i] - m_Lights.lights.data());
        }
        // Without vertex lights the loop never reaches the separator, so it is appended here:
        // "01|", or "|" when nothing was placed.
        if (block.vertexLightCount == 0)
            text += "|";
        return text;
    }
    // Returns -1 for a block without a main light, which no list index can equal.
    int32_t MainIndex(const ForwardLightsBlock& block) const
    {
        return block.mainLight != nullptr ? static_cast<int32_t>(block.mainLight - m_Lights.lights.data()) : -1;
    }

    FixedBoxRenderer m_Renderer;
    VisibleNode m_Node;
    ForwardLightFlags m_Flags;
    ActiveLights m_Lights;
    // Owns the data that the entries of m_Lights point to; the two are filled and cleared
    // together.
    std::vector<std::unique_ptr<SharedLightData>> m_Data;
    dynamic_array<uint8_t> m_Buffer{MemoryLabel::TempAlloc};
};

TEST_F(ForwardLightSelectionTest, TheBlockOfEachKindOfObjectHoldsItsLights)
{
    struct Case
    {
        const char* name;
        uint8_t flags;
        int32_t pixelLightCount;
        // Render modes of the point lights 1 to 5 (light 0 is the main directional candidate).
        std::vector<int32_t> modes;
        // One score per light, starting with light 0. Lights of mode 1 carry 1000 more and lights
        // of mode 2 carry 1000 less than their plain score, as in 1009 and -991 for a plain 9.
        std::vector<float> scores;
        int32_t expectedMain;
        const char* expectedPlaced;
        // True when no light may be folded, so the SH must equal the ambient exactly. With no
        // pixel lights, points 1 to 4 fill the four vertex places and light 5 is folded, which
        // makes it false. One important light frees a place, light 5 fits and it is true again.
        bool expectAmbientOnly;
    };
    // In the first case the main light does not use up the pixel budget: lights 1 to 4 take the
    // four places, and light 4 appears again as a vertex light beside light 5. In the lightmapped
    // case light 0 does use one of the two places, and lights 2 to 5 are neither placed nor
    // folded.
    const Case cases[] = {
        {"four pixel lights, the last one fading into a vertex copy",
         0,
         4,
         {0, 0, 0, 0, 0},
         {10, 9, 7, 5, 3, 1},
         0,
         "1234|45",
         true},
        {"no pixel lights: four vertex lights, the fifth folded",
         0,
         0,
         {0, 0, 0, 0, 0},
         {10, 9, 7, 5, 3, 1},
         0,
         "|1234",
         false},
        {"important lights stay per pixel without pixel lights",
         0,
         0,
         {1, 0, 0, 0, 0},
         {10, 1009, 7, 5, 3, 1},
         0,
         "1|2345",
         true},
        {"not important lights are never per pixel",
         0,
         4,
         {2, 2, 0, 0, 0},
         {10, -991, -993, 5, 3, 1},
         0,
         "345|12",
         true},
        {"no add pass: every light per vertex",
         ForwardLightFlags::kNoAddPass,
         4,
         {1, 0, 0, 0, 0},
         {10, 1009, 7, 5, 3, 1},
         0,
         "|1234",
         false},
        {"lightmapped: the unbaked candidate stays main and is offered per pixel too; no vertex lights",
         ForwardLightFlags::kLightmapped,
         2,
         {0, 0, 0, 0, 0},
         {10, 9, 7, 5, 3, 1},
         0,
         "01|",
         true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Restarting both lists makes the indices begin at 0 again and leaves no entry pointing to
        // freed light data.
        m_Lights.lights.clear();
        m_Data.clear();
        m_Lights.hasMainDirectionalLight = true;
        // Has to be added first: the cases expect the main directional candidate at index 0.
        AddLight(kSelectionDirectional);
        for (int32_t mode : test.modes)
            AddLight(kSelectionPoint, mode);
        std::vector<ForwardLightPair> entries;
        for (size_t i = 0; i < test.scores.size(); ++i)
            entries.push_back(ForwardLightPair{static_cast<int32_t>(i), test.scores[i]});
        m_Flags.flags = test.flags;
        m_Flags.pixelLightCount = test.pixelLightCount;
        const ForwardLightsBlock& block = Select(entries);
        EXPECT_EQ(MainIndex(block), test.expectedMain);
        EXPECT_EQ(Placed(block), test.expectedPlaced);
        if (test.expectAmbientOnly)
            for (int c = 0; c < SphericalHarmonicsL2::kCoefficientCount; ++c)
                EXPECT_EQ(block.sh.sh[c], m_Flags.ambientSH.sh[c]) << c;
        else
            EXPECT_GT(block.sh.sh[0], m_Flags.ambientSH.sh[0]);
    }
}

// Of nine lights the first eight become vertex lights, including light 3, which is off screen.
// Light 8 is dropped without being folded, since the SH must be zero. The main candidate flag is
// set to show that this path ignores it.
TEST_F(ForwardLightSelectionTest, AVertexLitObjectTakesTheFirstEightLightsOffscreenOnesIncludedAndNoAmbient)
{
    std::vector<ForwardLightPair> entries;
    for (int32_t i = 0; i < 9; ++i)
        entries.push_back(ForwardLightPair{AddLight(kSelectionPoint), 9.0f - static_cast<float>(i)});
    Light(3).offScreen = true;
    m_Node.offScreenLightReached = 1;
    m_Lights.hasMainDirectionalLight = true;
    m_Flags.flags = ForwardLightFlags::kVertexLit;
    const ForwardLightsBlock& block = Select(entries);
    EXPECT_EQ(block.mainLight, nullptr);
    EXPECT_EQ(Placed(block), "|01234567");
    for (float coefficient : block.sh.sh)
        EXPECT_EQ(coefficient, 0.0f);
    // The block is followed by one pointer per placed light and nothing else.
    EXPECT_EQ(m_Buffer.size(), sizeof(ForwardLightsBlock) + 8 * sizeof(const ActiveLight*));
}

TEST_F(ForwardLightSelectionTest, OffscreenLightsDoNotReachALitObject)
{
    std::vector<ForwardLightPair> entries;
    for (int32_t i = 0; i < 3; ++i)
        entries.push_back(ForwardLightPair{AddLight(kSelectionPoint), 3.0f - static_cast<float>(i)});
    // The light's mark and the node's flag work together: light 1 is skipped only while both are
    // set.
    Light(1).offScreen = true;
    m_Node.offScreenLightReached = 1;
    EXPECT_EQ(Placed(Select(entries)), "02|");
    // Without the node's flag the list is taken as it is.
    m_Node.offScreenLightReached = 0;
    EXPECT_EQ(Placed(Select(entries)), "012|");
}

TEST_F(ForwardLightSelectionTest, TheMainLightCandidateMustPassLayerCookieAndBakeTests)
{
    struct Case
    {
        const char* name;
        // The value ~1 clears bit 0 alone, which is enough to reject the candidate for this node;
        // -1 keeps every layer.
        int32_t cullingMask;
        bool cookie;
        int32_t bakeState;
        // Turns on both the renderer's probe usage and the kProbesPresent flag. Bake state 1 rules
        // the candidate out only in that combination.
        bool probes;
        int32_t expectedMain;
    };
    const Case cases[] = {
        {"plain candidate", -1, false, 0, false, 0},
        {"layer not in the mask: the next directional light", ~1, false, 0, false, 1},
        {"a cookie: the next directional light", -1, true, 0, false, 1},
        {"realtime-only bake state with probes", -1, false, 1, true, 1},
        {"realtime-only bake state without probes", -1, false, 1, false, 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Lights.lights.clear();
        m_Data.clear();
        m_Lights.hasMainDirectionalLight = true;
        AddLight(kSelectionDirectional);
        AddLight(kSelectionDirectional);
        Light(0).cullingMask = test.cullingMask;
        Light(0).hasCookie = test.cookie;
        Light(0).bakeState = test.bakeState;
        m_Renderer.SetLightProbeUsage(test.probes ? 2 : 0);
        m_Flags.flags = test.probes ? ForwardLightFlags::kProbesPresent : 0;
        // The candidate is not in the object's own list: it is chosen before the walk.
        const ForwardLightsBlock& block = Select({ForwardLightPair{1, 1.0f}});
        EXPECT_EQ(MainIndex(block), test.expectedMain);
    }
}

TEST_F(ForwardLightSelectionTest, ALightmappedObjectNeverTakesAnUnbakedLightAsMainInTheWalk)
{
    AddLight(kSelectionDirectional);
    AddLight(kSelectionDirectional);
    // Light 0 has the higher score and comes first, yet light 1 becomes main because it is the one
    // whose bake state is set to 2. Compare the lightmapped case of the first test, where the
    // flagged candidate stays main although unbaked.
    Light(1).bakeState = 2;
    m_Flags.flags = ForwardLightFlags::kLightmapped;
    m_Flags.pixelLightCount = 0;
    const ForwardLightsBlock& block = Select({ForwardLightPair{0, 2.0f}, ForwardLightPair{1, 1.0f}});
    EXPECT_EQ(MainIndex(block), 1);
    // Light 0 is excluded from the main choice, not from the per-pixel test: dropped here.
    EXPECT_EQ(Placed(block), "|");
}

TEST_F(ForwardLightSelectionTest, TheLastAutomaticPixelLightFadesIntoAVertexLight)
{
    m_Lights.hasMainDirectionalLight = true;
    AddLight(kSelectionDirectional);
    for (int i = 0; i < 4; ++i)
        AddLight(kSelectionPoint);
    // The main light takes none of this budget, so the two pixel places go to lights 1 and 2.
    m_Flags.pixelLightCount = 2;
    const std::vector<ForwardLightPair> entries = {{0, 5.0f}, {1, 4.0f}, {2, 3.0f}, {3, 2.9f}, {4, 1.0f}};
    const ForwardLightsBlock& block = Select(entries);
    // Light 2 is the last pixel light and its vertex copy comes first among the vertex lights.
    EXPECT_EQ(Placed(block), "12|234");
    // The fade is the last pixel light's lead over the next light, divided by the previous light's
    // lead over that same next light, plus 0.001 against a zero divisor. Here 0.1 / 1.101 is about
    // 0.09, so light 2 is almost entirely a vertex light.
    EXPECT_NEAR(block.lastAddLightFade, (3.0f - 2.9f) / (4.0f - 2.9f + 0.001f), 1e-6f);
    // The last vertex light (4) is the last of the list: nothing comes after it to fade towards.
    EXPECT_EQ(block.lastVertexLightFade, 1.0f);
}

// The last vertex light's fade reads its neighbours at its own place in the list, whatever the
// main light and the lights folded into the SH before it.
TEST_F(ForwardLightSelectionTest, TheLastVertexLightFadesTowardsTheLightAfterIt)
{
    struct Case
    {
        const char* name;
        bool mainLight;
        std::vector<ForwardLightPair> entries;
        float expected;
    };
    // Lights 1 to 5 are points, 0 and 6 directional. With the fifth local light, 0.4 / 1.401 gives
    // about 0.29. With light 6 folded in between, the neighbours of light 4 are still 3 and 5, so
    // 0.1 / 0.301 gives about 0.33; counting light 6 as placed would shift the reading by one
    // entry.
    const Case cases[] = {
        // Two equal vertex lights after the main light: the second stays whole (it was drawn at 0
        // when the main light counted as a placed light).
        {"two equal vertex lights after the main light", true, {{0, 5.0f}, {1, 2.0f}, {2, 2.0f}}, 1.0f},
        {"the same without a main light", false, {{1, 2.0f}, {2, 2.0f}}, 1.0f},
        // Four vertex lights and a fifth folded into the SH: the fourth fades towards the fifth.
        {"a fifth local light after four vertex lights",
         true,
         {{0, 9.0f}, {1, 8.0f}, {2, 7.0f}, {3, 6.0f}, {4, 5.0f}, {5, 4.6f}},
         (5.0f - 4.6f) / (6.0f - 4.6f + 0.001f)},
        // A directional light folded into the SH between the vertex lights does not count.
        {"a folded directional light before the last vertex light",
         true,
         {{0, 9.0f}, {1, 8.0f}, {6, 7.5f}, {2, 7.0f}, {3, 6.8f}, {4, 6.6f}, {5, 6.5f}},
         (6.6f - 6.5f) / (6.8f - 6.5f + 0.001f)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        m_Lights.lights.clear();
        m_Data.clear();
        m_Lights.hasMainDirectionalLight = test.mainLight;
        AddLight(kSelectionDirectional);
        for (int i = 0; i < 5; ++i)
            AddLight(kSelectionPoint);
        // Added after the five points so that it gets index 6, which the last case refers to.
        AddLight(kSelectionDirectional);
        m_Flags.pixelLightCount = 0;
        const ForwardLightsBlock& block = Select(test.entries);
        EXPECT_NEAR(block.lastVertexLightFade, test.expected, 1e-6f);
    }
}

// Lights 0 and 1 take the pixel places. The vertex copy of light 1 comes first among the vertex
// lights, so 2, 3 and 4 fill the remaining three places and light 5, which would otherwise have
// been fourth, is pushed out.
TEST_F(ForwardLightSelectionTest, AFadingLightWithFourVertexLightsPushesTheLastOneOut)
{
    for (int i = 0; i < 7; ++i)
        AddLight(kSelectionPoint);
    m_Flags.pixelLightCount = 2;
    const std::vector<ForwardLightPair> entries = {{0, 9.0f}, {1, 8.0f}, {2, 7.9f}, {3, 7.0f},
                                                   {4, 6.0f}, {5, 5.0f}, {6, 1.0f}};
    const ForwardLightsBlock& block = Select(entries);
    EXPECT_EQ(Placed(block), "01|1234");
    EXPECT_EQ(block.vertexLightCount, 4);
    // Six pointers for five different lights, since light 1 is stored once as an add light and
    // once as a vertex light.
    EXPECT_EQ(m_Buffer.size(), sizeof(ForwardLightsBlock) + 6 * sizeof(const ActiveLight*));
}

// Light 1 is important and scores 1004, while lights 2 and 3 are automatic. Fading light 2 between
// them would give 1 / 1002.001, about 0.001, and nearly switch it off. The expected fade is
// therefore 1 and light 2 gets no vertex copy.
TEST_F(ForwardLightSelectionTest, ScoresOfDifferentRenderModeClassesNeverFade)
{
    m_Lights.hasMainDirectionalLight = true;
    AddLight(kSelectionDirectional);
    AddLight(kSelectionPoint, 1);
    AddLight(kSelectionPoint);
    AddLight(kSelectionPoint);
    m_Flags.pixelLightCount = 2;
    const ForwardLightsBlock& block = Select({{0, 5.0f}, {1, 1004.0f}, {2, 3.0f}, {3, 2.0f}});
    EXPECT_EQ(Placed(block), "12|3");
    EXPECT_EQ(block.lastAddLightFade, 1.0f);
    EXPECT_EQ(block.lastVertexLightFade, 1.0f);
}

TEST_F(ForwardLightSelectionTest, AnObjectWithoutLightsStillGetsTheMainCandidate)
{
    m_Lights.hasMainDirectionalLight = true;
    AddLight(kSelectionDirectional);
    // An empty list reaches the selection as a null pointer with count 0; the main candidate must
    // still be chosen.
    const ForwardLightsBlock& block = Select({});
    EXPECT_EQ(MainIndex(block), 0);
    EXPECT_EQ(Placed(block), "|");
    // The main light is kept in its own slot and must not be folded into the SH as well.
    EXPECT_EQ(block.sh.sh[0], m_Flags.ambientSH.sh[0]);
}

// The squared distance used is the larger of the distance to the object's centre and the squared
// length of its extents. At distance 2 that is 4 against 0.75, giving 1 / 2; at distance 1 with
// extents of 2 it is 12, giving 1 / 4. Beyond the squared range of 100 the result is also scaled
// by 100 / 400.
TEST_F(ForwardLightSelectionTest, FoldedLightsAreAttenuatedByDistanceAndObjectSize)
{
    struct Case
    {
        const char* name;
        Vector3f position;
        Vector3f extents;
        float expectedAttenuation;
        Vector3f expectedDirection;
    };
    // Range 10: 25 / r² = 0.25.
    const Case cases[] = {
        {"at distance 2", Vector3f(0, 2, 0), Vector3f(0.5f, 0.5f, 0.5f), 1.0f / (1.0f + 0.25f * 4.0f),
         Vector3f(0, 1, 0)},
        {"inside a larger object: its extents count", Vector3f(1, 0, 0), Vector3f(2, 2, 2),
         1.0f / (1.0f + 0.25f * 12.0f), Vector3f(1, 0, 0)},
        {"at the centre: no direction", Vector3f(0, 0, 0), Vector3f(1, 0, 0), 1.0f / (1.0f + 0.25f * 1.0f),
         Vector3f(0, 0, 0)},
        {"an object beyond the light's reach takes the reached share", Vector3f(0, 0, 0), Vector3f(20, 0, 0),
         1.0f / (1.0f + 0.25f * 400.0f) * (100.0f / 400.0f), Vector3f(0, 0, 0)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        SharedLightData light;
        light.m_Type = kSelectionPoint;
        light.m_Range = 10.0f;
        light.m_Intensity = 1.0f;
        light.SetTransform(test.position, Matrix4x4f().SetTranslate(-test.position));
        light.ComputeDerivedValues();
        m_Node.worldAABB = AABB(Vector3f(0, 0, 0), test.extents);
        ForwardLightsBlock block;
        // Folding adds to the coefficients already present, so they must start at zero for the
        // comparison.
        block.sh.SetZero();
        AddLightToSH(m_Node, light, block, 0.5f);
        SphericalHarmonicsL2 expected;
        expected.SetZero();
        const ColorRGBAf& c = light.GetFinalColor();
        // The 0.5 is the weight passed to AddLightToSH; it scales the colour together with the
        // attenuation.
        const float k = test.expectedAttenuation * 0.5f;
        expected.AddDirectionalLight(test.expectedDirection, ColorRGBAf(c.r * k, c.g * k, c.b * k, c.a * k));
        for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
            EXPECT_NEAR(block.sh.sh[i], expected.sh[i], 1e-6f) << i;
    }
}

TEST_F(ForwardLightSelectionTest, ADirectionalLightIsFoldedFromTheDirectionTowardsIt)
{
    SharedLightData light;
    light.m_Type = kSelectionDirectional;
    Matrix4x4f worldToLocal;
    // Looking down: forward is (0, -1, 0) in world space.
    worldToLocal.SetIdentity();
    // Swaps the y and z axes with one sign change: local z becomes minus world y, so the world
    // vector (0, -1, 0) maps to local (0, 0, 1).
    worldToLocal.Get(1, 1) = 0.0f;
    worldToLocal.Get(1, 2) = 1.0f;
    worldToLocal.Get(2, 1) = -1.0f;
    worldToLocal.Get(2, 2) = 0.0f;
    light.SetTransform(Vector3f(0, 0, 0), worldToLocal);
    light.ComputeDerivedValues();
    ForwardLightsBlock block;
    block.sh.SetZero();
    AddLightToSH(m_Node, light, block, 1.0f);
    SphericalHarmonicsL2 expected;
    expected.SetZero();
    // The expected direction is the reverse of the light's forward, and the colour is taken
    // without any distance attenuation.
    expected.AddDirectionalLight(Vector3f(0, 1, 0), light.GetFinalColor());
    for (int i = 0; i < SphericalHarmonicsL2::kCoefficientCount; ++i)
        EXPECT_NEAR(block.sh.sh[i], expected.sh[i], 1e-6f) << i;
}

// Usage 1 needs tetrahedralized probes and usage 2 does not, but both need probes to be present;
// usage 0 refuses them. Indices 0xFFFF and 0xFFFE count as no lightmap, while a real index in
// either slot, such as static 3 or realtime 0, rules probes out.
TEST_F(ForwardLightSelectionTest, ProbesLightOnlyObjectsWithoutLightmaps)
{
    struct Case
    {
        int32_t usage;
        bool tetrahedralized;
        bool present;
        uint16_t staticIndex;
        uint16_t realtimeIndex;
        bool expected;
    };
    const Case cases[] = {
        {1, true, true, 0xFFFF, 0xFFFF, true},  {1, false, true, 0xFFFF, 0xFFFF, false},
        {2, false, true, 0xFFFF, 0xFFFF, true}, {2, true, false, 0xFFFF, 0xFFFF, false},
        {1, true, true, 0xFFFE, 0xFFFE, true},  {1, true, true, 3, 0xFFFF, false},
        {1, true, true, 0xFFFF, 0, false},      {0, true, true, 0xFFFF, 0xFFFF, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.usage << " " << test.staticIndex << " " << test.realtimeIndex);
        m_Renderer.SetLightProbeUsage(test.usage);
        m_Renderer.SetLightmapIndex(test.staticIndex);
        m_Renderer.SetRealtimeLightmapIndex(test.realtimeIndex);
        EXPECT_EQ(RendererUsesLightProbes(m_Renderer, test.tetrahedralized, test.present), test.expected);
    }
}

TEST_F(ForwardLightSelectionTest, InstalledSelectionReplacesTheAmbientOnlyRecord)
{
    m_Lights.hasMainDirectionalLight = true;
    AddLight(kSelectionDirectional);
    InstallForwardLightSelection();
    ForwardLightsForObjects(m_Buffer, nullptr, 0, m_Lights, m_Node, m_Flags);
    // Removed before the checks, because the installation outlives this fixture and would
    // otherwise affect later tests.
    RemoveForwardLightSelection();
    EXPECT_EQ(reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data())->mainLight, &m_Lights.lights[0]);
    // Clears the first record so that the second check reads the one written after removal, which
    // has no main light.
    m_Buffer.clear();
    ForwardLightsForObjects(m_Buffer, nullptr, 0, m_Lights, m_Node, m_Flags);
    EXPECT_EQ(reinterpret_cast<const ForwardLightsBlock*>(m_Buffer.data())->mainLight, nullptr);
}
}
