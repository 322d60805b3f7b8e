/*
 * Builds shaders from source text with CreateShaderFromData and compares the subshaders, pass
 * names, state, default properties and messages that come out with expected values. UsePass and
 * Fallback reach other shaders through LookUpKnownShader, which reads a static table that the
 * whole process shares. The fixture installs that lookup in SetUp, and TearDown deletes the
 * table's shaders and empties it. A referenced shader therefore has to be in the table before the
 * text naming it is built. A shader kept out of the table belongs to the test that built it.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/Shaders/Building/ShaderAssetView.h"
#include "Runtime/Shaders/Building/ShaderBuilder.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderErrors.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTagRegistry.h"
#include "Runtime/Shaders/TextParsing/ParserRecords.h"
#include "Tests/Runtime/Shaders/ShaderFixtures.h"
#include "Tests/Runtime/Shaders/ShaderTextFixtures.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace
{
using namespace Vellumor;

// Vertex and fragment programs every device here runs.
const std::string kSupportedPrograms =
    "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";

// The map holds raw pointers and outlives each test, so whoever adds a shader hands its ownership
// to the table.
std::map<std::string, RuntimeShader*>& KnownShaders()
{
    static std::map<std::string, RuntimeShader*> shaders;
    return shaders;
}

// A name that is not in the table answers false with null. The search is exact and case-sensitive,
// and neither the dependency list nor the last argument is touched.
ShaderBuildLookupResult LookUpKnownShader(const std::string& name, dynamic_array<int32_t>&, int32_t)
{
    const auto found = KnownShaders().find(name);
    if (found == KnownShaders().end())
        return {false, nullptr};
    return {true, found->second};
}

class ShaderBuilderTests : public kestrum::test::ShaderRuntimeTest
{
protected:
    void SetUp() override
    {
        ShaderRuntimeTest::SetUp();
        SetShaderBuildLookup(&LookUpKnownShader);
    }
    void TearDown() override
    {
        // The lookup is removed first, so that no build can reach the shaders while they are being
        // deleted.
        SetShaderBuildLookup(nullptr);
        for (auto& known : KnownShaders())
            KS_DELETE(known.second, MemoryLabel::Shader);
        // Without this the static map would carry dangling pointers into the next test.
        KnownShaders().clear();
        ShaderRuntimeTest::TearDown();
    }

    // The dependency list and the parsed record die on return, so a test that wants to look at the
    // record calls CreateShaderFromData itself. The caller owns the shader, which is null when the
    // build fails; messages land in m_Errors.
    RuntimeShader* Build(const std::string& text, const ShaderAssetView* shader = nullptr, int32_t renderer = 11)
    {
        dynamic_array<int32_t> dependencies(MemoryLabel::Shader);
        std::unique_ptr<ParserShader> parsed;
        return CreateShaderFromData(text.data(), text.size(), dependencies, 0, parsed, m_Errors, renderer, shader);
    }

    // Use a fresh name each time: storing under a name already present would overwrite the old
    // pointer without deleting its shader. A failed assertion leaves only this helper, not the
    // calling test.
    void AddKnownShader(const std::string& name, const std::string& text)
    {
        RuntimeShader* shader = Build(text);
        ASSERT_NE(shader, nullptr);
        KnownShaders()[name] = shader;
        // Messages of the helper's build are dropped, so that the test compares only those of its
        // own builds.
        m_Errors = ShaderErrors();
    }

    // "passes of each subshader, pass names": e.g. "2:FORWARD,FORWARD".
    static std::string Summary(const RuntimeShader* shader)
    {
        if (shader == nullptr)
            return "null";
        std::string summary;
        for (const SubShader* subShader : shader->subShaders)
        {
            // Subshaders are parted by a space. An unnamed pass adds nothing but its comma, so two
            // unnamed passes read "2:," and a single one reads "1:".
            summary += summary.empty() ? "" : " ";
            summary += std::to_string(subShader->GetPassCount()) + ":";
            for (int32_t i = 0; i < subShader->GetPassCount(); ++i)
                summary += (i == 0 ? "" : ",") + subShader->GetPass(i)->name;
        }
        return summary;
    }

    // Only the texts, in entry order; the line and the warning flag of an entry have to be checked
    // separately.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> messages;
        for (const ShaderError& error : m_Errors.GetEntries())
            messages.push_back(error.message);
        return messages;
    }

    ShaderErrors m_Errors;
};

TEST_F(ShaderBuilderTests, BuildTableGivesSubshadersPassesAndMessages)
{
    // Pass names come out in upper case, so "Forward" and "forward" both become FORWARD. That
    // gives this shader two passes of the same name around one called OTHER.
    AddKnownShader("Other", "Shader \"Other\" { SubShader { Pass { Name \"Forward\" " + kSupportedPrograms +
                                " } Pass { Name \"Other\" " + kSupportedPrograms + " } Pass { Name \"forward\" " +
                                kSupportedPrograms + " } } }");
    const std::string pass = "Pass { Name \"Own\" " + kSupportedPrograms + " }";
    // UsePass takes each pass of the name: "Other/FORWARD" adds two to OWN, hence
    // "3:OWN,FORWARD,FORWARD". The name in the text must already be upper case; "Other/Forward"
    // matches nothing, and its whole subshader is dropped without a message, just as for a missing
    // shader. A reference without both a shader and a pass part also drops the subshader, but is
    // reported.
    const struct
    {
        std::string text;
        // The format of Summary, with "null" for a build that gives no shader.
        std::string summary;
        // An empty list demands that the build says nothing at all. "Fallback Off" is such a case:
        // no subshader fits, yet the usual "not supported" message stays away.
        std::vector<std::string> messages;
    } cases[] = {
        {"Shader \"X\" { SubShader { " + pass + " } Fallback \"X\" }",
         "1:OWN",
         {"can't fallback to the same shader name 'X'"}},
        {"Shader \"A\" { SubShader { " + pass + " UsePass \"Other/FORWARD\" } }", "3:OWN,FORWARD,FORWARD", {}},
        {"Shader \"A\" { SubShader { " + pass + " UsePass \"Other/Forward\" } SubShader { " + pass + " } }",
         "1:OWN",
         {}},
        {"Shader \"A\" { SubShader { UsePass \"Missing/FORWARD\" } SubShader { " + pass + " } }", "1:OWN", {}},
        {"Shader \"A\" { SubShader { UsePass \"NoSlash\" } SubShader { " + pass + " } }",
         "1:OWN",
         {"UsePass: unable to separate shader/passname part in 'NoSlash'"}},
        {"Shader \"A\" { SubShader { UsePass \"/PASS\" } SubShader { " + pass + " } }",
         "1:OWN",
         {"UsePass: unable to separate shader/passname part in '/PASS'"}},
        {"Shader \"A\" { SubShader { Pass { Tags { \"LightMode\"=\"deferred\" } " + kSupportedPrograms + " } " + pass +
             " } }",
         "1:OWN",
         {}},
        {"Shader \"A\" { SubShader { Pass { Tags { \"LightMode\"=\"Deferred\" } " + kSupportedPrograms + " } } }",
         "null",
         {"Shader is not supported on this GPU (none of subshaders/fallbacks are suitable)"}},
        {"Shader \"A\" { SubShader { Pass { Tags { \"LightMode\"=\"Deferred\" } } } Fallback Off }", "null", {}},
        {"Shader \"A\" { SubShader { " + pass + " } Fallback \"Other\" }", "1:OWN 3:FORWARD,OTHER,FORWARD", {}},
        {"Shader \"A\" { SubShader { Pass { Program \"zz\" { } } } }", "null", {"Shader program had errors"}},
    };
    // In the deferred rows the pass is left out on this device whatever the case of the tag's
    // value. Its subshader survives if another pass remains, and is lost if none does. A
    // fallback's subshaders are appended after the shader's own, giving "1:OWN
    // 3:FORWARD,OTHER,FORWARD".
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        m_Errors = ShaderErrors();
        RuntimeShader* shader = Build(c.text);
        EXPECT_EQ(Summary(shader), c.summary);
        EXPECT_EQ(Messages(), c.messages);
        // Deleting a shader that borrowed passes or subshaders from "Other" must leave "Other"
        // usable, because later rows look it up again and TearDown deletes it.
        if (shader != nullptr)
            KS_DELETE(shader, MemoryLabel::Shader);
    }
}

TEST_F(ShaderBuilderTests, DeferredPassesAreKeptForADeviceThatRunsDeferredShading)
{
    // Set before the build, which decides then whether a deferred pass stays. With the flag as the
    // fixture leaves it, the table test above gets null for such a shader.
    GetGraphicsCaps().hasDeferredShading = true;
    RuntimeShader* shader =
        Build("Shader \"A\" { SubShader { Pass { Name \"GBuffer\" Tags { \"LightMode\"=\"Deferred\" } " +
              kSupportedPrograms + " } } }");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(Summary(shader), "1:GBUFFER");
    KS_DELETE(shader, MemoryLabel::Shader);
}

TEST_F(ShaderBuilderTests, AShaderMadeAtRunTimeIsToldItMayBeAFixedFunctionOne)
{
    ShaderAssetView asset;
    asset.name = "A";
    // A view that is not persistent stands for a shader made at run time. Its only pass has no
    // programs, so nothing usable is left, and the message hints at the Material(string)
    // constructor.
    asset.persistent = false;
    EXPECT_EQ(Build("Shader \"A\" { SubShader { Pass { } } }", &asset), nullptr);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Shader is not supported. Are you creating a fixed function "
                                                   "shader using Material(string) constructor?"});
    EXPECT_EQ(m_Errors.GetEntries().begin()->line, -1);
    // The entry is flagged as a warning although the build gave no shader.
    EXPECT_TRUE(m_Errors.GetEntries().begin()->warning);
}

TEST_F(ShaderBuilderTests, PassStateTagsAndDefaultsComeFromTheText)
{
    // Grab passes need render textures.
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().renderTextureLevel = 1;
    // Each pass covers one rule: a lit pass without a LightMode, a shadow caster with a literal
    // offset, one with an offset bound to a property, and a grab pass.
    RuntimeShader* shader =
        Build("Shader \"A\" { Properties { [Gamma] _G (\"G\", Float) = 0.5 _C (\"C\", Color) = (1,0,0,1) "
              "_V (\"V\", Vector) = (1,2,3,4) _Env (\"E\", Cube) = \"grey\" { } }\n"
              "SubShader { Pass { Lighting On Stencil { Ref [_Ref] } " +
              kSupportedPrograms +
              " }\n"
              "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Offset 1, 1 " +
              kSupportedPrograms +
              " }\n"
              "Pass { Tags { \"LightMode\"=\"ShadowCaster\" } Offset [_F], 1 " +
              kSupportedPrograms + " }\n" + "GrabPass { \"_Behind\" } } }");
    ASSERT_NE(shader, nullptr);
    const SubShader& subShader = shader->GetSubShader(0);
    // Fatal, because the passes 0 to 3 are dereferenced below.
    ASSERT_EQ(subShader.GetPassCount(), 4);
    const Pass& lit = *subShader.GetPass(0);
    // The text gives this pass Lighting On but no LightMode; the build supplies the Vertex tag.
    EXPECT_EQ(lit.GetTag(ShaderTagRegistry::kLightMode), ShaderTagRegistry::kVertex);
    // Equal texts share one index, so looking the name up here gives the number the builder
    // stored.
    const int32_t reference = FastPropertyName::LookupOrRegister("_Ref");
    EXPECT_EQ(lit.state.stencilReference.property, reference);
    // A property that only the render state reads is still listed with the pass, once.
    ASSERT_EQ(lit.extraPropertyNames.size(), 1u);
    EXPECT_EQ(lit.extraPropertyNames[0], reference);

    // The literal "Offset 1, 1" of a shadow caster is reset to 0, 0.
    const Pass& caster = *subShader.GetPass(1);
    EXPECT_EQ(caster.state.raster[ShaderState::kOffsetFactor].value, 0.0f);
    EXPECT_EQ(caster.state.raster[ShaderState::kOffsetUnits].value, 0.0f);
    // One bound value is enough to keep the whole offset: the factor stays tied to _F and the
    // units keep their literal 1.
    const Pass& boundCaster = *subShader.GetPass(2);
    EXPECT_EQ(boundCaster.state.raster[ShaderState::kOffsetFactor].property, FastPropertyName::LookupOrRegister("_F"));
    EXPECT_EQ(boundCaster.state.raster[ShaderState::kOffsetUnits].value, 1.0f);
    const Pass& grab = *subShader.GetPass(3);
    EXPECT_EQ(grab.kind, kPassGrab);
    EXPECT_EQ(grab.grabTextureName, FastPropertyName::LookupOrRegister("_Behind"));

    // Four properties are declared, and the cube texture brings three more entries: 4 + 3 = 7.
    const ShaderPropertySheet& defaults = *shader->GetDefaultProperties();
    // The texture comes with its three derived vectors.
    ASSERT_EQ(defaults.GetPropertyCount(), 7);
    for (int i = 0; i < defaults.GetPropertyCount(); ++i)
    {
        const std::string name = defaults.GetNameAt(i).GetName();
        SCOPED_TRACE(name);
        // The flag follows the Color type of _C and the [Gamma] attribute of _G, which is a Float.
        // The plain vector _V and the texture's entries must not have it.
        const bool colour = (defaults.GetFlagsAt(i) & ShaderPropertySheet::kColorFlag) != 0;
        EXPECT_EQ(colour, name == "_G" || name == "_C");
    }
    const TexturePropertySlot slot =
        defaults.GetTextureSlotAtOffset(defaults.FindTextureOffset(FastPropertyName::Named("_Env")));
    EXPECT_EQ(slot.declaredDimension, 4);
    // The default "grey" is kept as a name index, while the slot's texture ID stays 0.
    EXPECT_EQ(slot.defaultTextureName, FastPropertyName::LookupOrRegister("grey"));
    EXPECT_EQ(slot.textureID, 0);
    KS_DELETE(shader, MemoryLabel::Shader);
}

TEST_F(ShaderBuilderTests, AParseFailureLeavesNoRecordAndAnErrorLeavesTheRecord)
{
    dynamic_array<int32_t> dependencies(MemoryLabel::Shader);
    // Both calls share this pointer, so the null check after the first also shows that the second
    // starts without a record.
    std::unique_ptr<ParserShader> parsed;
    const std::string broken = "Shader \"A\" {";
    EXPECT_EQ(CreateShaderFromData(broken.data(), broken.size(), dependencies, 0, parsed, m_Errors, 11, nullptr),
              nullptr);
    EXPECT_EQ(parsed, nullptr);
    // The #error line does not stop the parser: the record is complete and handed out, but the
    // reported error keeps the shader from being built.
    const std::string withError = "Shader \"A\" {\n#error stop\nSubShader { Pass { " + kSupportedPrograms + " } } }";
    EXPECT_EQ(CreateShaderFromData(withError.data(), withError.size(), dependencies, 0, parsed, m_Errors, 11, nullptr),
              nullptr);
    EXPECT_NE(parsed, nullptr);
    // The earlier parse's message went with ClearNonPersistent.
    EXPECT_EQ(Messages(), std::vector<std::string>{"stop"});
}

TEST_F(ShaderBuilderTests, TheFixtureShadersBuildForOpenGLES2And3)
{
    GetGraphicsCaps().hasRenderToTexture = true;
    GetGraphicsCaps().renderTextureLevel = 1;
    // The lookup below uses at(), which throws for a name not listed, so a new fixture needs a row
    // here. "1: 1:UNLIT" means a subshader with one unnamed pass followed by one with the pass
    // UNLIT.
    const std::map<std::string, std::string> summaries = {
        {"Fixture/Unlit", "1:UNLIT"},
        {"Fixture/VertexLit", "1: 1:UNLIT"},
        {"Fixture/Forward", "2:FORWARD,FORWARD"},
        {"Fixture/Grab", "2:,"},
        {"Fixture/UsePass", "3:FORWARD,FORWARD,OUTLINE"},
    };
    const struct
    {
        int32_t renderer;
        const char* prefix;
    } devices[] = {{kGfxRendererOpenGLES20, "gles "}, {kGfxRendererOpenGLES3x, "gles3 "}};
    for (const auto& device : devices)
    {
        SCOPED_TRACE(device.renderer);
        kestrum::test::ShaderTestDevice testDevice(device.renderer);
        // The device is installed before any build, and its renderer number is also handed to
        // Build, so that both agree.
        SetGfxDevice(&testDevice);
        GetGraphicsCaps().gles.programPrefixes[0] = device.prefix;
        GetGraphicsCaps().gles.programPrefixCount = 1;
        // A shader enters the table only after its own build, so a fixture can refer only to
        // fixtures that stand earlier in the array.
        for (const kestrum::test::ShaderTextFixture& fixture : kestrum::test::kShaderTextFixtures)
        {
            SCOPED_TRACE(fixture.name);
            m_Errors = ShaderErrors();
            RuntimeShader* shader = Build(fixture.text, nullptr, device.renderer);
            EXPECT_EQ(Summary(shader), summaries.at(fixture.name));
            EXPECT_TRUE(m_Errors.GetEntries().empty());
            if (shader != nullptr)
                KnownShaders()[fixture.name] = shader;
        }
        EXPECT_GT(testDevice.programsCreated, 0);
        // The shaders go before their device does.
        for (auto& known : KnownShaders())
            KS_DELETE(known.second, MemoryLabel::Shader);
        // Emptied for each device, so that the next one builds against its own shaders and
        // TearDown does not delete these a second time.
        KnownShaders().clear();
        // testDevice dies at the end of this pass of the loop, so the fixture's device has to be
        // back in place before that.
        SetGfxDevice(&m_Device);
    }
}
}
