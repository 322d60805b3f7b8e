/*
 * Parses small shader texts and checks the records, the stored defaults and the reported messages.
 * A test hands its text to Parse, which collects messages in the fixture's m_Errors, and then
 * walks from the returned shader through its subshaders and passes to the state or program data it
 * checks. A malformed text gives a null record and a parse error, while warnings and some errors
 * leave the record in place, so tests look at both results. InPass and OnlyPass serve the common
 * case of one subshader with one pass.
 */
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderModule.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TextParsing/ParseShader.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Runtime/Shaders/ShaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace Vellumor;

// Starts each test with a tag registry set up anew, so tag IDs asked for by one test do not depend
// on the texts parsed by another.
class ShaderParserTests : public kestrum::test::ShaderRegistriesTest
{
protected:
    void SetUp() override
    {
        ShaderRegistriesTest::SetUp();
        ShaderTagRegistry::Cleanup();
        ShaderTagRegistry::Initialize();
    }

    // Messages go into m_Errors, which is not cleared here. A test that compares messages after
    // more than one parse must assign a fresh ShaderErrors in between.
    std::unique_ptr<ParserShader> Parse(const std::string& text, int32_t renderer = 16)
    {
        return ParseShader(text.data(), text.size(), renderer, m_Errors);
    }

    // The only pass of the only subshader.
    const ParserPass& OnlyPass(const ParserShader& shader)
    {
        EXPECT_EQ(shader.subShaders.size(), 1u);
        EXPECT_EQ(shader.subShaders[0]->passes.size(), 1u);
        // Passes are held through a common base, and only this kind permits the cast below.
        EXPECT_EQ(shader.subShaders[0]->passes[0]->kind, kParserPassNormal);
        // The reference points into the shader's own record, so the caller must keep the shader
        // alive while using it.
        return static_cast<const ParserPass&>(*shader.subShaders[0]->passes[0]);
    }

    // Messages come in the order of GetEntries, which need not be the order in which the text
    // caused them.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ShaderError& error : m_Errors.GetEntries())
            messages.push_back(error.message);
        return messages;
    }

    ShaderErrors m_Errors;
};

std::string InPass(const std::string& commands)
{
    return "Shader \"A\" { SubShader { Pass { " + commands + " } } }";
}

// The texts break one rule each: something must follow the byte order mark, nothing may follow the
// closing brace, a subshader needs a pass, and state commands may stand neither after a pass or
// subshader nor directly in the shader block. A tag may not pair a bare name with a quoted value,
// although both-bare and both-quoted pairs are accepted in the tag test below.
TEST_F(ShaderParserTests, TextsThatAreNotOneShaderBlockFailWithASyntaxError)
{
    // The last text has an explicit length. The shader itself takes 37 bytes, so 39 adds the
    // written zero and the literal's own terminator. The lexer treats a zero byte as an ordinary
    // character, which makes these count as text after the block.
    const std::string cases[] = {
        "\xEF\xBB\xBF",
        "Shader \"A\" { SubShader { Pass { } } } extra",
        "Shader \"A\" { SubShader { } }",
        "Shader \"A\" { SubShader { Pass { } ZWrite Off } }",
        "Shader \"A\" { SubShader { Pass { Tags { LightMode = \"Vertex\" } } } }",
        "Shader \"A\" { Properties { _T (\"T\", 2D) = \"white\" _C (\"C\", Color) = (1,1,1,1) } "
        "SubShader { Pass { } } }",
        InPass("Program \"vp\" { SubProgram { SetTexture 0 [_T] 2D Bind \"vertex\" vertex } }"),
        "Shader \"A\" { ZWrite Off SubShader { Pass { } } }",
        "Shader \"A\" { Category { SubShader { Pass { } } ZWrite Off } }",
        std::string("Shader \"A\" { SubShader { Pass { } } }\0", 39),
    };
    for (const std::string& text : cases)
    {
        SCOPED_TRACE(text);
        // Without a fresh list, the message of an earlier case could stand in for one that this
        // case failed to report.
        m_Errors = ShaderErrors();
        EXPECT_EQ(Parse(text), nullptr);
        EXPECT_EQ(Messages(), std::vector<std::string>{"Parse error: syntax error"});
    }
}

