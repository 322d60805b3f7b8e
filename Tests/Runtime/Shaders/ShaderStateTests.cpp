/*
 * Checks how a ShaderState turns its render state values into device state objects and which
 * shader programs it accepts. Each value is either a literal or a property name looked up in the
 * property sheets when EnsureStateObjects builds the descriptions and files them as a record under
 * a key. CollectStateProperties gathers the names in use, and ComputeStateKey turns their values
 * in a given material into that key, so collecting has to come first. The test device keeps every
 * description it receives, which is where the tests read the results. The last tests install
 * reference-counted programs and remove broken variants from them.
 */
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;
using Vellumor::ShaderState;
using Vellumor::StateValue;

namespace
{
class ShaderStateTest : public ShaderRuntimeTest
{
protected:
    // A name index in the second field makes the value come from a property sheet; the tests write
    // -1 there for a literal, in which case the first field is used.
    static StateValue Property(const char* name) { return {0.0f, FastPropertyName::LookupOrRegister(name)}; }

    // Passed as the material sheet, while m_Global takes the place of the global one. Tests that
    // use literals pass m_Global for both, as there is nothing to look up.
    ShaderPropertySheet m_Material{MemoryLabel::Material};
    ShaderPropertySheet m_Global{MemoryLabel::Material};
};

TEST_F(ShaderStateTest, PropertyValuesAreTruncatedAndClampedIntoTheDescriptions)
{
    ShaderState state;
    state.blend[ShaderState::kSourceBlend] = Property("_SrcBlend");
    state.blend[ShaderState::kDestinationBlend] = Property("_DstBlend");
    // The literals and the properties go through the same conversion, so out-of-range numbers are
    // given in both forms.
    state.blend[ShaderState::kColorMask] = {99.0f, -1};
    state.blend[ShaderState::kBlendOperation] = {40.0f, -1};
    state.blend[ShaderState::kAlphaToMask] = {0.5f, -1};
    state.depth[ShaderState::kDepthWrite] = Property("_ZWrite");
    state.depth[ShaderState::kDepthFunction] = {-1.0f, -1};
    state.raster[ShaderState::kCullMode] = {2.9f, -1};
    state.raster[ShaderState::kOffsetUnits] = {-3.7f, -1};
    state.raster[ShaderState::kOffsetFactor] = {1.5f, -1};
    // Indices 0 and 1 must be the same entries as kSourceBlend and kDestinationBlend, and depth[0]
    // the same as kDepthWrite; reordering those enumerators would break these lines.
    m_Material.SetFloat(FastPropertyName(state.blend[0].property), 12.7f);
    m_Material.SetFloat(FastPropertyName(state.blend[1].property), -3.0f);
    m_Material.SetFloat(FastPropertyName(state.depth[0].property), 0.25f);

    state.EnsureStateObjects(7, &m_Material, &m_Global);

    ASSERT_EQ(m_Device.blendStates.size(), 1u);
    const GfxBlendState& blend = m_Device.blendStates[0];
    // Values are cut to whole numbers and clamped to the range of their field: 12.7 ends at the
    // limit 10, -3 at 0, 99 at 15 and 40 at 35.
    EXPECT_EQ(blend.sourceBlend, 10);
    EXPECT_EQ(blend.destinationBlend, 0);
    EXPECT_EQ(blend.renderTargetWriteMask, 15);
    EXPECT_EQ(blend.blendOperation, 35);
    // On/off values are tested against zero and not truncated, so 0.5 here and 0.25 for depth
    // write both mean on, although truncation would give 0.
    EXPECT_EQ(blend.alphaToMask, 1);
    EXPECT_EQ(m_Device.depthStates[0].depthWrite, 1);
    EXPECT_EQ(m_Device.depthStates[0].depthFunction, 0);
    EXPECT_EQ(m_Device.rasterStates[0].cullMode, 2);
    // Truncation goes towards zero: -3.7 becomes -3, not -4. The slope factor below stays a float
    // and keeps its fraction.
    EXPECT_EQ(m_Device.rasterStates[0].depthBias, -3);
    EXPECT_FLOAT_EQ(m_Device.rasterStates[0].slopeScaledDepthBias, 1.5f);
    // The record is filed under the key passed to EnsureStateObjects, and its handles are those of
    // the first objects the device made.
    const Vellumor::StateRecord* record = state.FindStateRecord(7);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(ShaderTestDevice::Token(record->blend), 1u);
    EXPECT_EQ(ShaderTestDevice::Token(record->stencil), 1u);
}

TEST_F(ShaderStateTest, StencilFacesFollowTheSetBlocksAndTheCullMode)
{
    // What a face looks like when no block applies to it; both faces must then have these values
    // and the stencil is disabled.
    const GfxStencilFace unset = {8, 0, 0, 0};
    const GfxStencilFace both = {3, 1, 2, 3};
    const GfxStencilFace front = {4, 4, 5, 6};
    const GfxStencilFace back = {5, 7, 0, 1};
    // The both-faces block goes to each face that is not culled and wins there over that face's
    // own block. The culled face takes its own block, or stays unset without one. With cull 1, for
    // example, the front takes the front block and the back takes the shared one; with cull 0 both
    // take the shared one.
    const struct
    {
        const char* name;
        bool setBoth, setFront, setBack;
        float cull;
        uint8_t enabled;
        GfxStencilFace expectedFront, expectedBack;
    } cases[] = {
        {"nothing set", false, false, false, 0, 0, unset, unset},
        {"front and back blocks", false, true, true, 2, 1, front, back},
        {"only the back block", false, false, true, 0, 1, unset, back},
        {"both faces, cull off", true, true, true, 0, 1, both, both},
        {"both faces, cull front", true, true, true, 1, 1, front, both},
        {"both faces, cull back", true, true, true, 2, 1, both, back},
        {"both faces, cull back, no back block", true, false, false, 2, 1, both, unset},
    };
    // The first argument is where a block starts in the stencil array; the four names are offsets
    // inside the block, so one helper serves all three blocks.
    const auto setBlock = [](ShaderState& state, int32_t first, const GfxStencilFace& face) {
        state.stencil[first + ShaderState::kStencilCompare] = {float(face.compareFunction), -1};
        state.stencil[first + ShaderState::kStencilPass] = {float(face.passOperation), -1};
        state.stencil[first + ShaderState::kStencilFail] = {float(face.failOperation), -1};
        state.stencil[first + ShaderState::kStencilDepthFail] = {float(face.depthFailOperation), -1};
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShaderState state;
        state.raster[ShaderState::kCullMode] = {c.cull, -1};
        if (c.setBoth)
            setBlock(state, ShaderState::kStencilBothFaces, both);
        if (c.setFront)
            setBlock(state, ShaderState::kStencilFront, front);
        if (c.setBack)
            setBlock(state, ShaderState::kStencilBack, back);
        // The device outlives the cases, so its list is emptied to make index 0 the description
        // built for this case.
        m_Device.stencilStates.clear();
        state.EnsureStateObjects(0, &m_Global, &m_Global);
        ASSERT_EQ(m_Device.stencilStates.size(), 1u);
        const GfxStencilState& stencil = m_Device.stencilStates[0];
        EXPECT_EQ(stencil.enabled, c.enabled);
        EXPECT_EQ(stencil.readMask, 255);
        // Compares whole faces byte by byte, which needs GfxStencilFace to have no padding; a new
        // field of another size could make equal faces differ here.
        EXPECT_EQ(std::memcmp(&stencil.front, &c.expectedFront, sizeof(GfxStencilFace)), 0);
        EXPECT_EQ(std::memcmp(&stencil.back, &c.expectedBack, sizeof(GfxStencilFace)), 0);
    }
}

TEST_F(ShaderStateTest, ABlockThatOnlySetsCompareAlwaysStaysUnset)
{
    ShaderState state;
    // Compare value 8 is what an unset face has as well, so writing it explicitly leaves the block
    // equal to an unset one and the stencil stays off.
    state.stencil[ShaderState::kStencilFront + ShaderState::kStencilCompare] = {8.0f, -1};
    // 511 is 0x1FF, and its low byte is 255.
    state.stencil[ShaderState::kStencilReadMask] = {511.0f, -1};
    // No sheets are needed because the values set here are literals.
    state.EnsureStateObjects(0, nullptr, nullptr);
    EXPECT_EQ(m_Device.stencilStates[0].enabled, 0);
    EXPECT_EQ(m_Device.stencilStates[0].readMask, 255) << "masks keep their low byte";
}

TEST_F(ShaderStateTest, MaterialsWithEqualStateValuesShareOneRecord)
{
    ShaderState state;
    state.blend[ShaderState::kSourceBlend] = Property("_SrcBlend");
    state.raster[ShaderState::kCullMode] = Property("_Cull");
    dynamic_array<int32_t> shaderWide;
    // Must run before the keys are computed: ComputeStateKey is given the collected names, and
    // with an empty list every material would get key 0.
    state.CollectStateProperties(nullptr, shaderWide);
    ASSERT_EQ(state.GetStatePropertyNames().size(), 2u);

    ShaderPropertySheet first{MemoryLabel::Material};
    ShaderPropertySheet second{MemoryLabel::Material};
    ShaderPropertySheet third{MemoryLabel::Material};
    for (ShaderPropertySheet* sheet : {&first, &second, &third})
    {
        sheet->SetFloat(FastPropertyName(state.blend[ShaderState::kSourceBlend].property), 5.0f);
        sheet->SetFloat(FastPropertyName(state.raster[ShaderState::kCullMode].property), 2.0f);
    }
    // Overrides the cull value the loop just wrote, so the third material differs from the others
    // in exactly one state property.
    third.SetFloat(FastPropertyName(state.raster[ShaderState::kCullMode].property), 0.0f);

    // Key 0 is built first and so becomes record 0, the one FindStateRecord falls back to for an
    // unknown key.
    state.EnsureStateObjects(0, &m_Global, &m_Global);
    // Four calls leave three records: the second material yields the key of the first, so its call
    // finds that record and adds none.
    for (ShaderPropertySheet* sheet : {&first, &second, &third})
        state.EnsureStateObjects(ShaderState::ComputeStateKey(state.GetStatePropertyNames(), sheet, &m_Global), sheet,
                                 &m_Global);

    EXPECT_EQ(state.GetStateRecords().size(), 3u) << "key 0, the first two materials, the third";
    EXPECT_EQ(ShaderState::ComputeStateKey(state.GetStatePropertyNames(), &first, &m_Global),
              ShaderState::ComputeStateKey(state.GetStatePropertyNames(), &second, &m_Global));
    EXPECT_EQ(state.FindStateRecord(12345), &state.GetStateRecords()[0]) << "an unknown key uses the first record";
}

TEST_F(ShaderStateTest, TheKeyOfNoNamesIsZero)
{
    dynamic_array<int32_t> none;
    // A state without property names therefore lands on key 0, the same key the other tests pass
    // by hand for literal values.
    EXPECT_EQ(ShaderState::ComputeStateKey(none, &m_Material, &m_Global), 0u);
}

TEST_F(ShaderStateTest, StatePropertiesAreRegisteredNamesInOrderAndDrawKeysWhenUndeclared)
{
    ShaderState state;
    // Assigned in a different order from the one expected back, so a list that merely followed
    // these assignments would fail.
    state.blend[ShaderState::kBlendOperation] = Property("_BlendOp");
    state.blend[ShaderState::kColorMask] = Property("_ColorMask");
    state.blend[ShaderState::kSourceBlend] = Property("_SrcBlend");
    // Holds a built-in name, which is set up here to be left out of the collected list.
    state.depth[ShaderState::kDepthWrite] = {1.0f, int32_t(FastPropertyName::kBuiltinVectorBits + 3)};
    state.stencilReference = Property("_Stencil");
    // Uses _SrcBlend a second time; the collected list must still hold it once.
    state.stencil[ShaderState::kStencilBack + ShaderState::kStencilFail] = Property("_SrcBlend");

    ShaderPropertySheet defaults{MemoryLabel::Material};
    for (const char* name : {"_BlendOp", "_ColorMask", "_SrcBlend"})
        defaults.SetFloat(FastPropertyName::Named(name), 1.0f);
    dynamic_array<int32_t> shaderWide;
    // Starts with one name the state also uses, so the later size of 3 shows that the shader-wide
    // list gains only the names it lacks.
    shaderWide.push_back(FastPropertyName::LookupOrRegister("_ColorMask"));
    state.CollectStateProperties(&defaults, shaderWide);

    const dynamic_array<int32_t>& names = state.GetStatePropertyNames();
    ASSERT_EQ(names.size(), 3u) << "built-in names and the stencil reference are not state properties";
    EXPECT_EQ(names[0], state.blend[ShaderState::kSourceBlend].property);
    EXPECT_EQ(names[1], state.blend[ShaderState::kColorMask].property);
    EXPECT_EQ(names[2], state.blend[ShaderState::kBlendOperation].property);
    EXPECT_FALSE(state.HasPerDrawKey()) << "every name is declared by the shader";
    EXPECT_EQ(shaderWide.size(), 3u);

    // _ZTest is not in the defaults sheet, and one such undeclared name is enough to require a key
    // per draw. The shader-wide list grows from 3 to 4, so the second collection does not add the
    // earlier names again.
    state.depth[ShaderState::kDepthFunction] = Property("_ZTest");
    state.CollectStateProperties(&defaults, shaderWide);
    EXPECT_TRUE(state.HasPerDrawKey());
    EXPECT_EQ(shaderWide.size(), 4u);
}

TEST_F(ShaderStateTest, BlendSupportFollowsTheDeviceAbilities)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    // Rows mostly come in pairs that differ in one ability or one value, so a wrong result points
    // at a single rule. An alpha operation counts as much as the colour one: 4 for alpha alone
    // fails without min-max. Operation 21 needs its ability and the same operation for alpha.
    const struct
    {
        const char* name;
        int source, destination, sourceAlpha, destinationAlpha, operation, operationAlpha;
        bool separateAlpha, extended, minMax, advanced;
        bool supported;
    } cases[] = {
        {"plain", 1, 0, 1, 0, 0, 0, false, false, false, false, true},
        {"alpha factors differ without separate alpha", 1, 0, 0, 0, 0, 0, false, false, false, false, false},
        {"alpha factors differ with separate alpha", 1, 0, 0, 0, 0, 0, true, false, false, false, true},
        {"subtract without the ability", 1, 1, 1, 1, 1, 1, true, false, false, false, false},
        {"subtract", 1, 1, 1, 1, 1, 1, true, true, false, false, true},
        {"max", 1, 1, 1, 1, 4, 0, true, true, true, false, true},
        {"alpha max without min-max", 1, 1, 1, 1, 0, 4, true, true, false, false, false},
        {"advanced with unequal alpha", 1, 1, 1, 1, 21, 0, true, true, true, true, false},
        {"advanced", 1, 1, 1, 1, 21, 21, true, true, true, true, true},
        {"logical without the ability", 1, 1, 1, 1, 5, 0, true, true, true, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every ability is written for each row because the capabilities are shared and would
        // otherwise carry over. This one stays on so that source colour factors do not decide any
        // row.
        caps.hasSelfColorBlendFactors = true;
        caps.hasSeparateAlphaBlend = c.separateAlpha;
        caps.hasExtendedBlendOps = c.extended;
        caps.hasBlendMinMax = c.minMax;
        caps.hasLogicBlendOps = false;
        caps.hasAdvancedBlend = c.advanced;
        ShaderState state;
        state.blend[ShaderState::kSourceBlend] = {float(c.source), -1};
        state.blend[ShaderState::kDestinationBlend] = {float(c.destination), -1};
        state.blend[ShaderState::kSourceBlendAlpha] = {float(c.sourceAlpha), -1};
        state.blend[ShaderState::kDestinationBlendAlpha] = {float(c.destinationAlpha), -1};
        state.blend[ShaderState::kBlendOperation] = {float(c.operation), -1};
        state.blend[ShaderState::kBlendOperationAlpha] = {float(c.operationAlpha), -1};
        state.EnsureStateObjects(0, &m_Global, &m_Global);
        EXPECT_EQ(state.IsBlendSupported(), c.supported);
    }
}

TEST_F(ShaderStateTest, SourceColourFactorsNeedTheColourFactorAbility)
{
    GetGraphicsCaps().hasSelfColorBlendFactors = false;
    // The alpha factors are left at their defaults and may differ from the colour factor 3, so
    // separate alpha is allowed here to keep that rule out of the result.
    GetGraphicsCaps().hasSeparateAlphaBlend = true;
    ShaderState state;
    state.blend[ShaderState::kSourceBlend] = {3.0f, -1};
    EXPECT_FALSE(state.IsBlendSupported());
    // The same state now gives the other answer, so support is worked out from the current
    // abilities on each call and not remembered.
    GetGraphicsCaps().hasSelfColorBlendFactors = true;
    EXPECT_TRUE(state.IsBlendSupported());
}

// Builds a program with one variant per list entry: a number enables that keyword, -1 gives a
// variant with no keywords, and an empty list gives a program with no variants. The caller
// receives one reference and has to release it.
Vellumor::Program* MakeProgram(std::initializer_list<int> variantKeywords)
{
    Vellumor::Program* program = KS_NEW(Vellumor::Program, MemoryLabel::Shader)(0, 1);
    for (int keyword : variantKeywords)
    {
        Vellumor::SubProgram* subProgram = KS_NEW(Vellumor::SubProgram, MemoryLabel::Shader)(0, "", 0, nullptr);
        ShaderKeywordMask mask;
        if (keyword >= 0)
            mask.Enable(keyword);
        subProgram->SetKeywordMask(mask);
        program->AddSubProgram(subProgram);
    }
    return program;
}

TEST_F(ShaderStateTest, InstalledProgramsAreSharedAndUnusableOnesRefused)
{
    ShaderState state;
    Vellumor::Program* empty = MakeProgram({});
    state.SetProgram(kShaderStageVertex, empty);
    // A program without variants marks the state invalid and is not installed, so the stage still
    // reads as null. The test's own reference remains and is released as usual.
    EXPECT_TRUE(state.IsInvalid());
    EXPECT_EQ(state.GetProgram(kShaderStageVertex), nullptr);
    empty->Release();

    ShaderState second;
    Vellumor::Program* program = MakeProgram({-1, 7});
    second.SetProgram(kShaderStageVertex, program);
    EXPECT_FALSE(second.IsInvalid());
    // One reference belongs to the test and one to the state, which is why releasing the test's
    // pointer does not take the program away from the state.
    EXPECT_EQ(program->GetRefCount(), 2);
    // Keyword 7 is the only one enabled in this program, so the answer must come from scanning the
    // variants' masks.
    EXPECT_TRUE(second.UsesShadowKeywords());
    program->Release();
}

TEST_F(ShaderStateTest, BrokenVariantsAreRemovedFromEveryStage)
{
    ShaderState state;
    Vellumor::Program* vertex = MakeProgram({-1, 20});
    Vellumor::Program* fragment = MakeProgram({20});
    ShaderKeywordMask broken;
    broken.Enable(20);
    // Marked before the program is installed; the state then lists the mask among its removal
    // masks, as the assertion below checks.
    vertex->AddBrokenMask(broken);
    state.SetProgram(kShaderStageVertex, vertex);
    state.SetProgram(kShaderStageFragment, fragment);
    ASSERT_EQ(state.GetRemovalMasks().size(), 1u) << "the vertex program's broken mask";

    // The mask reported by the vertex program is applied to both stages. The vertex program drops
    // from two variants to its keyword-free one, and the fragment program loses its single
    // variant, which makes the whole state invalid.
    state.RemoveBrokenVariants();
    EXPECT_EQ(vertex->GetSubProgramCount(), 1);
    EXPECT_EQ(fragment->GetSubProgramCount(), 0);
    EXPECT_TRUE(state.IsInvalid()) << "the fragment stage has nothing left";
    // Released last because the counts above are read through these pointers, and the state works
    // on the same shared objects and not on copies.
    vertex->Release();
    fragment->Release();
}
}
