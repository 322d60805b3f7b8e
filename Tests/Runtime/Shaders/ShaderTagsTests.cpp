/*
 * Exercises three kinds of text lookup: the registry that maps shader tag texts to ids and back,
 * the light mode names with their render paths, and the parser that turns a queue name with an
 * optional offset into a number. The registry is process-wide state, so its tests share a fixture
 * that rebuilds it before a test and clears it afterwards. The light mode and queue tests call
 * free functions and walk a table of cases without that fixture.
 */
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <gtest/gtest.h>

using namespace Vellumor;

namespace
{
class ShaderTagRegistryTest : public ::testing::Test
{
protected:
    // Cleanup comes first to drop ids issued earlier in the process; the tests count on 12 being
    // the next free id after the builtin 0 to 11.
    void SetUp() override
    {
        ShaderTagRegistry::Cleanup();
        ShaderTagRegistry::Initialize();
    }
    void TearDown() override { ShaderTagRegistry::Cleanup(); }
};

TEST_F(ShaderTagRegistryTest, TheBuiltinTagsHoldTheFirstTwelveIdsInOrder)
{
    const char* const expected[] = {
        "LIGHTMODE",       "SHADOWCASTER", "SHADOWCOLLECTOR", "Vertex",         "VertexLM",
        "VertexLMRGBM",    "true",         "QUEUE",           "REQUIREOPTIONS", "FORCENOSHADOWCASTING",
        "IGNOREPROJECTOR", "SHADOWSUPPORT"};
    for (int32_t id = 0; id < 12; ++id)
    {
        SCOPED_TRACE(id);
        EXPECT_EQ(ShaderTagRegistry::GetTagName(id), expected[id]);
        EXPECT_EQ(ShaderTagRegistry::GetTagID(expected[id]), id);
    }
}

TEST_F(ShaderTagRegistryTest, TextsCompareWithoutCaseAndNewOnesTakeTheNextId)
{
    EXPECT_EQ(ShaderTagRegistry::GetTagID("LightMode"), ShaderTagRegistry::kLightMode);
    EXPECT_EQ(ShaderTagRegistry::GetTagID("TRUE"), ShaderTagRegistry::kTrue);
    // The first text that is not builtin takes 12 and the next takes 13; asking for the first
    // again in lower case must not use up 14.
    EXPECT_EQ(ShaderTagRegistry::GetTagID("DisableBatching"), 12);
    EXPECT_EQ(ShaderTagRegistry::GetTagID("LodFading"), 13);
    EXPECT_EQ(ShaderTagRegistry::GetTagID("disablebatching"), 12);
    EXPECT_EQ(ShaderTagRegistry::GetTagName(12), "DisableBatching") << "the first spelling is kept";
}

TEST_F(ShaderTagRegistryTest, AnIdNeverIssuedHasNoName)
{
    EXPECT_EQ(ShaderTagRegistry::GetTagName(12), "<unknown tag>");
    EXPECT_EQ(ShaderTagRegistry::GetTagName(-1), "<unknown tag>");
}

TEST_F(ShaderTagRegistryTest, AfterCleanupTheRegistryStartsAgainFromTheBuiltinTags)
{
    // Takes id 12, so a registry that kept its texts through Cleanup would still answer "Custom"
    // for 12 below.
    ShaderTagRegistry::GetTagID("Custom");
    ShaderTagRegistry::Cleanup();
    EXPECT_EQ(ShaderTagRegistry::GetTagName(12), "<unknown tag>");
    // Initialize is not called again in between, so the builtin tags have to be found without it.
    EXPECT_EQ(ShaderTagRegistry::GetTagID("QUEUE"), ShaderTagRegistry::kQueue);
}

TEST(ShaderLightModeTest, NamesMatchInAnyCaseAndGiveTheirRenderPath)
{
    const struct
    {
        const char* text;
        int32_t mode;
        RenderPath path;
    } cases[] = {
        {"Always", kLightModeAlways, kRenderPathNone},
        {"Vertex", kLightModeVertex, kRenderPathVertex},
        {"VertexLMRGBM", kLightModeVertexLMRGBM, kRenderPathVertexLightmapped},
        {"ForwardBase", kLightModeForwardBase, kRenderPathForward},
        {"forwardadd", kLightModeForwardAdd, kRenderPathForward},
        {"PREPASSFINAL", kLightModePrePassFinal, kRenderPathPrePass},
        {"ShadowCaster", kLightModeShadowCaster, kRenderPathNone},
        {"Deferred", kLightModeDeferred, kRenderPathDeferred},
        {"Meta", kLightModeMeta, kRenderPathNone},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(FindLightMode(c.text), c.mode);
        EXPECT_EQ(GetLightModeRenderPath(c.mode), c.path);
        // The mask holds one bit per light mode, set when the mode has a render path: the bit of
        // ForwardAdd is 1, that of Meta 0.
        EXPECT_EQ((kRenderPathLightModeMask >> c.mode) & 1u, c.path != kRenderPathNone ? 1u : 0u);
    }
    EXPECT_EQ(FindLightMode("Bogus"), -1);
    // A mere prefix of ForwardBase is no match; the whole name has to agree.
    EXPECT_EQ(FindLightMode("Forward"), -1);
}

TEST(ShaderQueueNameTest, NamesAndOffsetsGiveTheirQueue)
{
    // The queue is the base of the name plus a signed offset: Transparent is 3000, so
    // "Transparent-10" gives 2990. Blanks may stand before the sign but not between sign and
    // digits. A number without a name fails too.
    const struct
    {
        const char* text;
        bool parsed;
        int32_t queue;
    } cases[] = {
        {"Background", true, 1000},
        {"geometry", true, 2000},
        {"AlphaTest", true, 2450},
        {"Transparent+1", true, 3001},
        {"Transparent-10", true, 2990},
        {"Geometry+1", true, 2001},
        {"Overlay +5", true, 4005}, // the offset is read as strtol reads it
        {"Overlay+ 5", false, 0},
        {"Overlay", true, 4000},
        {"2000", false, 0},
        {"Foo", false, 0},
        {"", false, 0},
        {"GeometryX", false, 0},
        {"Geometry+", false, 0},
        {"Geometry+99999999999999999999", false, 0}, // overflow fails instead of wrapping
        {"Overlay+2147483647", false, 0},            // so does a sum beyond the int32 range
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // No case yields -7, so a write on a failing parse shows up.
        int32_t queue = -7;
        EXPECT_EQ(ParseQueueName(c.text, queue), c.parsed);
        EXPECT_EQ(queue, c.parsed ? c.queue : -7) << "a failure leaves the queue alone";
    }
}
}