TEST_F(ShaderParserTests, AByteOrderMarkIsSkipped)
{
    // The last hex escape ends at S because S is no hex digit. Text starting with a letter from A
    // to F would need a split literal here.
    const auto shader = Parse("\xEF\xBB\xBFShader \"A\" { SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->name, "A");
    // The current shader name is still set after the parse has returned.
    EXPECT_EQ(GetCurrentShaderName(), "A");
    EXPECT_TRUE(m_Errors.GetEntries().empty());
}

TEST_F(ShaderParserTests, DeepNestingEndsWithMemoryExhausted)
{
    // The categories are never closed, so the text is also incomplete. The expected message shows
    // that the parser's depth limit is reached before the end of the text could give a syntax
    // error.
    std::string text = "Shader \"A\" { ";
    for (int i = 0; i < 3000; ++i)
        text += "Category { ";
    const auto shader = Parse(text);
    EXPECT_EQ(shader, nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Parse error: memory exhausted"});
}

TEST_F(ShaderParserTests, PropertiesKeepTypesDefaultsAndAttributes)
{
    const auto shader = Parse("Shader \"A\" { Properties {\n"
                              "[hdr] [MyTag] _C (\"C\", Color) = (1,0.5,0.25,1)\n"
                              "[sRGB] _F (\"F\", Float) = 2\n"
                              "_V (\"V\", Int) = (1,2,3)\n"
                              "_R (\"R\", Range(0, 4)) = 1.5\n"
                              "_T (\"T\", Cube) = \"grey\" { TexGen CubeNormal Matrix [_M] }\n"
                              "} SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->properties.size(), 5u);
    const ParserProperty& color = shader->properties[0];
    EXPECT_EQ(color.type, kParserPropertyColor);
    // Only the known attribute sets a flag. MyTag adds nothing to the 16 and is kept by name
    // instead.
    EXPECT_EQ(color.flags, 16u);
    EXPECT_EQ(color.otherAttributes, std::vector<std::string>{"MyTag"});
    EXPECT_EQ(color.defaults[2], 0.25f);
    EXPECT_EQ(shader->properties[1].flags, 32u);
    EXPECT_EQ(shader->properties[1].defaults[0], 2.0f);
    // The property is declared Int, but its default is a list in parentheses, and that makes it a
    // vector. Three numbers are enough: the fourth component becomes 1.
    EXPECT_EQ(shader->properties[2].type, kParserPropertyVector);
    EXPECT_EQ(shader->properties[2].defaults[3], 1.0f);
    const ParserProperty& range = shader->properties[3];
    EXPECT_EQ(range.type, kParserPropertyRange);
    // A range keeps its default first and its two limits after it, so Range(0, 4) with 1.5 is
    // stored as 1.5, 0, 4.
    EXPECT_EQ((std::vector<float>{range.defaults[0], range.defaults[1], range.defaults[2]}),
              (std::vector<float>{1.5f, 0, 4}));
    EXPECT_EQ(shader->properties[4].type, kParserPropertyTexture);
    EXPECT_EQ(shader->properties[4].textureDimension, 4);
    EXPECT_EQ(shader->properties[4].defaultTexture, "grey");
    // The old texture options are accepted and only warned about, so there are two messages and
    // yet HasErrors stays false.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Fixed function TexGen used; it doesn't do anything now",
                                                    "Fixed function texture matrix '_M' used; they don't do "
                                                    "anything now"}));
    EXPECT_FALSE(m_Errors.HasErrors());
}

