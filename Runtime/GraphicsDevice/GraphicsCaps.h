#pragma once

#include "Runtime/GraphicsDevice/GLES/GraphicsCapsGLES.h"

#include <cstdint>
#include <string>

// What the graphics device can do, filled by the back end when it creates its context and read
// instead of asking the driver.
struct GraphicsCapabilities
{
    static constexpr int kTextureFormatCount = 62;
    static constexpr int kRenderTextureFormatCount = 22;
    static constexpr int kSampleCountMaskCount = 47;

    // Everything off until a back end says otherwise.
    GraphicsCapabilities();

    // Why the context is too old for the renderer type, "" when it is recent enough.
    std::string CheckAPIRequirement(int32_t rendererType) const;
    // Sets the two rendering-path flags from the level, the pre-pass features and the physical
    // memory (0 when unknown); called once the record is filled.
    void ComputeRenderingPathSupport(int32_t physicalMemoryMB);

    // The device renders in linear space with sRGB conversions; the project's linear colour space
    // takes effect only when set.
    bool supportsLinearRendering;
    // Why the player cannot run on this GPU; empty when it can. A back end that finds a required
    // feature missing says so here.
    const char* unsupportedGPUText;
    // Why the context's version is too old for the renderer (CheckAPIRequirement of the device the
    // back end created); empty when it is recent enough. Reported as the unsupported-GPU text.
    std::string apiRequirementText;

