/*
 * Layers an OpenGL ES 3.1 device over a given fixture; Device and Real may be used once SetUp has
 * passed, since a skipped test never runs its body.
 */
#pragma once

// An OpenGL ES 3.1 device with compute shaders for tests, skipped where the driver has none.

#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Tests/Runtime/GraphicsDevice/GLES/RealDeviceGLES.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>

namespace kestrum::test
{
template<class Base>
class OnComputeDevice : public Base
{
protected:
    void SetUp() override
    {
        // The base is set up first, so whatever it prepares is in place when the device is
        // created.
        Base::SetUp();
        m_Real.emplace(kGfxLevelES31);
        if (!m_Real->IsValid() || !GetGraphicsCaps().hasComputeShaders)
            GTEST_SKIP() << "no OpenGL ES 3.1 context with compute shaders on this machine";
    }
    void TearDown() override { m_Real.reset(); }

    RealDevice& Real() { return *m_Real; }
    GfxDeviceGLES& Device() { return m_Real->Device(); }

private:
    std::optional<RealDevice> m_Real;
};

inline ComputeProgramHandle CreateKernel(GfxDeviceGLES& device, const char* source)
{
    return device.CreateComputeProgram(reinterpret_cast<const uint8_t*>(source), strlen(source));
}
}
