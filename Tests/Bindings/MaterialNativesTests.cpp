/*
 * Calls the Material, Shader and SortingLayer natives by their script names and compares the
 * results with the engine objects behind them. One fixture supplies a test device, a shader with a
 * single pass and a material using it; a second builds on it and runs the creation natives on new
 * wrappers, remembering what they bind. The shader tests need no device and read the global
 * property sheet or fill manager slots themselves. The record of the last pass set, the device and
 * the manager slots are global, so what a test puts there has to be taken out again before the
 * objects behind it go.
 */
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TagManager.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ManagerTestSupport.h"
#include "Tests/Support/TagManagerTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

// One subshader with one pass, which is why the tests count one pass and treat index 0 as the only
// valid one. The Find test reuses everything from the first opening brace on under other shader
// names, so the name has to stay in front of that brace.
const std::string kShaderText = "Shader \"Test/Natives\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" } "
                                "} Program \"fp\" { SubProgram { \"ok\" } } } } }";

// The device is set before the shader is parsed and the material made, and removed only after both
// are deleted, so neither exists without it.
class MaterialNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        SetGfxDevice(&m_Device);
        m_Shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // Parsing comes before CreateMaterial, so the material is made for a shader that already
        // has its pass.
        m_Shader->SetScript(CoreString(kShaderText.c_str()));
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        // The material goes first because it refers to the shader.
        DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(m_Shader);
        // The record is global and may still name the shader just deleted, so it is set back to no
        // shader and not applied.
        RememberMaterialSetPass(0, false);
        SetGfxDevice(nullptr);
        ObjectNativesTest::TearDown();
    }

    // Only the address is handed to SetGfxDevice, so the device is a member and lives as long as
    // the fixture.
    kestrum::test::ShaderTestDevice m_Device;
    Shader* m_Shader = nullptr;
    Material* m_Material = nullptr;
};

TEST_F(MaterialNativesTest, SetPassChecksThePassAndRemembersWhatItApplied)
{
    typedef bool (*SetPassFunction)(ScriptingObjectPtr, int32_t);
    const auto setPass = RegisteredNative<SetPassFunction>("KestrumEngine.Material::SetPass");
    ScriptingObjectPtr self = Wrap(*m_Material);
    EXPECT_EQ(RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Material::get_passCount")(self), 1);

    EXPECT_TRUE(setPass(self, 0));
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, m_Shader->GetInstanceID());
    EXPECT_TRUE(GetMaterialSetPassRecord().applied);

    // The name is set so that it can be recognised in the logged message.
    m_Material->SetName("Glass");
    // Recording starts after the pass that succeeds, so both entries come from the refused calls.
    // The call with 1 gives entry 0 and the one with -1 entry 1, whose text shows the index
    // printed with its sign.
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(setPass(self, 1));
    EXPECT_FALSE(setPass(self, -1));
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[1].message,
              "Trying to access pass -1, but material 'Glass' subshader (0) has only 1 valid passes.");

    // Parsing the shader again forgets a result that was its own.
    m_Shader->SetScript(CoreString(kShaderText.c_str()));
    // The record named this very shader, and its passes have been replaced, so the ID falls back
    // to 0.
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 0);
}

TEST_F(MaterialNativesTest, APassTheQualityLevelDoesNotPermitIsNotAppliedAndNotRemembered)
{
    const std::string program = "Program \"vp\" { SubProgram { \"ok\" } } Program \"fp\" { SubProgram { \"ok\" } }";
    // Replaces the script of the shader the material already uses, giving it two passes, of which
    // only the second asks for soft vegetation.
    m_Shader->SetScript(CoreString(("Shader \"Test/Soft\" { SubShader { Pass { " + program +
                                    " } Pass { Tags { \"RequireOptions\"=\"softvegetation\" } " + program + " } } }")
                                       .c_str()));
    kestrum::test::ManagerInSlot<QualitySettings> quality(kQualitySettingsSlot);
    // Switched off in all levels, so it does not matter which one is current.
    for (QualitySetting& level : quality->m_QualitySettings)
        level.softVegetation = false;
    const auto setPass = RegisteredNative<bool (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Material::SetPass");
    ScriptingObjectPtr self = Wrap(*m_Material);
    // Makes sure that index 1 is a real pass. Otherwise the false below could come from the range
    // check and not from the quality setting.
    ASSERT_EQ(m_Material->GetPassCount(), 2);
    // 12345 is a marker and not this shader's ID. Finding it again after the refused call proves
    // that the record was left alone.
    RememberMaterialSetPass(12345, true);
    kestrum::test::LogEntryRecorder log;
    // The refusal is silent, unlike that of an index out of range, which logs a message.
    EXPECT_FALSE(setPass(self, 1));
    EXPECT_EQ(log.Count(), 0);
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 12345);
    EXPECT_TRUE(GetMaterialSetPassRecord().applied);

    // A pass that is applied does replace the marker, so the record was not simply stuck.
    EXPECT_TRUE(setPass(self, 0));
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, m_Shader->GetInstanceID());
}