    // What the driver calls itself.
    std::string rendererString;
    std::string vendorString;
    std::string versionString;
    // The version text with the API's name in front; the driver's own part of it, "n/a" when none.
    std::string fullVersionText;
    std::string driverText;
    // Shader model times ten (30 for model 3.0).
    int32_t shaderCaps;
    // Vertex channels the device can supply from default streams when a mesh lacks them.
    uint32_t extraVertexChannelMask;
    float videoMemoryMB;
    // The projection is never inverted for render targets.
    bool noTargetProjectionFlip;
    // Pixel-exact projections are moved by half a texel, for rasterizers whose texel centres sit on
    // pixel corners. The OpenGL ES device never sets it: GL samples texel centres at pixel centres.
    bool usesHalfTexelOffset = false;
    int32_t maxAnisotropy;
    int32_t maxCombinedTextureUnits;
    int32_t maxTextureImageUnits;
    int32_t maxTextureBindings;
    int32_t maxTextureSize;
    int32_t maxCubeMapSize;
    int32_t maxRenderbufferSize;
    int32_t maxColorAttachments;
    // The largest render texture side; 0 until a back end says.
    int32_t maxRenderTextureSize;
    bool notES2;
    bool hasAnisotropicFiltering;
    bool hasTextureLodBias;
    bool hasTextureMaxLevel;
    bool hasStereo;
    bool hasMultisampling;
    bool hasMultisampleRenderToTexture;
    // Source-colour factors on the source side and destination-colour ones on the destination side.
    bool hasSelfColorBlendFactors;
    bool hasSeparateAlphaBlend;
    // Blend operations beyond reverse subtract.
    bool hasExtendedBlendOps;
    bool hasBlendMinMax;
    bool hasLogicBlendOps;
    // Blend operations 21 to 35, only with equal colour and alpha operations.
    bool hasAdvancedBlend;
    bool hasAdvancedBlendCoherent;
    bool hasS3TC;
    bool hasTimerQuery;
    // Render textures with mips cost a third more memory.
    bool hasMipmappedRenderTextures;
    // Per texture format (0 to 61), per render texture format and per random-write format.
    bool textureFormatSupport[kTextureFormatCount];
    bool supportsRenderTextureFormat[kRenderTextureFormatCount];
    bool randomWriteFormatSupport[kRenderTextureFormatCount];
    // Per render texture format: bit n set when n samples are usable.
    uint32_t sampleCountMasks[kSampleCountMaskCount];
    // Where a format's mask sits: colour formats, then the same in sRGB, then the depth formats.
    static constexpr int ColorSampleCountMaskIndex(int format, bool sRGB)
    {
        return sRGB ? kRenderTextureFormatCount + format : format;
    }
    static constexpr int DepthSampleCountMaskIndex(int depthFormat)
    {
        return 2 * kRenderTextureFormatCount + depthFormat;
    }
    // Render textures beyond the 2D kind, and what the device refuses of them.
    bool hasRenderToCubemap = false;
    bool hasRenderTo3D = false;
    bool refusesMipmappedCubeRenderTextures = false;
    bool refusesMipmapped3DRenderTextures = false;
    // Shadow-map render textures (format 3) that compare depth natively.
    bool hasNativeShadowMap = false;
    // Soft (filtered) shadows are refused on this device.
    bool disableSoftShadows = false;
    // A render texture's depth surface can be sampled, unless the driver is known to get it wrong.
    bool hasRenderTextureDepthSampling = false;
    bool refusesRenderTextureDepthSampling = false;
    // Multisampled surfaces resolve on their own when sampled, without a separate resolve surface.
    bool hasMultisampleAutoResolve = false;
    bool hasFilterableDepthTextures = false;
    bool isES;
    bool has3DTextures;
    // 1 restricted, 2 full.
    int32_t npotSupport;
    // On restricted devices, compressed textures need power-of-two sides.
    bool compressedTexturesNeedPowerOfTwo = false;
    // Images loaded at run time may be kept compressed.
    bool hasCompressedImageLoading = false;
    int32_t npotRenderTargets;
    bool hasComputeShaders;
    bool hasInstancing;
    // When false a clear of a partial viewport inside a pass draws a quad.
    bool clearHonoursViewport;
    // Every target clear draws a quad instead of using the device clear.
    bool clearWithQuadAlways = false;
    bool hasRenderToTexture;
    // The render loops of the legacy light pre-pass and of deferred shading can run.
    bool hasPrePassRenderLoop = false;
    bool hasDeferredShading = false;
    // The deferred paths can resolve the depth buffer they drew into a texture of their own, so
    // the camera need not render a separate depth texture for them.
    bool hasDeferredDepthTexture = false;
    // The albedo and specular G-buffer targets keep linear contents in the linear colour space.
    bool hasLinearGBufferTargets = false;
    // Above 0 when render textures can serve image effects.
    int32_t renderTextureLevel;
    bool hasDepthRenderTextures;
    bool has3DRandomWrite;
    bool hasStencil;
    bool hasShadowCompare;
    bool hasDepthCubemaps;
    bool hasDepthTextures;
    bool hasDepthStencilTextures;
    bool hasDepthCompareSampling;
    bool hasTwoSidedStencil;
    bool isDesktopGL;
    bool hasTransformFeedback;
    bool hasHalfVertexFormat;
    bool hasSparseTextures;
    bool isES2;
    // Immediate drawing writes into the dynamic vertex buffer (else into the drawer's own buffer).
    bool useDynamicVBOForImmediate;
    // Vertex inputs are numbered attributes 12 and up rather than the fixed targets.
    bool hasNumberedVertexAttributeTargets;
    // Quad lists are drawn as they are; otherwise they become two triangles per quad.
    bool hasNativeQuads;
    // Program kinds the device runs beyond what its API level gives.
    bool programKindFlags[3];

    // What the OpenGL ES back end found.
    GraphicsCapsGLES gles;

    // OpenGL ES feature level of the context: 1 ES 2.0, 2 ES 3.0, 3 and 4 ES 3.1.
    int32_t esLevel = 0;
    // The context's version.
    int32_t glMajorVersion = 0;
    int32_t glMinorVersion = 0;
    // Set by the back end; the light pre-pass needs 30.
    int32_t capabilityLevel = 20;
};

static_assert(GraphicsCapabilities::DepthSampleCountMaskIndex(2) == GraphicsCapabilities::kSampleCountMaskCount - 1);

// The unsupported-GPU text of the process-wide record ("" when the GPU is supported).
const char* GetUnsupportedGPUText();

// The process-wide record.
GraphicsCapabilities& GetGraphicsCaps();
