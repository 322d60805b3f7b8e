/*
 * Checks which shader settings each rendering path gets, what a reset changes, how the settings
 * are stored and read back, and how a cached material is made from a configured shader. Storage
 * tests write an object to bytes, sometimes alter those bytes or use an older layout, and then
 * read them into a fresh object whose values show what survived. The plain structs with Transfer
 * methods stand for that older layout, so their field order and names must match what the real
 * reader looks up. Material tests build shader text with a chosen number of passes and follow one
 * cached pointer through repeated calls.
 */
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"

#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Support/EveryReaderTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace kestrum::test;

namespace
{
// A vertex and a fragment program that both contain "ok"; the material test asserts that a shader
// built from them reports itself as supported.
const std::string kSupportedPrograms =
    "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";

// Builds the shader text by repeating the same pass, so the pass count is the only thing that
// differs between shaders apart from the name. With passes = 2 the SubShader holds two identical
// Pass blocks; with 0 it would be empty.
std::string ShaderWithPasses(const char* name, int passes)
{
    std::string text = std::string("Shader \"") + name + "\" { SubShader { ";
    for (int i = 0; i < passes; ++i)
        text += "Pass { " + kSupportedPrograms + " } ";
    return text + "} }";
}

// One path's shader settings as they are stored.
struct StoredShaderSettings
{
    // Starts at 1, the same mode that ResetDefaults puts back, so a test needs to set only the
    // mode it wants to tell apart.
    int32_t mode = 1;
    PPtr<Shader> shader;

    static const char* GetTypeString() { return "BuiltinShaderSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The mode goes before the reference, which gives the 4 + 4 + 8 byte layout counted in the
        // stored-form test.
        transfer.Transfer(mode, "m_Mode");
        transfer.Transfer(shader, "m_Shader");
    }
};

// The fields of an older stored form that had no platform shader settings.
struct StoredWithoutShaderSettings
{
    // These three come first and in this order in the stream as well; Transfer below fixes that
    // order, not the declarations.
    StoredShaderSettings deferred;
    StoredShaderSettings reflections;
    StoredShaderSettings legacy;
    dynamic_array<PPtr<Shader>> alwaysIncluded{MemoryLabel::Renderer};
    dynamic_array<PPtr<ShaderVariantCollection>> preloaded{MemoryLabel::Renderer};

