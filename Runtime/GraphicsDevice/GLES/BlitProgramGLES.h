#pragma once

#include <cstdint>
#include <string>

class DeviceBlendState;
class DeviceDepthState;
class DeviceRasterState;
class DeviceStencilState;
class GfxDeviceGLES;
struct TextureID;

// The back end's own textured-triangle program for copies a framebuffer blit cannot do: a texture
// drawn into the viewport, optionally converted from linear to sRGB, optionally keeping its alpha.
class BlitProgramGLES
{
public:
    // Alpha modes.
    static constexpr int32_t kAlphaOpaque = 0;
    static constexpr int32_t kAlphaPassThrough = 1;
    // Conversions.
    static constexpr int32_t kConvertNone = 0;
    static constexpr int32_t kConvertLinearToSRGB = 1;

    BlitProgramGLES() = default;
    BlitProgramGLES(const BlitProgramGLES&) = delete;
    BlitProgramGLES& operator=(const BlitProgramGLES&) = delete;

    // Builds the program once on the device's context; later calls answer whether it exists.
    bool Create(GfxDeviceGLES& device, int32_t alphaMode, int32_t conversion);
    void Release(GfxDeviceGLES& device);

    // The whole texture into the current viewport.
    void Blit(GfxDeviceGLES& device, TextureID texture);
    void BlitWithOffsetScale(GfxDeviceGLES& device, TextureID texture, const float offsetAndScale[4]);
    // A texel rectangle of a texture of the given size into a pixel rectangle of the target; the
    // viewport and the scissor are as they were afterwards.
    void BlitRect(GfxDeviceGLES& device, int32_t sourceWidth, int32_t sourceHeight, TextureID texture, int32_t sourceX,
                  int32_t sourceY, int32_t sourceRectWidth, int32_t sourceRectHeight, int32_t destinationX,
                  int32_t destinationY, int32_t destinationWidth, int32_t destinationHeight);

    uint32_t GetProgram() const { return m_Program; }

    // The texture-coordinate offset and scale that select a texel rectangle of a texture.
    static void RectOffsetAndScale(int32_t sourceWidth, int32_t sourceHeight, int32_t sourceX, int32_t sourceY,
                                   int32_t sourceRectWidth, int32_t sourceRectHeight, float offsetAndScale[4]);

    // The shader texts for an API level.
    static std::string VertexText(uint32_t level);
    static std::string FragmentText(uint32_t level, int32_t alphaMode, int32_t conversion);

private:
    uint32_t m_Program = 0;
    uint32_t m_VertexBuffer = 0;
    uint32_t m_IndexBuffer = 0;
    int32_t m_TextureLocation = -1;
    int32_t m_OffsetScaleLocation = -1;
    const DeviceDepthState* m_Depth = nullptr;
    const DeviceStencilState* m_Stencil = nullptr;
    const DeviceBlendState* m_Blend = nullptr;
    const DeviceRasterState* m_Raster = nullptr;
};
