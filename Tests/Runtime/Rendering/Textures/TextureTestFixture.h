#pragma once

// The fixture of the texture tests: the object model started, the given recording device set up
// as below, and the textures a test makes deleted (and the device and capabilities restored)
// after it.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Textures/Texture2D.h"
#include "Runtime/Rendering/Textures/TextureIDObjectMap.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace kestrum::test
{
// The device texture tests run on, with the texture-id map started and capabilities of a device
// with full non-power-of-two support; Restore puts the previous device and capabilities back.
class TextureDeviceSetup
{
public:
    void Install(GfxDevice& device)
    {
        TextureIDObjectMap::Initialize();
        m_PreviousDevice = GetGfxDevice();
        SetGfxDevice(&device);
        m_SavedCaps = GetGraphicsCaps();
        GetGraphicsCaps().npotSupport = 2;
        GetGraphicsCaps().maxTextureSize = 4096;
        GetGraphicsCaps().compressedTexturesNeedPowerOfTwo = false;
        SetMasterTextureLimit(0, false);
    }
    void Restore()
    {
        SetMasterTextureLimit(0, false);
        GetGraphicsCaps() = m_SavedCaps;
        SetGfxDevice(m_PreviousDevice);
    }

private:
    GfxDevice* m_PreviousDevice = nullptr;
    GraphicsCapabilities m_SavedCaps;
};

template<class Device>
class TextureTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureObjectModelStarted();
        m_Setup.Install(m_Device);
    }
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            DeleteObjectImmediately(texture);
        m_Setup.Restore();
    }

    // A texture without storage, deleted after the test.
    Texture2D& MakeTexture()
    {
        Texture2D* texture = KS_NEW(Texture2D, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
        Object::RegisterWithNewInstanceID(texture);
        m_Textures.push_back(texture);
        return *texture;
    }

    Device m_Device;
    TextureDeviceSetup m_Setup;
    std::vector<Texture2D*> m_Textures;
};
}