TEST_F(ShaderParserTests, RenderStateCommandsStoreValuesOrPropertyIndices)
{
    // The commands mix literal values with property names in brackets, and the last two show that
    // a pass name is stored in upper case and that a fractional LOD is cut down, 200.9 to 200.
    const auto shader =
        Parse(InPass("ZTest [_ZT] AlphaTest [_F] 0.5 Blend SrcAlpha OneMinusSrcAlpha Cull Front ZWrite Off "
                     "ColorMask RGB Offset [_O], 1 BlendOp Sub, Max Name \"fwd\" LOD 200.9"));
    ASSERT_NE(shader, nullptr);
    const ParserShaderState& state = OnlyPass(*shader).state;
    // A bracketed name stores the property's index and leaves 0 as the value, so the value says
    // nothing unless the property field is looked at as well.
    EXPECT_EQ(state.depthTest.value, 0.0f);
    EXPECT_EQ(state.depthTest.property, FastPropertyName::LookupOrRegister("_ZT"));
    EXPECT_EQ(state.alphaTestFunction, 0);
    EXPECT_EQ(state.alphaTestReference.value, 0.5f);
    EXPECT_EQ(state.blendSource.value, 5.0f);
    EXPECT_EQ(state.blendDestination.value, 10.0f);
    // Blend was given one pair of factors, which is used for alpha too: 5 and 10 appear in both
    // pairs.
    EXPECT_EQ(state.blendSourceAlpha.value, 5.0f);
    EXPECT_EQ(state.blendDestinationAlpha.value, 10.0f);
    // BlendOp takes a second operation for alpha after the comma, so Sub goes to color as 1 and
    // Max to alpha as 4.
    EXPECT_EQ(state.blendOperation.value, 1.0f);
    EXPECT_EQ(state.blendOperationAlpha.value, 4.0f);
    EXPECT_EQ(state.cullMode.value, 1.0f);
    EXPECT_EQ(state.depthWrite.value, 0.0f);
    EXPECT_EQ(state.colorMask.value, 14.0f);
    EXPECT_EQ(state.offsetFactor.property, FastPropertyName::LookupOrRegister("_O"));
    EXPECT_EQ(state.offsetUnits.value, 1.0f);
    EXPECT_EQ(state.name, "FWD");
    EXPECT_EQ(state.lod, 200);

    m_Errors = ShaderErrors();
    const auto off = Parse(InPass("Blend SrcAlpha One Blend Off"));
    ASSERT_NE(off, nullptr);
    const ParserShaderState& offState = OnlyPass(*off).state;
    // Blend Off replaces the earlier factors of the same pass, alpha included, with 1 and 0: the
    // source is taken whole and the destination dropped.
    EXPECT_EQ((std::vector<float>{offState.blendSource.value, offState.blendDestination.value,
                                  offState.blendSourceAlpha.value, offState.blendDestinationAlpha.value}),
              (std::vector<float>{1, 0, 1, 0}));
}

// Cull Off is 0 and reaches the pass through the category and the subshader. The second subshader
// stands outside the category and must show the default 2, so the category's state has to be
// dropped at its closing brace.
TEST_F(ShaderParserTests, CategoryStateAppliesInsideItOnly)
{
    const auto shader = Parse("Shader \"A\" { Category { Cull Off SubShader { Pass { } } } SubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->subShaders.size(), 2u);
    const auto passCull = [&](size_t index) {
        return static_cast<const ParserPass&>(*shader->subShaders[index]->passes[0]).state.cullMode.value;
    };
    EXPECT_EQ(passCull(0), 0.0f);
    EXPECT_EQ(passCull(1), 2.0f);
}

TEST_F(ShaderParserTests, TagsKeepTheFirstValueWithinAStateAndMayMixForms)
{
    // The subshader's Queue is already part of the state the pass starts from, and the pass cannot
    // replace it: Geometry stays, Transparent is lost. Inside one Tags block it is the other way
    // round. RenderType and rendertype name the same tag, and the later value B is the one found.
    const auto shader = Parse("Shader \"A\" { SubShader { Tags { \"Queue\"=\"Geometry\" } Pass { "
                              "Tags { \"Queue\"=\"Transparent\" LightMode = Vertex \"RenderType\"=\"A\" "
                              "\"rendertype\"=\"B\" } } } }");
    ASSERT_NE(shader, nullptr);
    const TagMap& tags = OnlyPass(*shader).state.tags;
    EXPECT_EQ(FindTag(tags, ShaderTagRegistry::kQueue), ShaderTagRegistry::GetTagID("Geometry"));
    EXPECT_EQ(FindTag(tags, ShaderTagRegistry::kLightMode), ShaderTagRegistry::kVertex);
    EXPECT_EQ(FindTag(tags, ShaderTagRegistry::GetTagID("RenderType")), ShaderTagRegistry::GetTagID("B"));
    EXPECT_EQ(FindTag(shader->subShaders[0]->tags, ShaderTagRegistry::kQueue), ShaderTagRegistry::GetTagID("Geometry"));
}

// The same pair, Normal to color, is refused in BindChannels but accepted in a SubProgram, where
// the bind is written without a comma.
TEST_F(ShaderParserTests, ChannelBindingsAreValidatedInBindChannelsOnly)
{
    const auto shader = Parse(InPass("BindChannels { Bind \"Normal\", normal Bind \"Normal\", color } "
                                     "Program \"vp\" { SubProgram { Bind \"Normal\" color } }"));
    ASSERT_NE(shader, nullptr);
    const ParserPass& pass = OnlyPass(*shader);
    // The array is indexed by the target and holds the source: entry 2 (normal) holds 1, the
    // Normal source. The refused bind to color leaves entry 1 at -1 and its bit out of the mask,
    // so only bit 2 is set.
    EXPECT_EQ(pass.state.channels.sources[2], 1);
    EXPECT_EQ(pass.state.channels.sources[1], -1);
    EXPECT_EQ(pass.state.channels.targetMask, 1u << 2);
    ASSERT_EQ(m_Errors.GetEntries().size(), 1u);
    EXPECT_EQ(m_Errors.GetEntries().begin()->message, "Invalid channel binding (1 to 1)");
    EXPECT_EQ(m_Errors.GetEntries().begin()->line, 0);
    EXPECT_EQ(pass.programs[1]->subPrograms[0]->channels.sources[1], 1);
}

TEST_F(ShaderParserTests, ProgramsFillTheirStageSlotAndReportBadOrRepeatedTypes)
{
    // A repeated type is reported, but the later program still takes the slot, so the code found
    // is the second one. The unknown type xx only gives a message, and the shader is returned all
    // the same.
    const auto shader = Parse(InPass("Program \"vp\" { SubProgram { \"first\" } }\n"
                                     "Program \"vp\" { SubProgram { \"second\" } }\n"
                                     "Program \"xx\" { SubProgram { \"x\" } }"));
    ASSERT_NE(shader, nullptr);
    const ParserPass& pass = OnlyPass(*shader);
    ASSERT_NE(pass.programs[1], nullptr);
    const auto& code = pass.programs[1]->subPrograms[0]->code;
    EXPECT_EQ(std::string(code.begin(), code.end()), "second");
    // The repeated vp comes first in the text, yet its message is listed second.
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{"Shader program had errors", "Shader program of type 'vp' already exists"}));
}

