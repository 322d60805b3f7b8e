#pragma once

#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

class CorvaneManager;

namespace kestrum::test
{
// Script API tests over the engine's real natives and engine objects: the object model started, a
// script manager loaded with the engine assembly, and a recording graphics device, so that
// wrappers can make textures and materials. The engine objects made are destroyed after the test
// through DestroyAfterTest.
class EngineScriptApiTest : public ScriptMathTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The engine object behind the twin is destroyed after the test.
    template<class Twin>
    Twin* DestroyAfterTest(Twin* twin)
    {
        m_Twins.push_back(twin->GetInstanceID());
        return twin;
    }

    RecordingGfxDevice m_Device;

private:
    TextureDeviceSetup m_DeviceSetup;
    CorvaneManager* m_Manager = nullptr;
    std::vector<int32_t> m_Twins;
};
}
