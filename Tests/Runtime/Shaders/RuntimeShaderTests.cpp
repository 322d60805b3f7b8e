/*
 * Builds shaders from subshaders and passes with chosen light modes and tags, and checks what the
 * steps of loading make of them. RemoveUnsupportedSubShaders has to run before PostLoad, because
 * it resolves the light modes from which PostLoad derives the active subshader, the render paths
 * and the flags. Fallbacks and dependencies are resolved in separate steps through a lookup that
 * tests replace with LookUpFixture. A subshader belongs to the shader it was added to; a test that
 * adds it to none deletes it itself.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using namespace kestrum::test;
using namespace Vellumor;

namespace
{
class RuntimeShaderTest : public ShaderRuntimeTest
{
protected:
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        GetGraphicsCaps().hasSeparateAlphaBlend = true;
    }
    void TearDown() override
    {
        // The lookup returns a pointer to a shader local to the test, which no longer exists at
        // this point, so it must not stay installed.
        SetShaderBuildLookup(nullptr);
        ShaderRuntimeTest::TearDown();
    }
};

TEST_F(RuntimeShaderTest, PostLoadChoosesTheActiveSubShaderAndOneSubShaderPerRenderPath)
{
    // For each of the five render paths, the index of the subshader that serves it, or -1 for
    // none. Path 0 is the vertex path, 1 the lightmapped vertex path and 2 the forward path.
    typedef std::array<int32_t, 5> Paths;
    // The order of the subshaders decides. With forward first, path 2 gets subshader 0 and path 0
    // gets subshader 1; with vertex first, path 0 gets subshader 0 and the forward subshader
    // behind it gets no path. A lightmapped vertex pass in a later subshader is still taken, but
    // the deferred pass beside it is not.
    const struct
    {
        const char* name;
        std::vector<std::vector<const char*>> subShaders;
        int32_t lod;
        int32_t active;
        Paths paths;
        bool lighting;
    } cases[] = {
        {"forward before vertex", {{"FORWARDBASE"}, {"VERTEX"}}, 0, 0, {1, -1, 0, -1, -1}, true},
        {"vertex before forward", {{"VERTEX"}, {"FORWARDBASE"}}, 0, 0, {0, -1, -1, -1, -1}, true},
        {"only always passes", {{"ALWAYS", "ALWAYS"}}, 0, 0, {0, -1, 0, -1, -1}, false},
        {"every subshader above the limit", {{"VERTEX"}, {"FORWARDBASE"}}, 500, 0, {-1, -1, -1, -1, -1}, true},
        {"lightmapped path exempt", {{"VERTEX"}, {"VERTEXLM", "DEFERRED"}}, 0, 0, {0, 1, -1, -1, -1}, true},
        {"shadow casters feed no path", {{"SHADOWCASTER"}}, 0, 0, {-1, -1, -1, -1, -1}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RuntimeShader shader;
        for (const std::vector<const char*>& lightModes : c.subShaders)
        {
            SubShader* subShader = KS_NEW(SubShader, MemoryLabel::Shader)();
            subShader->lod = c.lod;
            for (const char* lightMode : lightModes)
                subShader->AddPass(MakePass(lightMode));
            shader.AddSubShader(subShader);
        }
        // LOD 500 against a maximum of 100 rules out both subshaders: no path is served, yet the
        // active index still falls back to 0. A maximum of -1 does not exclude the subshaders of
        // LOD 0.
        shader.maximumLOD = c.lod > 0 ? 100 : -1;
        ASSERT_EQ(shader.GetSubShaderCount(), static_cast<int32_t>(c.subShaders.size()));
        shader.RemoveUnsupportedSubShaders(); // resolves the light modes
        shader.PostLoad();

        EXPECT_EQ(shader.activeSubShader, c.active);
        for (int32_t path = 0; path < 5; ++path)
            EXPECT_EQ(shader.renderPathSubShader[path], c.paths[path]) << "path " << path;
        EXPECT_EQ(shader.lightingPass, c.lighting);
    }
}

TEST_F(RuntimeShaderTest, AlwaysPassesFeedTheVertexAndForwardPathsWithoutLighting)
{
    SubShader* subShader = MakeSubShader({"ALWAYS", "Always"});
    // Resolves the light modes, which ComputeInfo needs for the mask.
    ASSERT_TRUE(subShader->RemoveUnsupportedPasses());
    subShader->ComputeInfo();
    // Bit 0 is the vertex path and bit 2 the forward path: 1 + 4 = 5.
    EXPECT_EQ(subShader->renderPathMask, 5);
    EXPECT_FALSE(subShader->lightingPass);
    KS_DELETE(subShader, MemoryLabel::Shader);
}

TEST_F(RuntimeShaderTest, QueueTagsAreParsedFromTheActiveSubShader)
{
    // The offset is added to the number of the named queue: Transparent is 3000, so +1 gives 3001,
    // and Overlay-1 is 4000 - 1 = 3999. The tag key and the queue name match in any case, and an
    // unknown name falls back to the 2000 of Geometry.
    const struct
    {
        const char* key;
        const char* value;
        int32_t queue;
        int logged;
    } cases[] = {
        {"QUEUE", "Transparent+1", 3001, 0},
        {"Queue", "geometry", 2000, 0},
        {"Queue", "Overlay-1", 3999, 0},
        {"Queue", "Foo", 2000, 2}, // once for the subshader, once for the shader
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        RuntimeShader shader;
        SubShader* subShader = MakeSubShader({"ALWAYS"});
        SetTag(subShader->tags, c.key, c.value);
        shader.AddSubShader(subShader);
        shader.RemoveUnsupportedSubShaders();
        // Capturing starts here so that only the messages of PostLoad are counted.
        ConsoleCapture console;
        shader.PostLoad();
        EXPECT_EQ(shader.queue, c.queue);
        EXPECT_EQ(console.Count(std::string("Undefined Queue: '") + c.value + "'"), c.logged);
        EXPECT_EQ(shader.GetSubShaderQueue(0), c.queue);
    }
}

TEST_F(RuntimeShaderTest, ShaderFlagsComeFromTheActiveSubShaderTags)
{
    RuntimeShader shader;
    SubShader* subShader = MakeSubShader({"SHADOWCASTER", "ALWAYS"});
    SetTag(subShader->tags, "IgnoreProjector", "True");
    SetTag(subShader->tags, "DisableBatching", "LodFading");
    // Lower case here and a capital in IgnoreProjector: both spellings count as true.
    SetTag(subShader->tags, "ForceNoShadowCasting", "true");
    shader.AddSubShader(subShader);
    shader.RemoveUnsupportedSubShaders();
    shader.PostLoad();
    EXPECT_TRUE(shader.ignoreProjector);
    EXPECT_EQ(shader.batchingMode, 2);
    // The tag turns shadow casting off, but the index of the shadow caster pass is recorded all
    // the same. Code that wants to know whether shadows are cast must look at castsShadows.
    EXPECT_FALSE(subShader->castsShadows);
    EXPECT_EQ(subShader->shadowCasterPass, 0);
    // A tag's value is returned as a registered ID, not as text.
    EXPECT_EQ(shader.GetTag(ShaderTagRegistry::GetTagID("DisableBatching"), true),
              ShaderTagRegistry::GetTagID("LodFading"));
}

TEST_F(RuntimeShaderTest, LightModesMatchInAnyCaseAndUnknownOnesAreLogged)
{
    Pass* pass = MakePass("forwardBASE");
    pass->ResolveLightMode();
    EXPECT_EQ(pass->state.lightMode, 4);
    pass->Release();

    Pass* bogus = MakePass("Bogus");
    // A value set beforehand shows that an unknown light mode resets the field to 0 and does not
    // leave the old one in place.
    bogus->state.lightMode = 7;
    ConsoleCapture console;
    bogus->ResolveLightMode();
    EXPECT_EQ(bogus->state.lightMode, 0);
    EXPECT_EQ(console.Count("Invalid lightMode: Bogus"), 1);
    bogus->Release();
}

TEST_F(RuntimeShaderTest, AnUnsupportedForwardAddPassTakesTheWholeForwardPathWithIt)
{
    SubShader* subShader = MakeSubShader({"FORWARDBASE", "ALWAYS", "SHADOWCASTER"});
    // The false leaves out the fragment program, which makes the pass unsupported.
    Pass* forwardAdd = MakePass("FORWARDADD", false, "AddPass");
    subShader->AddPass(forwardAdd);
    // Set by hand because PostLoad does not run here. Removing FORWARDADD takes FORWARDBASE at
    // index 0 with it, so the shadow caster moves from 2 to 1 and this index has to follow.
    subShader->shadowCasterPass = 2;

    ConsoleCapture console;
    ASSERT_TRUE(subShader->RemoveUnsupportedPasses());
    ASSERT_EQ(subShader->GetPassCount(), 2);
    EXPECT_EQ(subShader->GetPass(0)->state.lightMode, kLightModeAlways);
    EXPECT_EQ(subShader->GetPass(1)->state.lightMode, kLightModeShadowCaster);
    EXPECT_EQ(subShader->shadowCasterPass, 1);
    EXPECT_EQ(console.Count("WARNING: Shader Unsupported: 'Test/Shader' - Pass 'AddPass' has no fragment shader"), 1);
    KS_DELETE(subShader, MemoryLabel::Shader);
}

TEST_F(RuntimeShaderTest, UnsupportedPassesOfVertexKindsOrWithoutLightModeDropTheirSubShader)
{
    for (const char* lightMode : {static_cast<const char*>(nullptr), "Vertex", "VertexLM", "VertexLMRGBM"})
    {
        SCOPED_TRACE(lightMode != nullptr ? lightMode : "none");
        RuntimeShader shader;
        SubShader* dropped = MakeSubShader({"ALWAYS"});
        // The ALWAYS pass beside it is supported but does not save the subshader: for these light
        // modes, one unsupported pass is enough to drop it whole. The second subshader then moves
        // to index 0.
        dropped->AddPass(MakePass(lightMode, false));
        shader.AddSubShader(dropped);
        shader.AddSubShader(MakeSubShader({"FORWARDBASE"}));
        shader.RemoveUnsupportedSubShaders();
        ASSERT_EQ(shader.GetSubShaderCount(), 1);
        EXPECT_EQ(shader.GetSubShader(0).GetPass(0)->state.lightMode, kLightModeForwardBase);
    }
}

TEST_F(RuntimeShaderTest, ASubShaderLosingEveryPassIsRemovedWithAWarning)
{
    RuntimeShader shader;
    SubShader* subShader = KS_NEW(SubShader, MemoryLabel::Shader)();
    // An unsupported pass of this light mode does not condemn its subshader by itself; the
    // subshader goes because no pass is left in it.
    subShader->AddPass(MakePass("FORWARDADD", false));
    shader.AddSubShader(subShader);
    ConsoleCapture console;
    shader.RemoveUnsupportedSubShaders();
    EXPECT_EQ(shader.GetSubShaderCount(), 0);
    EXPECT_EQ(console.Count("WARNING: Shader Unsupported: 'Test/Shader' - All passes removed"), 1);
}

TEST_F(RuntimeShaderTest, GrabPassesNeedRenderTexturesForImageEffects)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    Pass* grab = KS_NEW(Pass, MemoryLabel::Shader)(kPassGrab);
    caps.hasRenderToTexture = true;
    // Render textures alone are not enough; the level has to be at least 1 as well.
    caps.renderTextureLevel = 0;
    EXPECT_FALSE(grab->IsSupported());
    caps.renderTextureLevel = 1;
    EXPECT_TRUE(grab->IsSupported());
    grab->Release();
}

// These steer LookUpFixture, which as a plain function has no other way to learn what a test
// wants. Whoever sets s_Fallback keeps ownership of the shader.
const RuntimeShader* s_Fallback = nullptr;
bool s_FallbackFound = true;
std::string s_LookedUp;

// "Missing" is answered as not found. Other names are found while s_FallbackFound is true, and the
// shader that comes with them may still be null, which stands for one that was not built.
ShaderBuildLookupResult LookUpFixture(const std::string& name, dynamic_array<int32_t>&, int32_t)
{
    s_LookedUp += name + ";";
    // Changes the current name as building another shader would, so a test can see whether the
    // caller puts it back.
    SetCurrentShaderName(name);
    return {s_FallbackFound && name != "Missing", s_Fallback};
}

TEST_F(RuntimeShaderTest, AFallbackAppendsCopiesOfItsSubShadersThatShareThePasses)
{
    RuntimeShader fallback;
    fallback.AddSubShader(MakeSubShader({"VERTEX"}, 300));
    s_Fallback = &fallback;
    s_FallbackFound = true;
    SetShaderBuildLookup(&LookUpFixture);

    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({"FORWARDBASE"}));
    shader.fallbackName = "Fallback/Shader";
    dynamic_array<int32_t> buildList;
    shader.ApplyFallback(buildList, 0);

    ASSERT_EQ(shader.GetSubShaderCount(), 2);
    EXPECT_EQ(shader.GetSubShader(1).lod, 300);
    // The subshader is a copy, but its passes are the same objects with one reference from each
    // side, so either shader can be destroyed first.
    EXPECT_EQ(shader.GetSubShader(1).GetPass(0), fallback.GetSubShader(0).GetPass(0));
    EXPECT_EQ(fallback.GetSubShader(0).GetPass(0)->GetRefCount(), 2);
    EXPECT_EQ(GetCurrentShaderName(), "Test/Shader") << "the name of the shader being built is kept";
}

TEST_F(RuntimeShaderTest, MissingFallbacksAndDependenciesAreReportedOnTheConsole)
{
    // From here on, a name that is found still comes without a shader.
    s_Fallback = nullptr;
    SetShaderBuildLookup(&LookUpFixture);
    RuntimeShader shader;
    shader.AddSubShader(MakeSubShader({"FORWARDBASE"}));
    shader.fallbackName = "Missing";
    shader.dependencies.push_back({"BaseMapShader", "Missing"});
    dynamic_array<int32_t> buildList;

    ConsoleCapture console;
    shader.ApplyFallback(buildList, 0);
    shader.ResolveDependencies(buildList, 0);
    EXPECT_EQ(console.Count("Shader 'Test/Shader': fallback shader 'Missing' not found\n"), 1);
    EXPECT_EQ(console.Count("Shader 'Test/Shader': dependency 'BaseMapShader' shader 'Missing' not found\n"), 1);

    // Found but without a shader is reported with a message of its own. In neither case is a
    // subshader added, so the count stays at 1.
    shader.fallbackName = "Unbuilt";
    shader.ApplyFallback(buildList, 0);
    EXPECT_EQ(console.Count("Shader 'Test/Shader': failed to set fallback shader 'Unbuilt'\n"), 1);
    EXPECT_EQ(shader.GetSubShaderCount(), 1);
}

TEST_F(RuntimeShaderTest, ResolvingDependenciesCollectsTheStatePropertiesOfEveryPass)
{
    RuntimeShader shader;
    SubShader* subShader = MakeSubShader({"FORWARDBASE", "FORWARDADD"});
    subShader->GetPass(0)->state.blend[ShaderState::kSourceBlend] = {0.0f, FastPropertyName::LookupOrRegister("_Src")};
    subShader->GetPass(1)->state.raster[ShaderState::kCullMode] = {0.0f, FastPropertyName::LookupOrRegister("_Cull")};
    shader.AddSubShader(subShader);
    dynamic_array<int32_t> buildList;
    // There are no dependencies to look up here; the call still goes through the passes and
    // gathers _Src from the first and _Cull from the second.
    shader.ResolveDependencies(buildList, 0);
    ASSERT_EQ(shader.statePropertyNames.size(), 2u);
    EXPECT_TRUE(subShader->GetPass(0)->state.HasPerDrawKey()) << "the shader declares no properties";
}
}
