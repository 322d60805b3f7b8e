#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Shaders/MaterialSetPassRecord.h"
#include "Runtime/Shaders/Shader.h"
#include "Tests/Runtime/Scripting/Natives/NativeCallTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using kestrum::test::RegisteredNative;

const std::string kShaderText = "Shader \"Test/Natives\" { SubShader { Pass { Program \"vp\" { SubProgram { \"ok\" } "
                                "} Program \"fp\" { SubProgram { \"ok\" } } } } }";

class MaterialNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    void SetUp() override
    {
        ObjectNativesTest::SetUp();
        SetGfxDevice(&m_Device);
        m_Shader = static_cast<Shader*>(
            ClassRegistry::Produce(Shader::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
        m_Shader->SetScript(CoreString(kShaderText.c_str()));
        m_Material = Material::CreateMaterial(m_Shader, 0);
    }
    void TearDown() override
    {
        DeleteObjectImmediately(m_Material);
        DeleteObjectImmediately(m_Shader);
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
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, m_Shader->GetInstanceID());
    EXPECT_TRUE(GetMaterialSetPassRecord().applied);

    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(setPass(self, 1));
    EXPECT_FALSE(setPass(self, -1));
    EXPECT_EQ(log.Count(), 2);

    // Parsing the shader again forgets a result that was its own.
    m_Shader->SetScript(CoreString(kShaderText.c_str()));
    EXPECT_EQ(GetMaterialSetPassRecord().shaderInstanceID, 0);
}

TEST_F(MaterialNativesTest, CopyingFromNoMaterialIsRefusedWithItsMessage)
{
    typedef void (*CopyFunction)(ScriptingObjectPtr, ScriptingObjectPtr);
    kestrum::test::LogEntryRecorder log;
    RegisteredNative<CopyFunction>("KestrumEngine.Material::CopyPropertiesFromMaterial")(Wrap(*m_Material), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(log.Entries()[0].message, "Trying to copy properties from null material.");
}

TEST_F(MaterialNativesTest, QueueAndSupportReadThroughToTheEngine)
{
    ScriptingObjectPtr self = Wrap(*m_Material);
    RegisteredNative<void (*)(ScriptingObjectPtr, int32_t)>("KestrumEngine.Material::set_renderQueue")(self, 3100);
    EXPECT_EQ(RegisteredNative<int32_t (*)(ScriptingObjectPtr)>("KestrumEngine.Material::get_renderQueue")(self), 3100);
    EXPECT_EQ(m_Material->GetCustomRenderQueue(), 3100);
    EXPECT_TRUE(
        RegisteredNative<bool (*)(ScriptingObjectPtr)>("KestrumEngine.Shader::get_isSupported")(Wrap(*m_Shader)));
}
}