TEST_F(ShaderParserTests, SubProgramItemsFillTheRecord)
{
    // Parameters go to the most recent ConstBuffer, or to the record itself if there was none yet.
    // So _Loose lands in the record, while the vectors _X, _H and _S and the matrix _M land in
    // buffer A. Moving a line across the ConstBuffer command changes its owner.
    const auto shader = Parse(InPass("Program \"fp\" { SubProgram {\n"
                                     "Keywords { \"SHADOWS_NATIVE\" \"FOG_X\" }\n"
                                     "Vector 0 [_Loose] ConstBuffer \"A\" 64 Vector 16 [_X] 3 Matrix 32 [_M] 3\n"
                                     "ScalarHalf 4 [_H] VectorShort 8 [_S] 2 BindCB \"A\" 1 SetBuffer 2 [_B]\n"
                                     "GpuProgramIndex 7 SetTexture 3 [_T] 2D SetTexture [_U] Cube\n"
                                     "SetTexture 5 [_W] 3D 1 } }"));
    ASSERT_NE(shader, nullptr);
    const SubProgramData& record = *OnlyPass(*shader).programs[2]->subPrograms[0];
    EXPECT_TRUE(record.keywords.IsEnabled(11));
    EXPECT_EQ(record.keywords.Count(), 2);
    ASSERT_EQ(record.vectorParameters.size(), 1u);
    EXPECT_STREQ(record.vectorParameters[0].name.c_str(), "_Loose");
    ASSERT_EQ(record.constantBuffers.size(), 1u);
    const auto& buffer = record.constantBuffers[0];
    EXPECT_EQ(buffer.size, 64);
    ASSERT_EQ(buffer.vectorParameters.size(), 3u);
    // The number after the name is the column count for vectors and the row count for matrices,
    // while the number before it is not checked here.
    EXPECT_EQ(buffer.vectorParameters[0].columnCount, 3);
    EXPECT_EQ(buffer.vectorParameters[1].valueType, 3);
    EXPECT_EQ(buffer.vectorParameters[2].valueType, 4);
    EXPECT_EQ(buffer.vectorParameters[2].columnCount, 2);
    ASSERT_EQ(buffer.matrixParameters.size(), 1u);
    EXPECT_EQ(buffer.matrixParameters[0].rowCount, 3);
    EXPECT_EQ(record.constantBufferBindings[0].bindIndex, 1);
    EXPECT_EQ(record.bufferParameters[0].index, 2);
    EXPECT_EQ(record.blobIndex, 7);
    ASSERT_EQ(record.textureParameters.size(), 3u);
    // Without a trailing number the sampler index equals the texture index, here 3.
    EXPECT_EQ(record.textureParameters[0].samplerIndex, 3);
    // A texture without an index gets its place in the list: _U is the second texture, so it gets
    // 1, not 4 as the one after 3.
    EXPECT_EQ(record.textureParameters[1].index, 1);
    EXPECT_EQ(record.textureParameters[1].dimension, 4);
    // The trailing 1 sets the sampler apart from the texture index 5.
    EXPECT_EQ(record.textureParameters[2].samplerIndex, 1);
}

