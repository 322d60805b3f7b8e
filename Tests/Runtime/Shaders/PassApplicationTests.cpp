/*
 * Runs passes against a test device that records what is bound, and compares the recording with
 * the programs and state records of the pass. Selecting programs removes a variant that turns out
 * to be unusable, here those with a "broken" source, and tries again; when that fails, the
 * programs come from the error shader. That shader is found through a lookup which the fixture
 * installs and which returns whatever the test put in s_ErrorShader. Each test releases its own
 * passes and deletes the error shader it made.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/GpuProgramParameters.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/PassApplication.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;
using namespace Vellumor;

namespace
{
// The lookup is a plain function without a context, so the error shader reaches it through this
// variable. Null stands for an error shader that is not available. The pointer does not own the
// shader.
const RuntimeShader* s_ErrorShader = nullptr;

const RuntimeShader* ErrorShaderFixture()
{
    return s_ErrorShader;
}

class PassApplicationTest : public ShaderRuntimeTest
{
protected:
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        // The variable outlives each test and may still point to the error shader that the
        // previous one deleted.
        s_ErrorShader = nullptr;
        SetErrorShaderLookup(&ErrorShaderFixture);
    }
    void TearDown() override
    {
        // Taken out before the base class tears down, so the lookup is not left installed for
        // tests of other fixtures.
        SetErrorShaderLookup(nullptr);
        ShaderRuntimeTest::TearDown();
    }

    // A pass whose vertex program has the variants of the sources and a plain fragment program.
    static Pass* MakePassWithVertexVariants(std::initializer_list<const char*> sources)
    {
        Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kPassNormal);
        InstallProgram(*pass, kShaderStageVertex, MakeStageProgram(kShaderStageVertex, sources));
        InstallProgram(*pass, kShaderStageFragment, MakeStageProgram(kShaderStageFragment));
        pass->state.EnsureStateObjects(0, nullptr, nullptr);
        return pass;
    }

    // A shader whose only pass has programs of one variant each: the error shader of the tests.
    static RuntimeShader* MakeErrorShader()
    {
        // The caller owns the result and has to delete it after the last selection that may return
        // its programs.
        RuntimeShader* shader = KS_NEW(RuntimeShader, MemoryLabel::Shader)();
        shader->AddSubShader(MakeSubShader({"ALWAYS"}));
        shader->activeSubShader = 0;
        return shader;
    }

    ShaderPropertySheet m_Material{MemoryLabel::Material};
    GlobalShaderState m_Global;
    ShaderPropertySheet& m_GlobalSheet = m_Global.properties;
    RuntimeShader m_Shader;
};

TEST_F(PassApplicationTest, APassBindsItsProgramsAndTheStatesOfItsRecord)
{
    Pass* pass = MakePassWithVertexVariants({"ok"});
    pass->state.stencil[ShaderState::kStencilFront] = {3.0f, -1};
    // The second member names a property whose value is used in place of the number; the -1 above
    // names none, so 3.0 stands. The reference is read from the material as 3.9 and cut, not
    // rounded, to the 3 expected below.
    pass->state.stencilReference = {0.0f, FastPropertyName::LookupOrRegister("_Stencil")};
    m_Material.SetFloat(FastPropertyName(pass->state.stencilReference.property), 3.9f);
    pass->state.EnsureStateObjects(0, nullptr, nullptr);

    const ShaderChannelAssignments* channels = pass->Apply(0, &m_Material, m_Global, &m_Shader);

    const Program* vertex = pass->state.GetProgram(kShaderStageVertex);
    ASSERT_NE(channels, nullptr);
    // Apply hands out the address of the channels held by the chosen vertex variant, so they live
    // no longer than that variant. Null is its answer when there is nothing to draw with.
    EXPECT_EQ(channels, &vertex->GetSubProgram(0)->GetVertexChannels());
    // The device gets an entry for every stage, indexed by stage, including those for which the
    // pass has no program.
    ASSERT_EQ(m_Device.boundPrograms.size(), size_t(kShaderStageCount));
    EXPECT_EQ(m_Device.boundPrograms[kShaderStageVertex], vertex->GetSubProgram(0)->GetGpuProgram());
    EXPECT_NE(m_Device.boundPrograms[kShaderStageFragment], nullptr);
    EXPECT_EQ(m_Device.setBlend, std::vector<size_t>{1});
    EXPECT_EQ(m_Device.setDepth, std::vector<size_t>{1});
    EXPECT_EQ(m_Device.setRaster, std::vector<size_t>{1});
    EXPECT_EQ(m_Device.setStencil, std::vector<size_t>{1});
    EXPECT_EQ(m_Device.stencilReferences, std::vector<int32_t>{3});

    // With applyStencil at 0 the second Apply sets no stencil state, yet the new reference 5 still
    // has to reach the device.
    m_Global.applyStencil = 0;
    m_Material.SetFloat(FastPropertyName(pass->state.stencilReference.property), 5.0f);
    pass->Apply(0, &m_Material, m_Global, &m_Shader);
    EXPECT_EQ(m_Device.setStencil.size(), 1u) << "shadow maps only keep the reference";
    EXPECT_EQ(m_Device.GetStencilReference(), 5);
    pass->Release();
}

TEST_F(PassApplicationTest, APassReadingUndeclaredPropertiesMakesARecordPerDrawValue)
{
    Pass* pass = MakePassWithVertexVariants({"ok"});
    pass->state.raster[ShaderState::kCullMode] = {0.0f, FastPropertyName::LookupOrRegister("_Cull")};
    dynamic_array<int32_t> shaderWide;
    // The cull mode was tied to a property after the pass was made, so its properties have to be
    // collected before the first draw. With no declared properties passed in, _Cull counts as
    // undeclared: the pass then needs a key per draw, and the ID of _Cull is put in shaderWide.
    pass->state.CollectStateProperties(nullptr, shaderWide);
    ASSERT_TRUE(pass->state.HasPerDrawKey());

    // State numbers count from 1, and 1 belongs to the record of key 0. Cull 1 gets number 2, cull
    // 2 gets number 3, and the third draw finds the first record again, hence 2, 3, 2. Number 3 is
    // entry 2 of the device's list.
    for (float cull : {1.0f, 2.0f, 1.0f})
    {
        m_Material.SetFloat(FastPropertyName(shaderWide[0]), cull);
        pass->Apply(0, &m_Material, m_Global, &m_Shader);
    }
    EXPECT_EQ(pass->state.GetStateRecords().size(), 3u) << "key 0 and the two cull values";
    EXPECT_EQ(m_Device.setRaster, (std::vector<size_t>{2, 3, 2}));
    EXPECT_EQ(m_Device.rasterStates[2].cullMode, 2);
    pass->Release();
}

TEST_F(PassApplicationTest, AnUnusableVariantIsRemovedFromEveryStageAndTheSelectionRetried)
{
    Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kPassNormal);
    InstallProgram(*pass, kShaderStageVertex, MakeStageProgram(kShaderStageVertex, {"broken", "ok"}));
    InstallProgram(*pass, kShaderStageFragment, MakeStageProgram(kShaderStageFragment, {"ok", "ok"}));
    SubProgram* results[kShaderStageCount];
    // No keyword is enabled, and the first choice is the broken variant. Its removal moves the
    // next variant to index 0 in both stages; were it removed from the vertex program alone, the
    // indices of the stages would no longer match.
    pass->SelectPrograms(&m_Shader, results, m_Global);

    const Program* vertex = pass->state.GetProgram(kShaderStageVertex);
    const Program* fragment = pass->state.GetProgram(kShaderStageFragment);
    ASSERT_EQ(vertex->GetSubProgramCount(), 1) << "the broken variant is gone";
    ASSERT_EQ(fragment->GetSubProgramCount(), 1) << "so is the fragment variant of the same keywords";
    EXPECT_EQ(results[kShaderStageVertex], vertex->GetSubProgram(0));
    EXPECT_EQ(results[kShaderStageFragment], fragment->GetSubProgram(0));
    // Both fragment variants have the same source, so the keyword mask is what identifies the one
    // that was kept.
    EXPECT_EQ(fragment->GetVariantMask(0).Count(), 1);
    EXPECT_FALSE(pass->state.IsInvalid());
    pass->Release();
}

TEST_F(PassApplicationTest, APassLeftWithoutVariantsDrawsWithTheErrorShader)
{
    RuntimeShader* errorShader = MakeErrorShader();
    s_ErrorShader = errorShader;
    // Each failed attempt removes one variant. The second leaves the vertex program empty, and
    // that makes the pass invalid.
    Pass* pass = MakePassWithVertexVariants({"broken", "broken too"});

    SubProgram* results[kShaderStageCount];
    pass->SelectPrograms(&m_Shader, results, m_Global);
    EXPECT_TRUE(pass->state.IsInvalid());
    const ShaderState& errorState = errorShader->GetSubShader(0).GetPass(0)->state;
    EXPECT_EQ(results[kShaderStageVertex], errorState.GetProgram(kShaderStageVertex)->GetSubProgram(0));
    EXPECT_EQ(results[kShaderStageFragment], errorState.GetProgram(kShaderStageFragment)->GetSubProgram(0));

    // Nothing is retried any more, and the pass still draws with the error shader.
    pass->SelectPrograms(&m_Shader, results, m_Global);
    EXPECT_EQ(results[kShaderStageVertex], errorState.GetProgram(kShaderStageVertex)->GetSubProgram(0));
    pass->Release();
    KS_DELETE(errorShader, MemoryLabel::Shader);
}

TEST_F(PassApplicationTest, TenFailedSelectionsFallBackToTheErrorShader)
{
    RuntimeShader* errorShader = MakeErrorShader();
    s_ErrorShader = errorShader;
    // Eleven broken variants and a good one. Ten attempts remove ten of them, which leaves 12 - 10
    // = 2: a broken one and the good one, which the selection no longer reaches.
    Pass* pass = MakePassWithVertexVariants({"broken", "broken", "broken", "broken", "broken", "broken", "broken",
                                             "broken", "broken", "broken", "broken", "ok"});
    SubProgram* results[kShaderStageCount];
    pass->SelectPrograms(&m_Shader, results, m_Global);

    const Program* vertex = pass->state.GetProgram(kShaderStageVertex);
    EXPECT_EQ(vertex->GetSubProgramCount(), 2) << "ten broken variants were found and removed";
    const ShaderState& errorState = errorShader->GetSubShader(0).GetPass(0)->state;
    EXPECT_EQ(results[kShaderStageVertex], errorState.GetProgram(kShaderStageVertex)->GetSubProgram(0));
    pass->Release();
    KS_DELETE(errorShader, MemoryLabel::Shader);
}

TEST_F(PassApplicationTest, WithoutTheErrorShaderThePassSkipsItsDrawsAndSaysSoOnce)
{
    // SetUp left the error shader null, so once the only variant is removed there is nothing to
    // fall back on.
    Pass* pass = MakePassWithVertexVariants({"broken"});
    ConsoleCapture console;
    EXPECT_EQ(pass->Apply(0, &m_Material, m_Global, &m_Shader), nullptr);
    // The second call must skip the draw just like the first but add no message, or a broken pass
    // would fill the console at every draw.
    EXPECT_EQ(pass->Apply(0, &m_Material, m_Global, &m_Shader), nullptr);
    EXPECT_TRUE(m_Device.boundPrograms.empty());
    EXPECT_TRUE(m_Device.setBlend.empty());
    EXPECT_EQ(console.Count("the error shader is not available"), 1);
    pass->Release();
}

TEST_F(PassApplicationTest, AnOpenGLESFragmentProgramWithoutVertexProgramUsesTheErrorShader)
{
    RuntimeShader* errorShader = MakeErrorShader();
    s_ErrorShader = errorShader;
    m_Device.programKind = 6;
    Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kPassNormal);
    // The fragment program is usable in itself; the missing vertex program is what leads to the
    // error shader for this kind of device.
    InstallProgram(*pass, kShaderStageFragment, MakeStageProgram(kShaderStageFragment));
    SubProgram* results[kShaderStageCount];
    pass->SelectPrograms(&m_Shader, results, m_Global);
    const ShaderState& errorState = errorShader->GetSubShader(0).GetPass(0)->state;
    EXPECT_EQ(results[kShaderStageFragment], errorState.GetProgram(kShaderStageFragment)->GetSubProgram(0));
    pass->Release();
    KS_DELETE(errorShader, MemoryLabel::Shader);
}

TEST_F(PassApplicationTest, UsePassesAndGrabPassesBindNoPrograms)
{
    // Null is the regular answer for these two kinds. It equals the answer of a pass without
    // usable programs, so a caller cannot tell the cases apart by it.
    for (int32_t kind : {kPassUse, kPassGrab})
    {
        Pass* pass = KS_NEW(Pass, MemoryLabel::Shader)(kind);
        EXPECT_EQ(pass->Apply(0, &m_Material, m_Global, &m_Shader), nullptr);
        pass->Release();
    }
    EXPECT_TRUE(m_Device.boundPrograms.empty());
}

TEST_F(PassApplicationTest, ShadowCastersHashEqualWhenPassKeywordsAndValuesAreEqual)
{
    Pass* pass = MakePassWithVertexVariants({"ok"});
    // Made from the same sources as the first pass, so that only the identity of the pass can make
    // their hashes differ.
    Pass* other = MakePassWithVertexVariants({"ok"});
    // Makes both vertex programs read _Color; otherwise the colour in the material would have no
    // bearing on what they draw.
    for (Pass* each : {pass, other})
        each->state.GetProgram(kShaderStageVertex)
            ->GetSubProgram(0)
            ->GetParameters()
            .AddVectorParam(0, 0, 4, "_Color", -1, nullptr);
    const FastPropertyName color(FastPropertyName::LookupOrRegister("_Color"));
    ShaderPropertySheet red{MemoryLabel::Material};
    // A second sheet with equal contents: equal hashes then show that the values are hashed and
    // not the address of the sheet.
    ShaderPropertySheet alsoRed{MemoryLabel::Material};
    ShaderPropertySheet blue{MemoryLabel::Material};
    red.SetVector(color, Vector4f(1, 0, 0, 1), 0);
    alsoRed.SetVector(color, Vector4f(1, 0, 0, 1), 0);
    blue.SetVector(color, Vector4f(0, 0, 1, 1), 0);
    ShaderKeywordMask keywords;
    ShaderKeywordMask shadowKeywords;
    shadowKeywords.Enable(6);

    const uint32_t base = pass->ComputeShadowCasterHash(keywords, &red, &m_GlobalSheet);
    EXPECT_EQ(pass->ComputeShadowCasterHash(keywords, &alsoRed, &m_GlobalSheet), base);
    EXPECT_NE(pass->ComputeShadowCasterHash(keywords, &blue, &m_GlobalSheet), base);
    EXPECT_NE(pass->ComputeShadowCasterHash(shadowKeywords, &red, &m_GlobalSheet), base);
    EXPECT_NE(other->ComputeShadowCasterHash(keywords, &red, &m_GlobalSheet), base);
    pass->Release();
    other->Release();
}
}