TEST_F(MaterialNativesTest, CopyingFromNoMaterialIsRefusedWithItsMessage)
{
    typedef void (*CopyFunction)(ScriptingObjectPtr, ScriptingObjectPtr);
    // A null source is logged and the call returns, whereas creating a material from null raises
    // an exception.
    kestrum::test::LogEntryRecorder log;
    RegisteredNative<CopyFunction>("KestrumEngine.Material::CopyPropertiesFromMaterial")(Wrap(*m_Material), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Trying to copy properties from null material.");
}

TEST_F(MaterialNativesTest, QueueAndSupportReadThroughToTheEngine)
{
    ScriptingObjectPtr self = Wrap(*m_Material);
    // The value is read back twice, through the native getter and from the material, so a setter
    // and getter that agree only with each other would not pass.
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Material::set_renderQueue")(self, 3100);
    EXPECT_EQ(RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Material::get_renderQueue")(self), 3100);
    EXPECT_EQ(m_Material->GetCustomRenderQueue(), 3100);
    EXPECT_TRUE(
        RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Shader::get_isSupported")(Wrap(*m_Shader)));
}

TEST_F(MaterialNativesTest, TextureScaleAndOffsetAreChangedOneAtATime)
{
    typedef void (*SetVector2)(ScriptingObjectPtr, ScriptingStringPtr, const Vector2f*);
    ScriptingObjectPtr self = Wrap(*m_Material);
    const FastPropertyName property(FastPropertyName::LookupOrRegister("_MainTex"));
    // Scale and offset share one vector, scale in x and y, offset in z and w. It starts as (2, 3,
    // 0.25, 0.5), set directly on the material, with different numbers so that each can be told
    // apart.
    m_Material->SetTextureScaleAndOffset(property, Vector2f(2, 3), Vector2f(0.25f, 0.5f));
    const Vector2f offset(0.75f, 0.125f), scale(4, 5);
    // Only z and w may change, giving (2, 3, 0.75, 0.125). A setter that rebuilt the vector from
    // its own argument would lose the 2 and 3.
    RegisteredNative<SetVector2>("KestrumEngine.Material::INTERNAL_CALL_SetTextureOffset")(
        self, ScriptingStringNew("_MainTex"), &offset);
    Vector4f stored = m_Material->GetTextureScaleAndOffset(property);
    EXPECT_EQ(stored.x, 2);
    EXPECT_EQ(stored.y, 3);
    EXPECT_EQ(stored.z, 0.75f);
    EXPECT_EQ(stored.w, 0.125f);
    // Now the other half changes, to (4, 5, 0.75, 0.125). The offset from the step before must
    // survive.
    RegisteredNative<SetVector2>("KestrumEngine.Material::INTERNAL_CALL_SetTextureScale")(
        self, ScriptingStringNew("_MainTex"), &scale);
    stored = m_Material->GetTextureScaleAndOffset(property);
    EXPECT_EQ(stored.x, 4);
    EXPECT_EQ(stored.y, 5);
    EXPECT_EQ(stored.z, 0.75f);
    EXPECT_EQ(stored.w, 0.125f);
}

TEST_F(MaterialNativesTest, ColoursFloatsAndKeywordsGoThroughTheMaterial)
{
    ScriptingObjectPtr self = Wrap(*m_Material);
    const auto propertyToID = RegisteredNative<int32_t (*)(ScriptingStringPtr)>("KestrumEngine.Shader::PropertyToID");
    const int32_t tint = propertyToID(ScriptingStringNew("_Tint"));
    // Asking again for the same name gives the same ID, so script code can keep it. A null name
    // gives -1 and raises nothing.
    EXPECT_EQ(propertyToID(ScriptingStringNew("_Tint")), tint);
    EXPECT_EQ(propertyToID(nullptr), -1);

    // The components differ, so mixed-up channels show. They are also sums of powers of two, which
    // floats hold exactly, so plain equality works.
    const ColorRGBAf colour(0.5f, 0.25f, 1, 0.75f);
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t, const ColorRGBAf*)>(
        "KestrumEngine.Material::INTERNAL_CALL_SetColor")(self, tint, &colour);
    // Starts as zeros, so the values checked below must have been written by the native.
    ColorRGBAf read(0, 0, 0, 0);
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t, ColorRGBAf*)>(
        "KestrumEngine.Material::INTERNAL_CALL_GetColor")(self, tint, &read);
    EXPECT_EQ(read.g, 0.25f);
    EXPECT_EQ(read.a, 0.75f);

    const int32_t gloss = propertyToID(ScriptingStringNew("_Gloss"));
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t, float)>("KestrumEngine.Material::SetFloat")(self, gloss,
                                                                                                       0.5f);
    // The same integer ID names the property on the engine side, so the float is found without
    // going through its name.
    EXPECT_EQ(m_Material->GetFloat(FastPropertyName(gloss)), 0.5f);

    typedef void (*KeywordFunction)(ScriptingObjectPtr, ScriptingStringPtr);
    RegisteredNative<KeywordFunction>("KestrumEngine.Material::EnableKeyword")(self, ScriptingStringNew("FOG_ON"));
    RegisteredNative<KeywordFunction>("KestrumEngine.Material::EnableKeyword")(self, ScriptingStringNew("RIM_ON"));
    // Disabling the first of two keywords shows that the right one is removed: RIM_ON must be
    // left, as the only element.
    RegisteredNative<KeywordFunction>("KestrumEngine.Material::DisableKeyword")(self, ScriptingStringNew("FOG_ON"));
    ScriptingArrayPtr keywords =
        RegisteredNative<ScriptingArrayPtr (*)(ScriptingObjectPtr)>("KestrumEngine.Material::get_shaderKeywords")(self);
    ASSERT_EQ(ScriptingArrayLength(keywords), 1u);
    EXPECT_EQ(ScriptingStringToStdString(reinterpret_cast<ScriptingStringPtr>(ScriptingArrayGetObject(keywords, 0))),
              "RIM_ON");
}