TEST_F(ShaderParserTests, SubProgramsForOtherPlatformsAreDropped)
{
    GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    // The caps are global, so the whole GLES block is copied here and put back after the last
    // parse.
    const GraphicsCapsGLES saved = gles;
    // The trailing space is part of the prefix: with it, "gles3 " does not begin with "gles ".
    gles.programPrefixes[0] = "gles ";
    gles.programPrefixCount = 1;
    const std::string text = InPass(
        "Program \"vp\" { SubProgram \"gles \" { \"a\" } SubProgram \"gles3 \" { \"b\" } SubProgram { \"c\" } }");
    // Only the number of subprograms left is checked. The same three give 2, 1 or 3 depending on
    // the renderer, and with 16 nothing is dropped.
    const struct
    {
        int32_t renderer;
        size_t kept;
    } cases[] = {{8, 2}, {2, 1}, {16, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.renderer);
        const auto shader = Parse(text, c.renderer);
        ASSERT_NE(shader, nullptr);
        EXPECT_EQ(OnlyPass(*shader).programs[1]->subPrograms.size(), c.kept);
    }
    gles = saved;
}

TEST_F(ShaderParserTests, FixedFunctionStagesBuildCombinerCodes)
{
    // Covers a plain product, a lerp with a separate alpha part after the comma, a product with a
    // sum, and a stage without a block.
    const auto shader = Parse(InPass("SetTexture [_A] { combine texture * primary double }\n"
                                     "SetTexture [_B] { combine previous lerp(texture) constant, one - texture "
                                     "ConstantColor (1,0,0) }\n"
                                     "SetTexture [_C] { combine texture * primary + previous quad "
                                     "Matrix [kestrum_LightmapMatrix] }\n"
                                     "SetTexture [_D]"));
    ASSERT_NE(shader, nullptr);
    const auto& stages = OnlyPass(*shader).textureStages;
    ASSERT_EQ(stages.size(), 4u);
    // The top byte of a code follows the scale word: 02 for double here, 04 for quad in the third
    // stage and 01 where neither is written.
    EXPECT_EQ(stages[0].rgbCombiner, 0x02010103u);
    EXPECT_EQ(stages[1].rgbCombiner, 0x01008102u);
    // The two parts overlap in no bit and join to 0x010D0004. This code comes from the alpha
    // expression after the comma and is independent of the rgb code above.
    EXPECT_EQ(stages[1].alphaCombiner, 0x01090000u | 0x40004u);
    EXPECT_TRUE(stages[1].hasConstantColor);
    EXPECT_EQ(stages[2].rgbCombiner, 0x0401A300u);
    // The matrix is recognised by its name and kept as a flag of the stage.
    EXPECT_TRUE(stages[2].lightmapMatrix);
    // A stage without braces still gets complete codes for both rgb and alpha.
    EXPECT_EQ(stages[3].rgbCombiner, 0x01010000u);
    EXPECT_EQ(stages[3].alphaCombiner, 0x01050004u);
}

