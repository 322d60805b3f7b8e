#pragma once

// A scene for the per-frame GI step: lightmap settings whose mapping names one system of 4 x 4
// texels (two clusters, the second material the renderer instance's) in one atlas of 8 x 8 and one
// probe set of one probe, its GI files in an archive, render settings and lights, a recording
// device, and a runtime manager that has synchronised with the scene.

#include "Runtime/CoreServices/Hashing/Hash128.h"
#include "Runtime/GI/Enlighten/EnlightenRuntimeManager.h"
#include "Runtime/GI/Enlighten/HLRTManager.h"
#include "Runtime/GraphicsDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Rendering/Lighting/LightProbes.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Tests/Platform/Enlighten/KitTestStream.h"
#include "Tests/Platform/Enlighten/ScopedKitAllocator.h"
#include "Tests/Runtime/GI/Enlighten/GISceneTestSupport.h"
#include "Tests/Runtime/Rendering/Textures/TextureTestFixture.h"
#include "Tests/Support/FakeFileSystemHandler.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <future>
#include <memory>
#include <string>

namespace kestrum::test
{
constexpr int32_t kFrameOutputSide = 4;

int CountFrameMessages(const LogEntryRecorder& log, const std::string& text);

class GIFrameTest : public GISceneTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    void UseSettings(bool realtime, int32_t usage);
    HLRTManager& Kit() { return *m_Manager->GetUpdateManager(); }
    // One frame, then every queued kit command and run.
    void Frame();
    const uint8_t* IrradianceTexel(int32_t x, int32_t y);
    // Holds the kit's update thread in a command until the returned promise is kept.
    std::shared_ptr<std::promise<void>> HoldKit();

    RecordingGfxDevice m_Device;
    TextureDeviceSetup m_Textures;
    ScopedFileSystem m_FileSystem;
    FakeFileSystemHandler m_Archive{"archive:/"};
    gikit::Allocator m_Allocator;
    gikit::test::ScopedKitAllocator m_KitAllocator{&m_Allocator};
    std::unique_ptr<Produced<LightmapSettings>> m_Settings;
    std::unique_ptr<Produced<LightProbes>> m_Probes;
    std::unique_ptr<EnlightenRuntimeManager> m_Manager;
    Hash128 m_System;
    Hash128 m_Data;
    Hash128 m_ProbeSet;
    Hash128 m_Instance;

private:
    void AddFrameFile(const Hash128& hash, const char* kind, const gikit::test::ByteWriter& contents);
    void WriteSceneData();
};
}
