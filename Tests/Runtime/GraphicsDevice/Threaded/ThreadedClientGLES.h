#pragma once

#include "Classes/Kestrum/GlesHelper.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GLES/GLESTranslationTables.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/TextureIdMap.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GraphicsDevice/Threaded/GfxDeviceWorker.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrum::test
{
// A threaded device client whose worker owns an OpenGL ES device on its render thread. The main
// thread takes the device for what only it may do (binding a test program, reading the frame)
// and gives it back.
class ThreadedClientGLES
{
public:
    explicit ThreadedClientGLES(uint32_t level)
    {
        EnsureMemoryManagerStarted();
        ResetGraphicsCaps();
        ForgetProcessWideTranslationValues();
        CreateTextureIDMap();
        m_Real = KS_NEW(GfxDeviceGLES, MemoryLabel::GfxDevice)(GetMainPlatformContextGLES());
        if (!m_Real->Init(level))
        {
            KS_DELETE(m_Real, MemoryLabel::GfxDevice);
            m_Real = nullptr;
            return;
        }
        m_Client = KS_NEW_ALIGNED(GfxDeviceClient, MemoryLabel::GfxDevice, 32)(true, kGfxCreateThreaded);
        m_Client->GetWorker()->Start(m_Real, true);
        m_Client->AttachRealDevice(m_Real);
    }
    ~ThreadedClientGLES()
    {
        if (m_Client != nullptr)
        {
            // The device is destroyed on this thread once the render thread has quit.
            m_Client->AcquireThreadOwnership();
            KS_DELETE(m_Client, MemoryLabel::GfxDevice);
        }
        DestroyTextureIDMap();
        ResetGraphicsCaps();
    }
    ThreadedClientGLES(const ThreadedClientGLES&) = delete;
    ThreadedClientGLES& operator=(const ThreadedClientGLES&) = delete;

    bool IsValid() const { return m_Client != nullptr; }
    GfxDeviceClient& Client() { return *m_Client; }
    GfxDeviceGLES& Real() { return *m_Real; }

    // Runs the function on this thread while it holds the device.
    void WithDevice(const std::function<void()>& function)
    {
        m_Client->AcquireThreadOwnership();
        function();
        m_Client->ReleaseThreadOwnership();
    }
    RGBA8Image ReadFrame()
    {
        RGBA8Image frame;
        WithDevice([&] { EXPECT_TRUE(ReadBackBufferRGBA8(*m_Real, frame.width, frame.height, frame.pixels)); });
        return frame;
    }

private:
    GfxDeviceGLES* m_Real = nullptr;
    GfxDeviceClient* m_Client = nullptr;
};

}
