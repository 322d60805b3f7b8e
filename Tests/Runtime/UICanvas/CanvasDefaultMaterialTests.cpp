/*
 * Checks the default canvas material and its shader without a real device: the material's identity
 * and properties, the depth and blend states its pass sets, the program picked for each keyword
 * request, and the choice of a game's own shader over the built-in one. The material is created on
 * first request and then kept, so it is state that outlives a test unless the fixture deletes and
 * forgets it. Graphics capabilities and the script mapper slot are global too, and have to be in
 * place before that first request.
 */
#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/ShaderProgram.h"
#include "Runtime/Shaders/ShaderSubProgram.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/UICanvas/CanvasDefaultMaterial.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"
#include "Runtime/UICanvas/UIDefaultShader.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
namespace
{
// The default material and its shader are made by the test and destroyed after it.
class CanvasDefaultMaterialTest : public ShaderRuntimeTest
{
protected:
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        // What an OpenGL ES 3 device lists: its level, and its programs written for "gles3".
        GetGraphicsCaps().gles.level = kGfxLevelES3;
        GetGraphicsCaps().gles.programPrefixes[0] = "gles3 ";
        // Has to match the slots filled above: only slot 0 holds a prefix.
        GetGraphicsCaps().gles.programPrefixCount = 1;
    }
    void TearDown() override
    {
        // The getter creates the material if none exists, so a test that never asked for it, or
        // already forgot it, gets a fresh one here that is deleted straight away.
        if (Material* material = GetDefaultCanvasMaterial())
        {
            // Fetched while the material is still alive; the material then goes first because it
            // refers to the shader.
            Shader* shader = GetBuiltinUIDefaultShader();
            DeleteObjectImmediately(material);
            DeleteObjectImmediately(shader);
        }
        // Without this the getter would hand the next test a pointer to the deleted material.
        ForgetDefaultCanvasMaterial();
        ShaderRuntimeTest::TearDown();
    }
};

TEST_F(CanvasDefaultMaterialTest, TheDefaultMaterialIsMadeOnceForTheEnginesUIDefaultShader)
{
    Material* material = GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_STREQ(material->GetName(), "Default UI Material");
    EXPECT_EQ(material->GetHideFlags(), 61);
    // A second request has to return the same object, not an equal copy.
    EXPECT_EQ(GetDefaultCanvasMaterial(), material);

    Shader* shader = material->GetShader();
    ASSERT_EQ(shader, GetBuiltinUIDefaultShader());
    EXPECT_STREQ(shader->GetParsedName().c_str(), "UI/Default");
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(shader->GetHideFlags(), 61);
    EXPECT_EQ(material->GetPassCount(), 1);
    EXPECT_EQ(material->GetActualRenderQueue(), 3000);
    EXPECT_EQ(material->GetColor(FastPropertyName::Named("_Color")), ColorRGBAf(1, 1, 1, 1));
}

