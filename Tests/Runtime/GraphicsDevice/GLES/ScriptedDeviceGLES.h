#pragma once

// An OpenGL ES device on a scripted driver, for the device's tests.

#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"
#include "Tests/Runtime/GraphicsDevice/GLES/GLTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kestrum::test
{
// A platform whose main context is a scripted driver's: it answers whether a context exists and
// remembers what it was asked.
class ScriptedPlatformContext : public PlatformContextGLES
{
public:
    bool AcquireMainContext(int32_t apiVersion) override
    {
        acquiredVersion = apiVersion;
        return hasContext;
    }
    bool MakeMainContextCurrent() override { return hasContext; }
    void ClearCurrentContext() override {}
    void ReleaseMainContext() override { ++releases; }
    bool RecreateMainContext() override
    {
        ++recreations;
        if (canRecreate && onRecreate)
            onRecreate();
        return canRecreate;
    }
    void Present() override { ++presents; }
    MainSurfaceGLES GetMainSurface() const override { return MainSurfaceGLES{0, 256, 256}; }

    bool hasContext = true;
    int32_t acquiredVersion = 0;
    int releases = 0;
    int presents = 0;
    bool canRecreate = true;
    int recreations = 0;
    // Run when a new context is made: what follows is the new context's.
    std::function<void()> onRecreate;
};

// A device started at a level on a scripted driver, with the texture-id map.
class ScriptedDevice
{
public:
    ScriptedDevice(ScriptedGLProfile profile, uint32_t level, bool hasContext = true);
    ~ScriptedDevice();

    GfxDeviceGLES& Device() { return *m_Device; }
    ScriptedGL& Driver() { return m_Driver; }
    ScriptedPlatformContext& Platform() { return m_Platform; }
    bool Initialized() const { return m_Initialized; }
    // The calls a step makes, from a clean record.
    std::vector<GLCall> CallsOf(const std::function<void(GfxDeviceGLES&)>& step);

private:
    ScriptedGL m_Driver;
    ScriptedPlatformContext m_Platform;
    std::unique_ptr<GfxDeviceGLES> m_Device;
    bool m_Initialized = false;
};

// The names of the calls the device's state setters and clears make.
const std::vector<std::string>& StateChangingCalls();
// The calls whose names are among the names, in order.
std::vector<GLCall> OnlyCalls(const std::vector<GLCall>& calls, const std::vector<std::string>& names);
std::string CallNames(const std::vector<GLCall>& calls);
// Each call equals the expected one over the arguments the expectation gives.
void ExpectCalls(const std::vector<GLCall>& actual, const std::vector<GLCall>& expected);
}
