#pragma once

#include <array>
#include <cstdint>

struct RenderSurfaceGLES;

// What one draw renders into on the OpenGL ES device.
struct RenderTargetSetupGLES
{
    static constexpr int kMaxColors = 8;
    int32_t colorCount = 0;
    RenderSurfaceGLES* color[kMaxColors] = {};
    RenderSurfaceGLES* depth = nullptr;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;
    uint32_t flags = 0;

    // Whether a colour or the depth surface is this one.
    bool Names(const RenderSurfaceGLES* surface) const;
};

// The compact comparison form of a setup, also the key of the framebuffer-object cache: what GL
// objects each attachment has, so that two setups over the same objects share a framebuffer.
struct RenderTargetKeyGLES
{
    int32_t colorCount = 0;
    std::array<uint32_t, RenderTargetSetupGLES::kMaxColors> colorTextures = {};
    std::array<uint32_t, RenderTargetSetupGLES::kMaxColors> colorRenderbuffers = {};
    uint8_t hasDepth = 0;
    uint32_t depthTexture = 0;
    uint32_t depthRenderbuffer = 0;
    uint32_t depthStencilRenderbuffer = 0;
    int32_t mipLevel = 0;
    int32_t cubeFace = -1;

    static RenderTargetKeyGLES Make(const RenderTargetSetupGLES& setup);
    bool operator==(const RenderTargetKeyGLES& other) const;
    bool operator<(const RenderTargetKeyGLES& other) const;
    // Whether the key holds the texture id or a renderbuffer name (0 never matches).
    bool UsesTexture(uint32_t textureId) const;
    bool UsesRenderbuffer(uint32_t renderbuffer) const;
};

bool IsPlaceholderSurface(const RenderSurfaceGLES* surface);