// The wrapper script code constructs before the native binds it; the material it gets is deleted
// after the test.
class MaterialCreationNativesTest : public MaterialNativesTest
{
protected:
    // The materials are looked up by instance ID and deleted before the base fixture deletes the
    // shader they use.
    void TearDown() override
    {
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        MaterialNativesTest::TearDown();
    }
    // Calls the creation native on a new wrapper; the material it bound, or null.
    template<class Argument>
    Material* Create(const char* native, Argument argument, ScriptingObjectPtr& made)
    {
        // Assigned before the native is called. If the call raises, Create never returns, but the
        // caller still holds the wrapper and can check that nothing was bound to it.
        made = ScriptingObjectNew(GetCoreScriptingClasses()->object);
        RegisteredNative<void (*)(ScriptingObjectPtr, Argument)>(native)(made, argument);
        // The creation native returns nothing; its result is the pointer it stores in the wrapper.
        // Null means that no material was bound, and then there is nothing to delete later.
        auto* material = static_cast<Material*>(ScriptingObjectGetCachedPtr(made));
        if (material != nullptr)
            m_Made.push_back(material->GetInstanceID());
        return material;
    }

    std::vector<int32_t> m_Made;
};

TEST_F(MaterialCreationNativesTest, AMaterialMadeForAShaderIsNamedAfterItAndBound)
{
    ScriptingObjectPtr made = nullptr;
    Material* material = Create("KestrumEngine.Material::Internal_CreateWithShader", Wrap(*m_Shader), made);
    ASSERT_NE(material, nullptr);
    // The binding has to hold in both directions: Create found the material through the wrapper,
    // and here the wrapper is found through the material.
    EXPECT_EQ(GetScriptingWrapper(material), made);
    EXPECT_STREQ(material->GetName(), "Test/Natives");
    EXPECT_EQ(material->GetShaderInstanceID(), m_Shader->GetInstanceID());
    EXPECT_EQ(material->GetHideFlags(), 0);
    ASSERT_NE(material->GetSharedMaterialData(), nullptr);
    EXPECT_EQ(material->GetSharedMaterialData()->shader, m_Shader);
    EXPECT_EQ(material->GetPassCount(), 1);
}

