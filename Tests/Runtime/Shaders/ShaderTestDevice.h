/*
 * State descriptions go in through the Create calls, which append them to public vectors and
 * return the new length cast to a pointer. The state setters turn such a pointer back into its
 * number and append that to their own lists, so a test can go from a recorded token to the
 * description at index token - 1. The lists grow for the life of the device, while boundPrograms
 * holds just the latest call.
 */
#pragma once

// A device without hardware for the shader runtime's tests: GPU programs whose source contains
// "broken" fail, state objects are handed out as numbered tokens with their descriptions kept, and
// the states and programs set are recorded.

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GfxRenderStates.h"
#include "Runtime/GraphicsDevice/GpuProgram.h"
#include "Runtime/GraphicsDevice/NullGfxDevice.h"

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace kestrum::test
{
// Has no code behind it: support and implementation kind are whatever the constructor is told.
class TestGpuProgram : public GpuProgram
{
public:
    explicit TestGpuProgram(bool supported, int32_t kind = 0)
    {
        SetNotSupported(!supported);
        SetImplementationKind(kind);
    }
    // The program is its own implementation, so flags set on it are the ones a caller sees through
    // this call.
    GpuProgram* GetImplementation() override { return this; }
};

class ShaderTestDevice : public NullGfxDevice
{
public:
    explicit ShaderTestDevice(int32_t renderer = kGfxRendererOpenGLES3x) { SetRenderer(renderer); }
    // Stands in for another kind of device from now on.
    void UseRenderer(int32_t renderer) { SetRenderer(renderer); }

    GpuProgram* CreateGpuProgram(int32_t, const char* source, GpuProgramCreationOutput&) override
    {
        ++programsCreated;
        // A null source counts as working; the null test also keeps strstr from reading it.
        const bool broken = source != nullptr && std::strstr(source, "broken") != nullptr;
        // A broken source still yields an object, marked as not supported, instead of null. The
        // device keeps no pointer to it, so releasing it is up to the caller.
        return KS_NEW(TestGpuProgram, MemoryLabel::GfxDevice)(!broken, programKind);
    }

    DeviceBlendState* CreateBlendState(const GfxBlendState& state) override
    {
        blendStates.push_back(state);
        // Pushing first makes the tokens start at 1, so none is null. They are numbers, not
        // addresses, and must not be dereferenced. Equal descriptions get separate tokens.
        return reinterpret_cast<DeviceBlendState*>(blendStates.size());
    }
    DeviceDepthState* CreateDepthState(const GfxDepthState& state) override
    {
        depthStates.push_back(state);
        return reinterpret_cast<DeviceDepthState*>(depthStates.size());
    }
    DeviceRasterState* CreateRasterState(const GfxRasterState& state) override
    {
        rasterStates.push_back(state);
        return reinterpret_cast<DeviceRasterState*>(rasterStates.size());
    }
    DeviceStencilState* CreateStencilState(const GfxStencilState& state) override
    {
        stencilStates.push_back(state);
        return reinterpret_cast<DeviceStencilState*>(stencilStates.size());
    }
    // A null state is recorded as 0, which no Create call hands out.
    void SetBlendState(const DeviceBlendState* state) override { setBlend.push_back(Token(state)); }
    void SetDepthState(const DeviceDepthState* state) override { setDepth.push_back(Token(state)); }
    void SetRasterState(const DeviceRasterState* state) override { setRaster.push_back(Token(state)); }
    void SetStencilState(const DeviceStencilState* state, int32_t reference) override
    {
        // Both lists grow together, so the same index in each belongs to one call.
        setStencil.push_back(Token(state));
        stencilReferences.push_back(reference);
    }
    void SetShadersMainThread(GpuProgram* const* programs, const GpuProgramParameters* const*,
                              const ShaderPropertySheet&) override
    {
        // Reads kShaderStageCount pointers, so the caller's array must be that long; null entries
        // are copied as they are.
        boundPrograms.assign(programs, programs + kShaderStageCount);
    }

    void SetConstantBufferInfo(int32_t id, int32_t size) override { constantBufferSizes.push_back({id, size}); }

    // The number a state object was handed out as (1 for the first).
    static size_t Token(const void* state) { return reinterpret_cast<size_t>(state); }

    // Read when a program is created, so a change affects later programs only.
    int32_t programKind = 0;
    // Counts broken programs as well.
    int programsCreated = 0;
    std::vector<GfxBlendState> blendStates;
    std::vector<GfxDepthState> depthStates;
    std::vector<GfxRasterState> rasterStates;
    std::vector<GfxStencilState> stencilStates;
    std::vector<size_t> setBlend;
    std::vector<size_t> setDepth;
    std::vector<size_t> setRaster;
    std::vector<size_t> setStencil;
    std::vector<int32_t> stencilReferences;
    std::vector<GpuProgram*> boundPrograms;
    // (name id, size) of each constant buffer announced.
    std::vector<std::pair<int32_t, int32_t>> constantBufferSizes;
};
}
