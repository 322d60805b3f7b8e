/*
 * Checks the script natives for materials: applying a pass, copying properties, reading the render
 * queue, and creating a material from a shader or from another material. The fixture installs a
 * test graphics device, parses a small shader and makes a material from it. A derived fixture
 * creates script wrappers, lets a native bind a new material to them and deletes those materials
 * afterwards. The last applied pass is global state, so it is reset after a test.
 */
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/SharedMaterialData.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Scripting/Natives/NativeCallTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

// One subshader with one pass, so the pass count is 1 and index 0 is the sole valid pass. The name
// in quotes reappears as the name of a material made from this shader.
const std::string kShaderText = "Shader \"Test/Natives\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" } "
                                "} Program \"fp\" { SubProgram { \"ok\" } } } } }";

class MaterialNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        // Set before the shader text is parsed, and taken away in TearDown after the material and
        // shader are deleted, so both live entirely under the test device.
        SetGfxDevice(&m_Device);
        m_Shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Shader->SetScript(CoreString(kShaderText.c_str()));
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        // The material goes before the shader it was made from.
        DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(m_Shader);
        // Clears the global record, so that a pass applied in one test is not seen by the next.
        RememberMaterialSetPass(0, false);
        SetGfxDevice(nullptr);
        ObjectNativesTest::TearDown();
    }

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
    // The record names the shader by instance ID, not by the material's.
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, m_Shader->GetInstanceID());
    EXPECT_TRUE(GetMaterialSetPassRecord().applied);

    // Starts after the successful call, so the count of 2 below comes from the two refused
    // indices: 1, just past the single pass, and -1.
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(setPass(self, 1));
    EXPECT_FALSE(setPass(self, -1));
    EXPECT_EQ(log.Count(), 2);

    // Parsing the shader again forgets a result that was its own.
    m_Shader->SetScript(CoreString(kShaderText.c_str()));
    // The record held this shader's ID, so the new parse sets it back to 0.
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 0);
}

TEST_F(MaterialNativesTest, CopyingFromNoMaterialIsRefusedWithItsMessage)
{
    typedef void (*CopyFunction)(ScriptingObjectPtr, ScriptingObjectPtr);
    kestrum::test::LogEntryRecorder log;
    // A null source leads to a logged message here, whereas creating a material from a null source
    // raises an exception.
    RegisteredNative<CopyFunction>("KestrumEngine.Material::CopyPropertiesFromMaterial")(Wrap(*m_Material), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Trying to copy properties from null material.");
}

TEST_F(MaterialNativesTest, QueueAndSupportReadThroughToTheEngine)
{
    ScriptingObjectPtr self = Wrap(*m_Material);
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Material::set_renderQueue")(self, 3100);
    EXPECT_EQ(RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Material::get_renderQueue")(self), 3100);
    // Read from the engine object too, since a setter and getter that agreed only with each other
    // would pass the check above.
    EXPECT_EQ(m_Material->GetCustomRenderQueue(), 3100);
    EXPECT_TRUE(
        RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Shader::get_isSupported")(Wrap(*m_Shader)));
}

// The wrapper script code constructs before the native binds it; the material it gets is deleted
// after the test.
class MaterialCreationNativesTest : public MaterialNativesTest
{
protected:
    void TearDown() override
    {
        // The made materials refer to the shader that the base TearDown deletes, so they go first.
        // They are looked up again by ID because no pointer is kept.
        for (int32_t id : m_Made)
            DeleteObjectImmediately(FindRegisteredObjectOnMainThread(id));
        MaterialNativesTest::TearDown();
    }
    // Calls the creation native on a new wrapper; the material it bound, or null.
    template<class Argument>
    Material* Create(const char* native, Argument argument, ScriptingObjectPtr& made)
    {
        // Stored through the reference before the native runs, so the caller can still inspect the
        // wrapper if the call raises.
        made = ScriptingObjectNew(GetCoreScriptingClasses()->object);
        RegisteredNative<void (*)(ScriptingObjectPtr, Argument)>(native)(made, argument);
        // The native returns nothing; the pointer it stored in the wrapper is the result, and null
        // means that nothing was bound.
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
    // The binding works both ways: the wrapper led to the material inside the helper, and here the
    // material leads back to the same wrapper.
    EXPECT_EQ(GetScriptingWrapper(material), made);
    EXPECT_STREQ(material->GetName(), "Test/Natives");
    EXPECT_EQ(material->GetShaderInstanceID(), m_Shader->GetInstanceID());
    EXPECT_EQ(material->GetHideFlags(), 0);
    ASSERT_NE(material->GetSharedMaterialData(), nullptr);
    EXPECT_EQ(material->GetSharedMaterialData()->shader, m_Shader);
    EXPECT_EQ(material->GetPassCount(), 1);

    // Without a shader the material is still made, unnamed and without a shader of its own.
    Material* bare = Create("KestrumEngine.Material::Internal_CreateWithShader", ScriptingObjectPtr(nullptr), made);
    ASSERT_NE(bare, nullptr);
    EXPECT_STREQ(bare->GetName(), "");
    EXPECT_EQ(bare->GetShaderInstanceID(), 0);
    EXPECT_EQ(bare->GetHideFlags(), 0);
}

TEST_F(MaterialCreationNativesTest, AMaterialMadeFromAnotherCopiesItsShaderAndSettings)
{
    m_Material->SetName("Source");
    // A value other than 0, so that the 0 expected on the copy shows that hide flags are not
    // carried over while the name, queue and keywords are.
    m_Material->SetHideFlags(61);
    m_Material->SetCustomRenderQueue(2450);
    m_Material->EnableKeyword("FOG_ON");
    ScriptingObjectPtr made = nullptr;
    Material* copy = Create("KestrumEngine.Material::Internal_CreateWithMaterial", Wrap(*m_Material), made);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, m_Material);
    EXPECT_EQ(GetScriptingWrapper(copy), made);
    EXPECT_STREQ(copy->GetName(), "Source");
    EXPECT_EQ(copy->GetShaderInstanceID(), m_Shader->GetInstanceID());
    EXPECT_EQ(copy->GetHideFlags(), 0);
    EXPECT_EQ(copy->GetCustomRenderQueue(), 2450);
    EXPECT_EQ(copy->GetShaderKeywordString(), m_Material->GetShaderKeywordString());
}

TEST_F(MaterialCreationNativesTest, CopyingNoMaterialOrADestroyedOneRaisesAndBindsNothing)
{
    Material* doomed = Material::CreateMaterial(m_Shader, 0);
    // The wrapper is made while the material is alive, so after the deletion it is a non-null
    // script object without an engine object behind it.
    ScriptingObjectPtr destroyed = Wrap(*doomed);
    DeleteObjectImmediately(doomed);
    for (ScriptingObjectPtr source : {ScriptingObjectPtr(nullptr), destroyed})
    {
        ScriptingObjectPtr made = nullptr;
        Material* copy = nullptr;
        // The exception leaves the helper before it returns, so the assignment to the copy never
        // happens and it keeps its null.
        EXPECT_EQ(CatchScriptException([&] {
                      copy = Create("KestrumEngine.Material::Internal_CreateWithMaterial", source, made);
                  }).className,
                  "System.NullReferenceException");
        EXPECT_EQ(copy, nullptr);
        // The wrapper itself was created, so this looks at a real object and shows that the failed
        // native stored no pointer in it.
        EXPECT_EQ(ScriptingObjectGetCachedPtr(made), nullptr);
    }
}
}