TEST_F(MaterialCreationNativesTest, AMaterialMadeFromAnotherCopiesItsShaderAndSettings)
{
    m_Material->SetName("Source");
    // Set on the source only to show that hide flags are not copied: the new material has 0. Name,
    // shader, render queue and keywords do carry over.
    m_Material->SetHideFlags(61);
    m_Material->SetCustomRenderQueue(2450);
    m_Material->EnableKeyword("FOG_ON");
    ScriptingObjectPtr made = nullptr;
    Material* copy = Create("KestrumEngine.Material::Internal_CreateWithMaterial", Wrap(*m_Material), made);
    ASSERT_NE(copy, nullptr);
    // Rules out that the wrapper was simply bound to the source, which would make the comparisons
    // after it pass by themselves.
    EXPECT_NE(copy, m_Material);
    EXPECT_EQ(GetScriptingWrapper(copy), made);
    EXPECT_STREQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetShaderInstanceID(), m_Shader->GetInstanceID());
    EXPECT_EQ(copy->GetHideFlags(), 0);
    EXPECT_EQ(copy->GetCustomRenderQueue(), 2450);
    EXPECT_EQ(copy->GetShaderKeywordString(), m_Material->GetShaderKeywordString());
}

// Neither a shader nor a source material may be missing: the script object stays unbound.
TEST_F(MaterialCreationNativesTest, CreatingFromNothingOrADestroyedObjectRaisesAndBindsNothing)
{
    Material* doomedMaterial = Material::CreateMaterial(m_Shader, 0);
    // Wrapped while the material is alive. After the deletion the script object remains, not null
    // itself but with no engine object behind it, which is the case to be tested.
    ScriptingObjectPtr destroyedMaterial = Wrap(*doomedMaterial);
    DeleteObjectImmediately(doomedMaterial);
    // Never given a script, as it is only there to be destroyed.
    Object* doomedShader = ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault);
    ScriptingObjectPtr destroyedShader = Wrap(*doomedShader);
    DeleteObjectImmediately(doomedShader);
    const struct
    {
        const char* native;
        ScriptingObjectPtr argument;
    } cases[] = {
        {"KestrumEngine.Material::Internal_CreateWithShader", nullptr},
        {"KestrumEngine.Material::Internal_CreateWithShader", destroyedShader},
        {"KestrumEngine.Material::Internal_CreateWithMaterial", nullptr},
        {"KestrumEngine.Material::Internal_CreateWithMaterial", destroyedMaterial},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.native) + (c.argument != nullptr ? " destroyed" : " null"));
        // Taken before each call, as the size must be the same afterwards: a material created and
        // then abandoned would raise it by one.
        const size_t liveBefore = GetInstanceIDMap()->size();
        ScriptingObjectPtr made = nullptr;
        Material* material = nullptr;
        const kestrum::test::RaisedException raised =
            CatchScriptException([&] { material = Create(c.native, c.argument, made); });
        // Null and destroyed arguments raise the same exception, with an empty message.
        EXPECT_EQ(raised.className, "System.NullReferenceException");
        EXPECT_EQ(raised.message, "");
        EXPECT_EQ(material, nullptr);
        // The wrapper itself exists, since Create made it before the native raised, but it has no
        // material.
        EXPECT_EQ(ScriptingObjectGetCachedPtr(made), nullptr);
        EXPECT_EQ(GetInstanceIDMap()->size(), liveBefore);
    }
}

class ShaderNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // Goes through the native, so the tests use the same IDs that script code would get.
    int32_t PropertyID(const char* name)
    {
        return RegisteredNative<int32_t (*)(ScriptingStringPtr)>("KestrumEngine.Shader::PropertyToID")(
            ScriptingStringNew(name));
    }
    // The global value of the property as raw floats; false when the sheet has none of the kind.
    template<size_t N>
    bool GlobalValue(ShaderPropertySheet::Kind kind, int32_t property, float (&values)[N])
    {
        const ShaderPropertySheet& sheet = GetGlobalShaderState().properties;
        // A negative offset means the sheet has no value of this kind for the property. The
        // caller's array is then left as it was.
        const int offset = sheet.FindValueOffset(kind, FastPropertyName(property));
        if (offset < 0)
            return false;
        // values is a reference to an array, so sizeof gives all N floats: 4 bytes for the single
        // level, 16 for the colour. N must not be larger than what the kind stores, or the copy
        // reads past the value.
        std::memcpy(values, sheet.GetValueData(offset), sizeof(values));
        return true;
    }
};

