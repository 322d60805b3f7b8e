#pragma once

#include <cstdint>

// The OpenGL back end's API level: 1 ES 2.0; 2, 3, 4 ES 3.0, 3.1 and 3.1 with the extension pack;
// 5 unassigned; 6 and 7 core GL 3.2 and 3.3; 8 to 13 core GL 4.0 to 4.5. Code tests level
// ranges, not version numbers.
enum GfxDeviceLevelGL : uint32_t
{
    kGfxLevelES2 = 1,
    kGfxLevelES3 = 2,
    kGfxLevelES31 = 3,
    kGfxLevelES31AEP = 4,
    kGfxLevelUnassigned = 5,
    kGfxLevelCore32 = 6,
    kGfxLevelCore33 = 7,
    kGfxLevelCore40 = 8,
    kGfxLevelCore41 = 9,
    kGfxLevelCore43 = 11,
    kGfxLevelCore44 = 12,
    kGfxLevelCore45 = 13,
};

inline bool IsGfxLevelES(uint32_t level)
{
    return level >= kGfxLevelES2 && level <= kGfxLevelES31AEP;
}
inline bool IsGfxLevelES2(uint32_t level)
{
    return level == kGfxLevelES2;
}
inline bool IsGfxLevelES3(uint32_t level)
{
    return level >= kGfxLevelES3 && level <= kGfxLevelES31AEP;
}
inline bool IsGfxLevelES31(uint32_t level)
{
    return level == kGfxLevelES31 || level == kGfxLevelES31AEP;
}
inline bool IsGfxLevelDesktop(uint32_t level)
{
    return level >= kGfxLevelCore32 && level <= kGfxLevelCore45;
}

// What the OpenGL back end found in its context: the level in force, limits, optional features
// and the GPU family, for the driver workarounds.
struct GraphicsCapsGLES
{
    static constexpr int kMaxProgramPrefixes = 10;

    uint32_t level = 0;
    // "force-clamped": trust the level only and skip most extension tests.
    bool forceClamped = false;
    int32_t maxVertexAttribs = 0;
    int32_t maxSamples = 0;
    int32_t hasVertexTextures = 0;
    int32_t maxUniformBufferBindings = 0;
    int32_t maxTransformFeedbackBuffers = 0;
    int32_t maxShaderStorageBufferBindings = 0;
    int32_t maxAtomicCounterBufferBindings = 0;
    int32_t uniformBufferOffsetAlignment = 0;
    int32_t maxVertexUniformComponents = 0;
    int32_t esMajorVersion = 0;
    // Prefixes of the shader programs this level accepts ("gles ", "gles3 ", "glcore ").
    const char* programPrefixes[kMaxProgramPrefixes] = {};
    int32_t programPrefixCount = 0;
    // Render texture format of the default framebuffer: 0, or 4 for 5-6-5 bits.
    uint32_t defaultFramebufferFormat = 0;
    // Buffer-target kind that copies bind: 2 with buffer-to-buffer copies, else 1.
    uint32_t bufferTargetForCopies = 0;
    bool isPowerVR = false;
    bool isMali = false;
    bool isAdreno = false;
    bool isTegra = false;
    bool isIntel = false;
    bool isAMD = false;
    bool isVivante = false;
    bool isNVIDIA = false;
    bool invalidateAtFrameEnd = false;
    bool clearAfterBackbufferBind = false;
    bool hasSRGB = false;
    bool hasTextureSRGBDecode = false;
    bool hasSRGBCompressedDXT = false;
    bool hasSRGBPVRTC = false;
    bool hasES3Compatibility = false;
    bool hasES31Compatibility = false;
    bool hasProgramBinaryCache = false;
    bool hasProgramBinaryRetrievableHint = false;
    bool hasGeometryShaders = false;
    bool hasTessellationShaders = false;
    bool hasUniformBuffers = false;
    bool hasBufferStorage = false;
    bool useUniformBuffers = false;
    bool hasKhrDebug = false;
    bool hasDebugOutput = false;
    bool hasDebugLabel = false;
    bool hasBlitFramebuffer = false;
    bool hasSeparateReadDrawFramebuffers = false;
    uint32_t framebufferTarget = 0;
    bool hasSRGBWriteControl = false;
    bool hasMultisampleBlitScaled = false;
    bool hasDiscardFramebuffer = false;
    bool hasDrawBuffers = false;
    bool workaroundDesktopNoES2Compat = false;
    bool hasDepth24 = false;
    // 0 none, 1 BGRA upload formats, 2 texture swizzle.
    uint32_t textureSwizzleMode = 0;
    bool hasTextureStorage = false;
    bool isGLES = false;
    bool hasHalfFloatLinear = false;
    bool hasFloatLinear = false;
    bool notESLevel = false;
    bool hasMultisampleTextures = false;
    bool hasTextureBaseLevel = false;
    bool hasSeamlessCubemap = false;
    bool hasTextureStorageES2 = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false;
    bool hasMapBufferRange = false;
    bool hasQueryBufferObject = false;
    bool hasCopyBuffer = false;
    bool hasIndirectParameters = false;
    bool hasClearBufferData = false;
    bool hasVertexArrayObjects = false;
    bool hasDrawIndirect = false;
    bool hasMultiDrawIndirect = false;
    bool hasDrawBaseVertex = false;
    bool hasPackedDepthStencil = false;
    bool hasStencilTexturing = false;
    bool hasSyncObjects = false;
    bool isDesktopOrES3 = false;
    bool workaroundAMDGL45 = false;
    bool hasFragmentHighp = false;
    bool hasShaderTextureLod = false;
    bool hasPowerVRLodWorkaround = false;
    bool unbindAfterBufferOps = false;
    bool disableUniformBuffers = false;
    bool skipBinaryCacheWithGeometry = false;
    bool workaroundVivante = false;
    bool rebindArrayBufferWorkaround = false;
    bool hasTextureMaxLevelES2 = false;
    // Buffers bind to the target of their use instead of the copy target.
    bool bufferTargetFromUsage = false;
    bool hasPolygonMode = false;
    bool hasClearDepthf = false;
    bool hasDisjointTimerQuery = false;
    bool useES2Compatibility = false;
    bool hasInternalFormatQuery2 = false;
    bool hasDirectStateAccess = false;
    bool hasDepthNonlinear = false;
    bool hasCoverageSample = false;
    bool hasRenderToMipLevels = false;
    uint32_t glMajorVersion = 0;
    uint32_t glMinorVersion = 0;
};
