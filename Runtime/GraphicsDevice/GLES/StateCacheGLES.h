#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/GraphicsDevice/GLES/MemoryBarriersGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderStatesGLES.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>
#include <set>

class GLCallLayer;
class GlslGpuProgramGLES;
class GpuProgramParameters;

// What the OpenGL ES device last asked for, so that its setters skip requests that change nothing.
// The call layer below filters again against what GL last received.
struct StateCacheGLES
{
    // Bits of matrixDirty.
    static constexpr uint32_t kWorldDirty = 1;
    static constexpr uint32_t kViewDirty = 2;
    static constexpr uint32_t kProjectionDirty = 4;
    static constexpr int kTextureUnitCount = 32;
    static constexpr uint32_t kNoTexture = 0xFFFFFFFFu;
    // A unit bound without a sampler object.
    static constexpr uint32_t kNoSampler = 4;

    struct TextureUnit
    {
        uint32_t name = kNoTexture;
        uint32_t samplerKind = kNoSampler;
        uint32_t dimension = 0;
    };

    GLCallLayer* api = nullptr;
    Matrix4x4f world;
    Matrix4x4f projection;
    Matrix4x4f worldView;
    uint32_t matrixDirty = 0;
    TextureUnit textureUnits[kTextureUnitCount];
    uint32_t unitsInUse = 0;
    int32_t activeUnit = -1;
    uint32_t samplerObjects[4] = {};
    GlslGpuProgramGLES* currentProgram = nullptr;
    const GpuProgramParameters* currentParameters = nullptr;

    const DeviceDepthState* depth = nullptr;
    const DeviceStencilState* stencil = nullptr;
    const DeviceBlendState* blend = nullptr;
    const DeviceRasterState* raster = nullptr;
    std::set<DeviceDepthState, RenderStateLess> depthStates;
    std::set<DeviceStencilState, RenderStateLess> stencilStates;
    std::set<DeviceBlendState, RenderStateLess> blendStates;
    std::set<DeviceRasterState, RenderStateLess> rasterStates;
    const DeviceDepthState* defaultDepth = nullptr;
    const DeviceBlendState* noColorWriteBlend = nullptr;

    // Images and storage buffers that draws and kernels write; setting one kind at an index
    // clears the other.
    static constexpr int kRandomWriteTargetCount = 8;
    struct RandomWriteTarget
    {
        TextureID texture;
        uint32_t buffer = 0;
    };
    RandomWriteTarget randomWriteTargets[kRandomWriteTargetCount];
    int32_t highestRandomWriteTarget = -1;
    MemoryBarriersGLES barriers;

    RectInt viewport;
    RectInt scissor;
    int32_t stencilReference = -1;
    bool worldMirrored = false;
    bool scissorEnabled = false;

    // Forgets every unit binding and the program; the render states go back to GL's defaults.
    void ResetBindings();
};