    static const char* GetTypeString() { return "GraphicsSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is set before any field is transferred, so that it describes the whole
        // record.
        transfer.SetVersion(5);
        transfer.Transfer(deferred, "m_Deferred");
        transfer.Transfer(reflections, "m_DeferredReflections");
        transfer.Transfer(legacy, "m_LegacyDeferred");
        transfer.Transfer(alwaysIncluded, "m_AlwaysIncludedShaders");
        transfer.Transfer(preloaded, "m_PreloadedShaders");
    }
};

class GraphicsSettingsTest : public SceneGraphTest
{
};

TEST_F(GraphicsSettingsTest, EachPathHasItsShaderSettings)
{
    Produced<GraphicsSettings> settings;
    struct Case
    {
        int32_t path;
        const BuiltinShaderSettings* expected;
    };
    // Path 1 and path 2 have settings of their own, 3 has the deferred ones, and values outside
    // that range, such as 7 and -1, fall back to the deferred ones too. Addresses are compared,
    // because two settings with equal contents would hide a wrong choice.
    const Case cases[] = {{1, &settings->m_DeferredReflections},
                          {2, &settings->m_LegacyDeferred},
                          {3, &settings->m_Deferred},
                          {0, &settings->m_Deferred},
                          {7, &settings->m_Deferred},
                          {-1, &settings->m_Deferred}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        EXPECT_EQ(&settings->GetBuiltinShaderSettings(test.path), test.expected);
    }
}

TEST_F(GraphicsSettingsTest, ResetPutsModesAndShadowsBackAndKeepsTheRest)
{
    Produced<GraphicsSettings> settings;
    // Modes 0 and 2 both differ from the default 1, so neither check after the reset can pass by
    // chance. The shader reference and the array entry are set to show that a reset leaves
    // assigned assets alone.
    settings->m_Deferred.m_Mode = 0;
    settings->m_LegacyDeferred.m_Mode = 2;
    settings->m_Deferred.m_Shader.SetInstanceID(42);
    settings->m_AlwaysIncludedShaders.push_back(PPtr<Shader>(7));
    settings->m_ShaderSettings.useScreenSpaceShadows = true;
    settings->ResetDefaults();
    EXPECT_EQ(settings->m_Deferred.m_Mode, 1);
    EXPECT_EQ(settings->m_LegacyDeferred.m_Mode, 1);
    EXPECT_FALSE(settings->m_ShaderSettings.useScreenSpaceShadows);
    EXPECT_EQ(settings->m_Deferred.m_Shader.GetInstanceID(), 42);
    EXPECT_EQ(settings->m_AlwaysIncludedShaders.size(), 1u);
}

TEST_F(GraphicsSettingsTest, EveryReaderReadsTheStoredForm)
{
    Produced<GraphicsSettings> written;
    // Each changed mode gets its own value while the legacy one keeps 1, so a reader that mixes up
    // the three settings fails on at least one of them.
    written->m_Deferred.m_Mode = 0;
    written->m_DeferredReflections.m_Mode = 2;
    written->m_ShaderSettings.useScreenSpaceShadows = true;
    const Bytes bytes = WriteStreamed(*written);
    // Three settings of mode and reference (4 + 4 + 8), two empty arrays, the bool aligned to 4.
    ASSERT_EQ(bytes.size(), 3u * 16u + 4u + 4u + 4u);
    // The same 60 bytes go through each reader of the helper, and the callback runs on the result.
    // The size is asserted first because a wrong layout would make the read failures hard to
    // interpret.
    ExpectEveryReaderReadsBack<GraphicsSettings>(bytes, [](GraphicsSettings& read) {
        EXPECT_EQ(read.m_Deferred.m_Mode, 0);
        EXPECT_EQ(read.m_DeferredReflections.m_Mode, 2);
        EXPECT_EQ(read.m_LegacyDeferred.m_Mode, 1);
        EXPECT_TRUE(read.m_ShaderSettings.useScreenSpaceShadows);
    });
}

TEST_F(GraphicsSettingsTest, AStoredFormWithoutShaderSettingsLoadsWithoutScreenSpaceShadows)
{
    // Only the legacy mode is changed. Reading 0 back proves that the older fields really were
    // matched, and not that the target just kept its defaults.
    StoredWithoutShaderSettings stored;
    stored.legacy.mode = 0;
    // The tree describes the older layout, and the converting read follows it instead of the
    // current one. It has no entry for the platform shader settings, so nothing is read into them
    // and screen space shadows stay off.
    const TypeTree tree = BuildTypeTree(stored, "GraphicsSettings");
    Produced<GraphicsSettings> read;
    ReadConvertingSlot(*read, tree, WriteStreamed(stored));
    EXPECT_EQ(read->m_LegacyDeferred.m_Mode, 0);
    EXPECT_FALSE(read->m_ShaderSettings.useScreenSpaceShadows);
}

TEST_F(GraphicsSettingsTest, AnArrayCountBeyondTheStreamReadsNothing)
{
    Produced<GraphicsSettings> written;
    Bytes bytes = WriteStreamed(*written);
    // The largest positive int32_t: a count that no stream of this size can hold, yet not one a
    // plain test for negative numbers would catch.
    const int32_t huge = 0x7FFFFFFF;
    // The first array's count follows the three shader settings.
    std::memcpy(bytes.data() + 48, &huge, sizeof(huge));
    Produced<GraphicsSettings> read;
    // The bytes are still only 60 long, so the reader has to compare the count with what is left
    // before it allocates. Both arrays are expected empty, the second included, even though its
    // own count was stored as zero.
    ReadStreamed<StreamedReader>(*read, bytes);
    EXPECT_TRUE(read->m_AlwaysIncludedShaders.empty());
    EXPECT_TRUE(read->m_PreloadedShaders.empty());
}

class BuiltinShaderMaterialTest : public ShaderObjectsTest
{
};

TEST_F(BuiltinShaderMaterialTest, AShaderWithEnoughPassesGetsOneCachedMaterial)
{
    // Two passes meet the requirement of 2 exactly and the other shader exceeds it with 3, so both
    // the limit and a larger count are accepted.
    Shader* twoPasses = MakeShader(ShaderWithPasses("Test/TwoPasses", 2));
    Shader* other = MakeShader(ShaderWithPasses("Test/Other", 3));
    ASSERT_TRUE(twoPasses->IsSupported());
    BuiltinShaderSettings settings;
    Material* cached = nullptr;

    // With an empty shader reference the call leaves the null pointer as it is. Callers therefore
    // have to check the pointer after the call.
    settings.CreateMaterial(cached, 2);
    EXPECT_EQ(cached, nullptr) << "no shader yet";

    settings.m_Shader = PPtr<Shader>(twoPasses->GetInstanceID());
    settings.CreateMaterial(cached, 2);
    ASSERT_NE(cached, nullptr);
    // The material joins the fixture's object list only after the assertion above, so a null never
    // enters it. It is added once, since later calls are expected to hand back the same object.
    m_Objects.push_back(cached);
    EXPECT_EQ(cached->GetShader(), twoPasses);
    EXPECT_EQ(cached->GetHideFlags(), 61u);
    // Kept to tell reuse from replacement: the pointer has to stay the same both for an unchanged
    // shader and for a new one, so code holding the material survives a shader change.
    Material* first = cached;
    settings.CreateMaterial(cached, 2);
    EXPECT_EQ(cached, first);

    settings.m_Shader = PPtr<Shader>(other->GetInstanceID());
    settings.CreateMaterial(cached, 2);
    EXPECT_EQ(cached, first) << "the same material takes the new shader";
    EXPECT_EQ(cached->GetShader(), other);
}

TEST_F(BuiltinShaderMaterialTest, AShaderWithTooFewPassesIsRefused)
{
    Shader* onePass = MakeShader(ShaderWithPasses("Test/OnePass", 1));
    BuiltinShaderSettings settings;
    settings.m_Shader = PPtr<Shader>(onePass->GetInstanceID());
    Material* cached = nullptr;
    // Recording starts after the shader has been made, so the single entry expected below comes
    // from CreateMaterial.
    LogRecorder log;
    settings.CreateMaterial(cached, 2);
    EXPECT_EQ(cached, nullptr);
    EXPECT_EQ(log.Count("This custom render path shader needs to have at least 2 passes."), 1);
    ASSERT_EQ(log.Entries().size(), 1u);
    // The message carries the instance ID of the refused shader, which links the error to the
    // asset that caused it.
    EXPECT_EQ(log.Entries()[0].instanceID, onePass->GetInstanceID());

    // The earlier refusal must not stick. The same one-pass shader is accepted as soon as the
    // caller asks for 1 pass, and nothing more is logged.
    log.Clear();
    settings.CreateMaterial(cached, 1);
    ASSERT_NE(cached, nullptr);
    m_Objects.push_back(cached);
    EXPECT_TRUE(log.Entries().empty());
}
}
