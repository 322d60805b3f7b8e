/*
 * Holds the one capabilities record of the process and picks the message shown for a GPU that
 * cannot be used. The constructor gives each flag and number a start value, and whoever fills the
 * record in later does so through the reference from GetGraphicsCaps. GetUnsupportedGPUText reads
 * that same record, so its answer depends on what has been stored by then.
 */
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

// Every number, flag and table starts at zero (no feature until a back end reports it), except
// immediate drawing through the dynamic vertex buffer and the colour default stream.
GraphicsCapabilities::GraphicsCapabilities()
    : supportsLinearRendering(false),
      unsupportedGPUText(""),
      shaderCaps(0),
      extraVertexChannelMask(0x4),
      videoMemoryMB(0.0f),
      noTargetProjectionFlip(false),
      maxAnisotropy(0),
      maxCombinedTextureUnits(0),
      maxTextureImageUnits(0),
      maxTextureBindings(0),
      maxTextureSize(0),
      maxCubeMapSize(0),
      maxRenderbufferSize(0),
      maxColorAttachments(0),
      maxRenderTextureSize(0),
      notES2(false),
      hasAnisotropicFiltering(false),
      hasTextureLodBias(false),
      hasTextureMaxLevel(false),
      hasStereo(false),
      hasMultisampling(false),
      hasMultisampleRenderToTexture(false),
      hasSelfColorBlendFactors(false),
      hasSeparateAlphaBlend(false),
      hasExtendedBlendOps(false),
      hasBlendMinMax(false),
      hasLogicBlendOps(false),
      hasAdvancedBlend(false),
      hasAdvancedBlendCoherent(false),
      hasS3TC(false),
      hasTimerQuery(false),
      hasMipmappedRenderTextures(false),
      textureFormatSupport{},
      supportsRenderTextureFormat{},
      randomWriteFormatSupport{},
      sampleCountMasks{},
      isES(false),
      has3DTextures(false),
      npotSupport(0),
      npotRenderTargets(0),
      hasComputeShaders(false),
      hasInstancing(false),
      clearHonoursViewport(false),
      hasRenderToTexture(false),
      renderTextureLevel(0),
      hasDepthRenderTextures(false),
      has3DRandomWrite(false),
      hasStencil(false),
      hasShadowCompare(false),
      hasDepthCubemaps(false),
      hasDepthTextures(false),
      hasDepthStencilTextures(false),
      hasDepthCompareSampling(false),
      hasTwoSidedStencil(false),
      isDesktopGL(false),
      hasTransformFeedback(false),
      hasHalfVertexFormat(false),
      hasSparseTextures(false),
      isES2(false),
      useDynamicVBOForImmediate(true),
      hasNumberedVertexAttributeTargets(false),
      hasNativeQuads(false),
      programKindFlags{false, false, false},
      gles()
{
}

// Built on the first call, so it can be used during static initialisation of other files. The
// language guards only that construction; later reads and writes of the shared record are not
// synchronised here.
GraphicsCapabilities& GetGraphicsCaps()
{
    static GraphicsCapabilities caps;
    return caps;
}

const char* GetUnsupportedGPUText()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    // The API requirement message wins over the general text. The pointer belongs to the string in
    // the record and is good only until that string changes.
    if (!caps.apiRequirementText.empty())
        return caps.apiRequirementText.c_str();
    const char* text = caps.unsupportedGPUText;
    // A null text is replaced, so callers can print the result without a check.
    return text != nullptr ? text : "";
}