TEST_F(ShaderParserTests, BlocksAndBodyItemsFillTheShaderRecord)
{
    // Material, Fog and Stencil stand in the subshader, and the pass itself only sets Lighting.
    // Finding their values in the pass state shows that a pass starts from the state of its
    // subshader.
    const auto shader = Parse("Shader \"A\" { SubShader { Material { Diffuse [_D] Shininess 0.5 } "
                              "Fog { Mode Linear Range 1, 2 Color (1,1,1,1) } "
                              "Stencil { Ref [_R] Comp Equal PassFront Replace ZFailBack [_Z] } "
                              "Pass { Lighting On } GrabPass { \"_Grab\" Name \"grab\" } UsePass \"X/Y\" } "
                              "Fallback \"B\", 2 Dependency \"D\" = \"E\" CustomEditor \"Ed\" }");
    ASSERT_NE(shader, nullptr);
    ASSERT_EQ(shader->subShaders[0]->passes.size(), 3u);
    const auto& pass = static_cast<const ParserPass&>(*shader->subShaders[0]->passes[0]);
    EXPECT_EQ(pass.state.materialDiffuse.property, FastPropertyName::LookupOrRegister("_D"));
    EXPECT_EQ(pass.state.shininess.value, 0.5f);
    EXPECT_EQ(pass.state.fogMode, 1);
    EXPECT_EQ(pass.state.fogEnd.value, 2.0f);
    // A literal value carries no property, marked by -1. This matters for fog, whose defaults are
    // bound to global properties.
    EXPECT_EQ(pass.state.fogEnd.property, -1);
    EXPECT_EQ(pass.state.stencilReference.property, FastPropertyName::LookupOrRegister("_R"));
    // Stencil values are stored by face and by kind. Comp has no face suffix and goes to the row
    // for both faces, whereas PassFront and ZFailBack fill only the front and back rows.
    EXPECT_EQ(pass.state.stencil[kParserStencilBothFaces][kParserStencilCompare].value, 3.0f);
    EXPECT_EQ(pass.state.stencil[kParserStencilFront][kParserStencilPass].value, 2.0f);
    EXPECT_EQ(pass.state.stencil[kParserStencilBack][kParserStencilDepthFail].property,
              FastPropertyName::LookupOrRegister("_Z"));
    EXPECT_TRUE(pass.state.lighting);
    // Passes keep the order of the text whatever their kind, so index 1 is the GrabPass and index
    // 2 the UsePass, and each needs its own cast.
    const auto& grab = static_cast<const ParserGrabPass&>(*shader->subShaders[0]->passes[1]);
    EXPECT_EQ(grab.kind, kParserPassGrab);
    // The name is stored in upper case, as for a normal pass, while the texture name keeps its
    // spelling.
    EXPECT_EQ(grab.name, "GRAB");
    EXPECT_EQ(grab.textureName, "_Grab");
    EXPECT_EQ(static_cast<const ParserUsePass&>(*shader->subShaders[0]->passes[2]).name, "X/Y");
    EXPECT_EQ(shader->fallbackName, "B");
    EXPECT_EQ(shader->dependencies.size(), 1u);
    EXPECT_EQ(shader->customEditorName, "Ed");
}

TEST_F(ShaderParserTests, DefaultStateBindsFogToGlobalProperties)
{
    // An empty pass in a plain subshader shows the state before any command has changed it.
    const auto shader = Parse(InPass(""));
    ASSERT_NE(shader, nullptr);
    const ParserShaderState& state = OnlyPass(*shader).state;
    EXPECT_EQ(state.fogStart.property, FastPropertyName::LookupOrRegister("kestrum_FogStart"));
    EXPECT_EQ(state.fogColor.property, FastPropertyName::LookupOrRegister("kestrum_FogColor"));
    EXPECT_EQ(state.depthTest.value, 4.0f);
    EXPECT_EQ(state.cullMode.value, 2.0f);
    EXPECT_EQ(state.colorMask.value, 15.0f);
    EXPECT_EQ(state.constantColor.a.value, 1.1f);
    EXPECT_EQ(state.stencil[kParserStencilBack][kParserStencilCompare].value, 8.0f);
    EXPECT_EQ(state.stencilReadMask.value, 255.0f);
    EXPECT_EQ(state.gpuProgramId, -1);
    // Mode Off is 0 as a token value, so -1 can tell a pass that named no fog mode from one that
    // turned fog off.
    EXPECT_EQ(state.fogMode, -1);
}

// A well-formed #error does not stop the parse. A record alone is therefore no proof of success:
// callers must look at HasErrors as well.
TEST_F(ShaderParserTests, AnErrorDirectiveLeavesTheRecordButMarksTheMessages)
{
    const auto shader = Parse("Shader \"A\" {\n#error bad\nSubShader { Pass { } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_TRUE(m_Errors.HasErrors());
    EXPECT_EQ(m_Errors.GetEntries().begin()->line, 2);
}
}

// A complete shader followed by an open comment or an empty directive is still a malformed text:
// the lexer's parse error fails the parse instead of leaving a record beside it.
TEST_F(ShaderParserTests, AnOpenCommentOrDirectiveAfterTheShaderFailsTheParse)
{
    // The tails are joined straight to the closing brace, so the directives here do not start a
    // line of their own.
    const struct
    {
        std::string tail;
        std::string message;
    } cases[] = {
        {"#warning", "Parse error: #warning not terminated"},
        {"#error  ", "Parse error: #error not terminated"},
        {"/* open", "Parse error: Block comment not closed (EOF in comment)"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tail);
        m_Errors = ShaderErrors();
        EXPECT_EQ(Parse("Shader \"A\" { SubShader { Pass { } } }" + c.tail), nullptr);
        // Exactly one message is expected: the parser must not add its own syntax error to the one
        // from the lexer.
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
    }
}