TEST_F(CanvasDefaultMaterialTest, ThePassComparesDepthAsThePassOfTheCanvasesAsks)
{
    Material* material = GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    // Both modes run on the same material, so the comparison can't be fixed when the material is
    // made.
    for (const float mode : {UI::kCanvasZTestAlways, UI::kCanvasZTestLessEqual})
    {
        SCOPED_TRACE(mode);
        // Set before SetPass, which applies the pass with the mode current at that moment.
        UI::SetCanvasZTestMode(mode);
        ASSERT_NE(material->SetPass(0, GetGlobalShaderState()), nullptr);
        // Calling back() on an empty list would be undefined, so the test stops here if no depth
        // state was set.
        ASSERT_FALSE(m_Device.setDepth.empty());
        // The recorded handles count from 1: handle 1 is depthStates[0]. The last entry belongs to
        // the SetPass just made.
        const GfxDepthState& depth = m_Device.depthStates[m_Device.setDepth.back() - 1];
        EXPECT_EQ(depth.depthFunction, static_cast<uint8_t>(mode));
        EXPECT_EQ(depth.depthWrite, 0);
    }
    // Alpha blending, colour mask from the material (all channels).
    ASSERT_FALSE(m_Device.setBlend.empty());
    const GfxBlendState& blend = m_Device.blendStates[m_Device.setBlend.back() - 1];
    // Four channel bits, 1 + 2 + 4 + 8 = 15.
    EXPECT_EQ(blend.renderTargetWriteMask, 15);
    EXPECT_NE(blend.sourceBlend, blend.destinationBlend);
}
// A mask's material asks for the alpha-clip keyword and gets the program that may discard (the
// mask scenes' golden frames show it clipping); the overlay pass asks for an unclipped keyword
// where no clip rect cuts (one for colour textures, one for alpha-only ones) and gets the program
// without the clip test made for that texture kind; every other request gets the plain one. Asked
// for alpha clip and either unclipped keyword, the alpha-clip program (which also clips) wins.
TEST_F(CanvasDefaultMaterialTest, EachVariantKeywordSelectsItsProgramAndAlphaClipWinsOverUnclipped)
{
    Shader* shader = GetBuiltinUIDefaultShader();
    ASSERT_NE(shader, nullptr);
    ASSERT_NE(shader->GetRuntimeShader(), nullptr);
    Vellumor::Pass* pass = shader->GetRuntimeShader()->GetSubShader(0).GetPass(0);
    // Builds a mask from nothing but the named keywords, turning each name into its index first.
    const auto mask = [](std::initializer_list<const char*> names) {
        ShaderKeywordMask keywords;
        for (const char* name : names)
            keywords.Enable(GetShaderKeywordIndex(name));
        return keywords;
    };
    const ShaderKeywordMask none, alphaClip = mask({"UI_ALPHACLIP"}), unclipped = mask({"UI_UNCLIPPED"}),
                                  unclippedAlpha8 = mask({"UI_UNCLIPPED_ALPHA8"});
    // Pairs the keywords a draw asks for with the mask FindVariant should report for the program
    // it picked.
    struct Request
    {
        ShaderKeywordMask asked;
        ShaderKeywordMask expected;
    };
    // The first four each select a program of their own.
    const Request requests[] = {{none, none},
                                {alphaClip, alphaClip},
                                {unclipped, unclipped},
                                {unclippedAlpha8, unclippedAlpha8},
                                {mask({"UI_ALPHACLIP", "UI_UNCLIPPED"}), alphaClip},
                                {mask({"UI_ALPHACLIP", "UI_UNCLIPPED_ALPHA8"}), alphaClip}};
    // Both stages are checked, since a draw needs its vertex and fragment programs to come from
    // the same variant.
    for (const int32_t stage : {kShaderStageVertex, kShaderStageFragment})
    {
        SCOPED_TRACE(stage);
        Vellumor::Program* program = pass->state.GetProgram(stage);
        ASSERT_NE(program, nullptr);
        // The plain program plus one for each of the three keywords; the six requests below share
        // these four.
        EXPECT_EQ(program->GetSubProgramCount(), 4);
        std::vector<Vellumor::SubProgram*> chosenPrograms;
        for (const Request& request : requests)
        {
            ShaderKeywordMask chosen;
            Vellumor::VariantStatus status{};
            Vellumor::SubProgram* variant = program->FindVariant(request.asked, chosen, status);
            ASSERT_NE(variant, nullptr);
            EXPECT_EQ(chosen, request.expected);
            chosenPrograms.push_back(variant);
        }
        // Matching masks alone don't prove separate programs, so the first four are compared
        // pairwise: six pairs, from (0, 1) to (2, 3). The indices follow the order of the requests
        // array.
        for (size_t a = 0; a < 4; ++a)
            for (size_t b = a + 1; b < 4; ++b)
                EXPECT_NE(chosenPrograms[a], chosenPrograms[b]) << a << " and " << b;
        // Requests 4 and 5 combine alpha clip with an unclipped keyword, so both must land on the
        // very program of request 1.
        EXPECT_EQ(chosenPrograms[4], chosenPrograms[1]);
        EXPECT_EQ(chosenPrograms[5], chosenPrograms[1]);
    }
}

TEST_F(CanvasDefaultMaterialTest, TheGamesOwnUIDefaultShaderIsPreferred)
{
    auto* mapper = static_cast<ScriptMapper*>(
        ClassRegistry::Produce(ScriptMapper::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // Registered before the material is first requested, because the shader is chosen when the
    // material is made.
    SetManagerInSlot(kScriptMapperSlot, mapper);
    auto* own = static_cast<Shader*>(
        ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    own->SetScript(CoreString("Shader \"UI/Default\" { SubShader { Pass { } } }"));
    // Only the object-to-name map is filled by hand; the rebuild derives the name-to-object
    // direction from it.
    mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(own->GetInstanceID())] = CoreString("UI/Default");
    mapper->m_Shaders.RebuildNameToObject();

    Material* material = GetDefaultCanvasMaterial();
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShaderInstanceID(), own->GetInstanceID());
    // The material is deleted and forgotten here because it uses the game's shader, while TearDown
    // deletes only the built-in one.
    DeleteObjectImmediately(material);
    ForgetDefaultCanvasMaterial();
    // Emptied before the mapper is deleted, so the slot never points at a dead object and
    // TearDown's own request finds no mapper.
    SetManagerInSlot(kScriptMapperSlot, nullptr);
    DeleteObjectImmediately(mapper);
    DeleteObjectImmediately(own);
}
}
}
