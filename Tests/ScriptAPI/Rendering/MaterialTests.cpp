/*
 * Exercises script materials at two depths. MaterialTest runs the wrappers over an engine shader
 * and material, sets values through one route and reads them through another: a script getter, a
 * property ID or the engine object. MaterialArgumentsTest replaces natives with recorders and
 * compares an ordered list of strings, which shows what the script members hand to the engine.
 * Property names become integer IDs through Shader::PropertyToID on the way, except for texture
 * scale and offset, whose natives take the name itself.
 */
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/Shader.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Shader.h"
#include "ScriptAPI/Textures/Texture2D.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::Color;
using KestrumEngine::Vector2;
using KestrumEngine::Vector4;

namespace
{
using ScriptMaterial = KestrumEngine::Material;
using ScriptShader = KestrumEngine::Shader;

// One pass; its declared properties keep their values in copies and hold texture references.
const char kShaderText[] = "Shader \"Tests/ScriptMaterial\" { Properties { _MainTex (\"Base\", 2D) = \"white\" { } "
                           "_Color (\"Color\", Color) = (1,1,1,1) _Tint (\"Tint\", Color) = (1,1,1,1) } SubShader { "
                           "Pass { Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } } } "
                           "} }";

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Compares exactly, without a tolerance, so a conversion that altered a channel on its way through
// the engine would show.
bool SameColor(Color a, Color b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Materials made through the wrappers over an engine shader of one pass.
class MaterialTest : public EngineScriptApiTest
{
protected:
    void SetUp() override
    {
        EngineScriptApiTest::SetUp();
        // A device that accepts the shader's programs.
        SetGfxDevice(&m_ShaderDevice);
        m_EngineShader = static_cast<::Shader*>(
            ClassRegistry::Produce(::Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Follows the device swap, so the shader text is taken in while m_ShaderDevice is current;
        // the material below in turn needs a shader that has its text.
        m_EngineShader->SetScript(CoreString(kShaderText));
        // Wrapper of the engine shader. The tests expect get_shader to return this same object, so
        // it is compared by address.
        m_Shader = static_cast<ScriptShader*>(GetScriptingWrapper(m_EngineShader));
        m_Material = DestroyAfterTest(ScriptMaterial::New(m_Shader));
    }
    void TearDown() override
    {
        // Deleted before the base fixture is torn down, the reverse of the order in SetUp. The
        // materials are left to DestroyAfterTest.
        DeleteObjectImmediately(m_EngineShader);
        EngineScriptApiTest::TearDown();
    }
    ::Material& EngineMaterial(ScriptMaterial* twin) { return *static_cast<::Material*>(twin->GetNativePointer()); }

    // A member, so that it still exists when TearDown deletes the shader.
    ShaderTestDevice m_ShaderDevice;
    ::Shader* m_EngineShader = nullptr;
    ScriptShader* m_Shader = nullptr;
    ScriptMaterial* m_Material = nullptr;
};

TEST_F(MaterialTest, TheConstructorsBindLiveTwinsOfTheShaderAndOfACopy)
{
    ASSERT_NE(m_Material->GetNativePointer(), nullptr);
    EXPECT_EQ(&m_Shader->GetClass(), &corvane::ClassOf<ScriptShader>());
    EXPECT_EQ(m_Material->get_shader(), m_Shader);
    // The shader declares _Tint as (1,1,1,1), so reading (0.5, 0.25, 0, 1) from the copy shows a
    // copied value and not the default. Keyword and queue are set to follow the same way.
    m_Material->SetColor(Text("_Tint"), Color(0.5f, 0.25f, 0, 1));
    m_Material->EnableKeyword(Text("COPIED_ON"));
    m_Material->set_renderQueue(2500);
    ScriptMaterial* copy = DestroyAfterTest(ScriptMaterial::New(m_Material));
    ASSERT_NE(copy->GetNativePointer(), nullptr);
    // The copy has an engine material of its own but returns the same shader wrapper: the material
    // is duplicated, the shader shared.
    ASSERT_NE(copy->GetNativePointer(), m_Material->GetNativePointer());
    EXPECT_EQ(copy->get_shader(), m_Shader);
    EXPECT_EQ(copy->get_passCount(), 1);
    EXPECT_EQ(copy->get_renderQueue(), 2500);
    EXPECT_TRUE(SameColor(copy->GetColor(Text("_Tint")), Color(0.5f, 0.25f, 0, 1)));
    ASSERT_EQ(copy->get_shaderKeywords()->GetLength(), 1u);
    EXPECT_EQ((*copy->get_shaderKeywords())[0]->ToUtf8(), "COPIED_ON");
}

TEST_F(MaterialTest, PropertiesReadBackThroughTheirNamesAndIDs)
{
    // The shader does not declare _Offsets, yet the value is kept. A vector reads back as a
    // colour, with x, y, z, w as r, g, b, a.
    m_Material->SetVector(Text("_Offsets"), Vector4(1, 2, 3, 4));
    EXPECT_TRUE(SameColor(m_Material->GetColor(Text("_Offsets")), Color(1, 2, 3, 4)));
    EXPECT_TRUE(SameColor(m_Material->GetColor(ScriptShader::PropertyToID(Text("_Offsets"))), Color(1, 2, 3, 4)));

    // set_color and the main colour property are one value under two names, so it is written and
    // read in both directions.
    m_Material->set_color(Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_TRUE(
        SameColor(m_Material->GetColor(Text(ScriptMaterial::kMainColorProperty)), Color(0.1f, 0.2f, 0.3f, 0.4f)));
    m_Material->SetColor(Text(ScriptMaterial::kMainColorProperty), Color(1, 0, 0, 1));
    EXPECT_TRUE(SameColor(m_Material->get_color(), Color(1, 0, 0, 1)));

    // An int property is stored as a float, so the engine side is read with GetFloat.
    m_Material->SetInt(Text("_Steps"), 3);
    EXPECT_EQ(EngineMaterial(m_Material).GetFloat(FastPropertyName(ScriptShader::PropertyToID(Text("_Steps")))), 3.0f);
    // 16777217 is 2^24 + 1, the first positive integer a float cannot hold. It lies midway between
    // 16777216 and 16777218 and rounds to the even one, so the literal here and the int below both
    // end as 16777216.
    m_Material->SetFloat(Text("_Steps"), 16777217.0f);
    m_Material->SetInt(Text("_Steps"), 16777217);
    // The nearest float of a large int.
    EXPECT_EQ(EngineMaterial(m_Material).GetFloat(FastPropertyName(ScriptShader::PropertyToID(Text("_Steps")))),
              16777216.0f);

    KestrumEngine::Texture2D* texture = DestroyAfterTest(KestrumEngine::Texture2D::New(2, 2));
    // The same wrapper has to come back through the shorthand and through the property name;
    // setting null later empties the property instead of raising.
    m_Material->set_baseTexture(texture);
    EXPECT_EQ(m_Material->get_baseTexture(), texture);
    EXPECT_EQ(m_Material->GetTexture(Text(ScriptMaterial::kMainTextureProperty)), texture);
    m_Material->set_baseTexture(nullptr);
    EXPECT_EQ(m_Material->get_baseTexture(), nullptr);
}

TEST_F(MaterialTest, ScaleAndOffsetOfOneTexturePropertyKeepEachOther)
{
    const FastPropertyName mainTexture(ScriptShader::PropertyToID(Text(ScriptMaterial::kMainTextureProperty)));
    // Scale and offset share one four-component value, scale in x and y, offset in z and w, so
    // each setter has to keep the other half. Here the scale is written first.
    m_Material->set_baseTextureScale(Vector2(2, 3));
    m_Material->set_baseTextureOffset(Vector2(0.5f, 0.25f));
    Vector4f stored = EngineMaterial(m_Material).GetTextureScaleAndOffset(mainTexture);
    EXPECT_EQ(stored, Vector4f(2, 3, 0.5f, 0.25f));

    // The opposite order, on a property the shader does not declare: the offset (1, 1) has to
    // survive the later scale (4, 5).
    m_Material->SetTextureOffset(Text("_Detail"), Vector2(1, 1));
    m_Material->SetTextureScale(Text("_Detail"), Vector2(4, 5));
    stored = EngineMaterial(m_Material)
                 .GetTextureScaleAndOffset(FastPropertyName(ScriptShader::PropertyToID(Text("_Detail"))));
    EXPECT_EQ(stored, Vector4f(4, 5, 1, 1));
}

TEST_F(MaterialTest, PropertyIDsAreStablePerName)
{
    // IDs are compared only with each other; no particular number is expected, so code must not
    // rely on one.
    const int32_t first = ScriptShader::PropertyToID(Text("_StableA"));
    EXPECT_EQ(ScriptShader::PropertyToID(Text("_StableA")), first);
    EXPECT_NE(ScriptShader::PropertyToID(Text("_StableB")), first);
}

TEST_F(MaterialTest, PassesOutOfRangeAndNullSourcesLogAndChangeNothing)
{
    // The name appears in the expected log texts below.
    EngineMaterial(m_Material).SetName("Glass");
    LogEntryRecorder log;
    // With one pass, 0 is the only valid index: 1 is just past the end and -1 just before the
    // start.
    EXPECT_FALSE(m_Material->SetPass(1));
    EXPECT_FALSE(m_Material->SetPass(-1));
    m_Material->set_color(Color(0, 1, 0, 1));
    // A null source is logged without an exception, and the green set just before has to remain.
    m_Material->CopyPropertiesFromMaterial(nullptr);
    EXPECT_TRUE(SameColor(m_Material->get_color(), Color(0, 1, 0, 1)));
    std::vector<std::string> messages;
    for (const auto& entry : log.Entries())
        messages.push_back(entry.message);
    // Compares whole texts in call order, which also shows that setting and reading the colour
    // logged nothing.
    EXPECT_EQ(messages, std::vector<std::string>(
                            {"Trying to access pass 1, but material 'Glass' subshader (0) has only 1 valid passes.",
                             "Trying to access pass -1, but material 'Glass' subshader (0) has only 1 valid passes.",
                             "Trying to copy properties from null material."}));
}

TEST_F(MaterialTest, QueueAndKeywordsReadBack)
{
    m_Material->set_renderQueue(3100);
    EXPECT_EQ(m_Material->get_renderQueue(), 3100);
    m_Material->EnableKeyword(Text("GLOW_ON"));
    m_Material->EnableKeyword(Text("FADE_ON"));
    // Takes out one keyword by name and leaves the other, so FADE_ON is the only entry although it
    // was enabled second.
    m_Material->DisableKeyword(Text("GLOW_ON"));
    corvane::Array<corvane::String*>* keywords = m_Material->get_shaderKeywords();
    ASSERT_EQ(keywords->GetLength(), 1u);
    EXPECT_EQ((*keywords)[0]->ToUtf8(), "FADE_ON");
}

TEST_F(MaterialTest, ADestroyedMaterialRaisesTheEmptyNullReference)
{
    // Made with NewObject instead of ScriptMaterial::New, so no engine material is bound to it.
    auto* orphan = static_cast<ScriptMaterial*>(corvane::NewObject(corvane::ClassOf<ScriptMaterial>()));
    // Nothing follows the colon because the exception has an empty message. A getter, a pass call
    // and the copying constructor have to behave alike.
    EXPECT_EQ(RaisedExceptionText([&] { orphan->get_color(); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { orphan->SetPass(0); }), "NullReferenceException: ");
    EXPECT_EQ(RaisedExceptionText([&] { ScriptMaterial::New(orphan); }), "NullReferenceException: ");
}

// Over stand-ins: which engine call each name-taking member reaches, and with what.
class MaterialArgumentsTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // IDs that tell the names apart: their length times 10.
        m_Fakes.Add<int32_t(corvane::String*)>("KestrumEngine.Shader::PropertyToID", [](corvane::String* name) {
            // Names of equal length would share an ID, so the test's own names differ in length:
            // "_V" gives 20, "_Int" 40, "_Four" 50 and "_Eight__" 80.
            return static_cast<int32_t>(name->ToUtf8().size()) * 10;
        });
        m_Fakes.Add<void(ScriptMaterial*, int32_t, Color*)>(
            "KestrumEngine.Material::INTERNAL_CALL_SetColor", [this](ScriptMaterial*, int32_t id, Color* color) {
                // One channel is enough to recognise the value: Vector4(1, 2, 3, 4) arrives as a
                // colour with b = 3.
                Record("SetColor " + std::to_string(id) + " " + std::to_string(color->b));
            });
        m_Fakes.Add<void(ScriptMaterial*, int32_t, Color*)>(
            "KestrumEngine.Material::INTERNAL_CALL_GetColor", [this](ScriptMaterial*, int32_t id, Color* color) {
                // Recorded before the colour is overwritten: the expected sum 0 belongs to a
                // cleared colour passed in to be filled, and the value written next is what
                // GetColor returns.
                Record("GetColor " + std::to_string(id) + " " + std::to_string(color->r + color->a));
                *color = Color(1, 2, 3, 4);
            });
        m_Fakes.Add<void(ScriptMaterial*, int32_t, float)>(
            "KestrumEngine.Material::SetFloat", [this](ScriptMaterial*, int32_t id, float value) {
                // SetInt arrives here as well, with its int converted: 3 is recorded as 3.000000.
                Record("SetFloat " + std::to_string(id) + " " + std::to_string(value));
            });
        m_Fakes.Add<void(ScriptMaterial*, corvane::String*, Vector2*)>(
            "KestrumEngine.Material::INTERNAL_CALL_SetTextureScale",
            [this](ScriptMaterial*, corvane::String* name, Vector2* scale) {
                // The tiling natives receive the name as a string, so it is recorded as text and
                // not as an ID.
                Record("SetTextureScale " + name->ToUtf8() + " " + std::to_string(scale->y));
            });
        m_Fakes.Add<void(ScriptMaterial*, corvane::String*, Vector2*)>(
            "KestrumEngine.Material::INTERNAL_CALL_SetTextureOffset",
            [this](ScriptMaterial*, corvane::String* name, Vector2* offset) {
                Record("SetTextureOffset " + name->ToUtf8() + " " + std::to_string(offset->x));
            });
        m_Fakes.Add<bool(ScriptMaterial*, int32_t)>("KestrumEngine.Material::HasProperty",
                                                    [this](ScriptMaterial*, int32_t id) {
                                                        Record("HasProperty " + std::to_string(id));
                                                        return true;
                                                    });
    }
    void Record(std::string call) { m_Calls.push_back(std::move(call)); }

    // Declared before m_Fakes, so it is destroyed after the lambdas that append to it.
    std::vector<std::string> m_Calls;
    FakeNatives m_Fakes;
};

TEST_F(MaterialArgumentsTest, NamesBecomeIDsExceptForTextureTiling)
{
    // No engine material behind it: the stand-ins do not look.
    auto* twin = static_cast<ScriptMaterial*>(corvane::NewObject(corvane::ClassOf<ScriptMaterial>()));
    twin->SetVector(Text("_V"), Vector4(1, 2, 3, 4));
    const Color read = twin->GetColor(Text("_Four"));
    twin->set_color(Color(0, 0, 0.5f, 1));
    twin->SetInt(Text("_Int"), 3);
    twin->SetTextureScale(Text("_Bump"), Vector2(1, 7));
    twin->set_baseTextureOffset(Vector2(0.25f, 0));
    EXPECT_TRUE(twin->HasProperty(Text("_Eight__")));
    EXPECT_TRUE(SameColor(read, Color(1, 2, 3, 4)));
    // Worked out from the constant by the same length-times-10 rule as the fake, so the test does
    // not depend on how the property is spelled.
    const std::string mainColor = std::to_string(std::string(ScriptMaterial::kMainColorProperty).size() * 10);
    // std::to_string prints six decimals, hence 3.000000. The PropertyToID fake records nothing,
    // so the list holds just the material natives in call order.
    EXPECT_EQ(m_Calls, std::vector<std::string>(
                           {"SetColor 20 3.000000", "GetColor 50 0.000000", "SetColor " + mainColor + " 0.500000",
                            "SetFloat 40 3.000000", "SetTextureScale _Bump 7.000000",
                            std::string("SetTextureOffset ") + ScriptMaterial::kMainTextureProperty + " 0.250000",
                            "HasProperty 80"}));
}
}