TEST_F(ShaderNativesTest, GlobalValuesLandInTheGlobalSheet)
{
    // These property names are used by no other test here, so a value found under them was set by
    // this test.
    const int32_t level = PropertyID("_TestGlobalLevel"), tint = PropertyID("_TestGlobalTint");
    RegisteredNative<void (*)(int32_t, float)>("KestrumEngine.Shader::SetGlobalFloat")(level, 0.625f);
    const ColorRGBAf colour(0.5f, 0.25f, 0.125f, 1);
    RegisteredNative<void (*)(int32_t, const ColorRGBAf*)>("KestrumEngine.Shader::INTERNAL_CALL_SetGlobalColor")(
        tint, &colour);
    float levelValue[1] = {0};
    ASSERT_TRUE(GlobalValue(ShaderPropertySheet::kFloatKind, level, levelValue));
    EXPECT_EQ(levelValue[0], 0.625f);
    float tintValue[4] = {0, 0, 0, 0};
    // A global colour is stored as a vector, so it is looked up under the vector kind with four
    // floats.
    ASSERT_TRUE(GlobalValue(ShaderPropertySheet::kVectorKind, tint, tintValue));
    EXPECT_EQ(tintValue[1], 0.25f);
    EXPECT_EQ(tintValue[2], 0.125f);
}

TEST_F(ShaderNativesTest, FindLooksShadersUpByNameAndByTheNameAnOldNameHasNow)
{
    const auto find = RegisteredNative<ScriptingObjectPtr (*)(ScriptingStringPtr)>("KestrumEngine.Shader::Find");
    // Looked up before this test puts its ScriptMapper in the slot: the result is null, with no
    // exception.
    EXPECT_EQ(find(ScriptingStringNew("Unlit/Tint")), nullptr);

    kestrum::test::ManagerInSlot<ScriptMapper> mapper(kScriptMapperSlot);
    std::vector<Shader*> shaders;
    for (const char* name : {"Unlit/Tint", "Legacy Shaders/Diffuse"})
    {
        auto* shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        // The text from the first opening brace on is put behind a new name, giving Shader
        // "Unlit/Tint" { SubShader and so on, so each shader carries the name it is listed under.
        shader->SetScript(
            CoreString((std::string("Shader \"") + name + "\"" + kShaderText.substr(kShaderText.find(" {"))).c_str()));
        // The entry goes straight into the map from object to name. Find searches in the other
        // direction, so without the rebuild after the loop the new names would not be found.
        mapper->m_Shaders.m_ObjectToName[PPtr<Shader>(shader->GetInstanceID())] = CoreString(name);
        shaders.push_back(shader);
    }
    mapper->m_Shaders.RebuildNameToObject();
    // Plain "Diffuse" leads to the shader now called "Legacy Shaders/Diffuse". Matching respects
    // case, so "unlit/tint" finds nothing, and unknown and empty names give null.
    const struct
    {
        const char* name;
        Shader* expected;
    } cases[] = {
        {"Unlit/Tint", shaders[0]}, {"Legacy Shaders/Diffuse", shaders[1]},
        {"Diffuse", shaders[1]},    {"unlit/tint", nullptr},
        {"Unlit/Unknown", nullptr}, {"", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Compares script objects, which works because wrapping a shader again yields the wrapper
        // that Find returned.
        EXPECT_EQ(find(ScriptingStringNew(c.name)), c.expected != nullptr ? Wrap(*c.expected) : nullptr);
    }
    EXPECT_EQ(find(nullptr), nullptr);
    // The fixture does not know these shaders, so the test deletes them itself.
    for (Shader* shader : shaders)
        DeleteObjectImmediately(shader);
}

TEST_F(ShaderNativesTest, SortingLayerValuesComeFromTheTagManager)
{
    const auto valueFromID = RegisteredNative<int32_t (*)(int32_t)>("KestrumEngine.SortingLayer::GetLayerValueFromID");
    TagManager* tags = kestrum::test::ProduceManager<TagManager>();
    tags->Reset();
    // The layers in drawing order with their IDs. A layer's value is its position relative to
    // Default, which is at index 1: Front, ID 42, gives 2 - 1 = 1, and Back, ID 17, gives 0 - 1 =
    // -1.
    kestrum::test::StoredTags stored{
        {}, {}, {{CoreString("Back"), 17}, {CoreString("Default"), 0}, {CoreString("Front"), 42}}};
    // The layers reach the manager through its own reading code, as stored settings would, instead
    // of being written into its fields.
    kestrum::test::ReadObject(*tags, kestrum::test::WriteStreamed(stored));
    // The manager already in the slot, possibly none, is kept and put back before the test's own
    // is deleted, so the slot never refers to a deleted object.
    Object* previous = GetManagerInSlotIfAny(kTagManagerSlot);
    SetManagerInSlot(kTagManagerSlot, tags);
    EXPECT_EQ(valueFromID(42), 1);
    EXPECT_EQ(valueFromID(17), -1);
    EXPECT_EQ(valueFromID(0), 0);
    SetManagerInSlot(kTagManagerSlot, previous);
    DeleteObjectImmediately(tags);
}
}
