/*
 * Checks three decisions made from the graphics caps: whether a context's version is high enough,
 * whether the light pre-pass path is available, and what text the user sees for a refused GPU. The
 * first two run on fresh caps objects, so their cases cannot affect each other. The last works on
 * the global caps, because GetUnsupportedGPUText takes no argument, and must restore them.
 */
#include "Runtime/GraphicsDevice/GfxDeviceCreation.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
TEST(GraphicsAPIRequirementTests, OldContextsAreRefusedWithTheVersionFound)
{
    struct Case
    {
        int32_t renderer;
        int32_t esLevel;
        int32_t major;
        int32_t minor;
        const char* message;
    };
    // An empty message means accepted. For the ES 3 renderer, esLevel 2 asks for 3.0, 3 for 3.1,
    // and 0 for nothing. The major number decides first, so 2.9 is below 3.0 despite its minor 9.
    // A major version of 0 gets a text without any version number.
    const Case cases[] = {
        {kGfxRendererOpenGLES3x, 2, 3, 0, ""},
        {kGfxRendererOpenGLES3x, 2, 0, 0, "Your GPU (Test GPU) or driver doesn't support OpenGL ES 3"},
        {kGfxRendererOpenGLES3x, 2, 2, 9,
         "OpenGL ES 3.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 2.9"},
        {kGfxRendererOpenGLES20, 1, 2, 0, ""},
        {kGfxRendererOpenGLES20, 1, 1, 9,
         "OpenGL ES 2.0 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 1.9"},
        {kGfxRendererOpenGLES3x, 3, 3, 0,
         "OpenGL ES 3.1 is required. Your GPU (Test GPU) or OpenGL ES drivers only supports OpenGL 3.0"},
        {kGfxRendererOpenGLES3x, 4, 3, 1, ""},
        {kGfxRendererOpenGLES3x, 0, 0, 0, ""},
        {kGfxRendererOpenGLESHigh, 0, 3, 1,
         "OpenGL 3.2 is required. Your GPU (Test GPU) or OpenGL drivers only supports OpenGL 3.1"},
        {kGfxRendererOpenGLESHigh, 0, 3, 2, ""},
        {kGfxRendererMetal, 1, 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        auto caps = std::make_unique<GraphicsCapabilities>();
        caps->rendererString = "Test GPU";
        caps->esLevel = c.esLevel;
        caps->glMajorVersion = c.major;
        caps->glMinorVersion = c.minor;
        EXPECT_EQ(caps->CheckAPIRequirement(c.renderer), c.message)
            << "renderer " << c.renderer << " level " << c.esLevel << " version " << c.major << "." << c.minor;
    }
}

TEST(GraphicsAPIRequirementTests, LightPrePassNeedsLevelFeaturesAndMemory)
{
    struct Case
    {
        int32_t level;
        bool features;
        int32_t memoryMB;
        bool prePass;
    };
    // 450 MB is the lowest amount that passes and 449 fails, yet 0 passes too, so zero must not be
    // treated as a small amount.
    const Case cases[] = {
        {30, true, 450, true},   {30, true, 0, true},      {30, true, 449, false},
        {29, true, 4096, false}, {30, false, 4096, false},
    };
    for (const Case& c : cases)
    {
        auto caps = std::make_unique<GraphicsCapabilities>();
        caps->capabilityLevel = c.level;
        caps->hasRenderToTexture = true;
        caps->hasDepthRenderTextures = true;
        caps->hasStencil = c.features;
        caps->supportsRenderTextureFormat[2] = true;
        // Set to true beforehand so that the check below proves the computation clears it,
        // whatever it decides about the pre-pass.
        caps->hasDeferredShading = true;
        caps->ComputeRenderingPathSupport(c.memoryMB);
        EXPECT_EQ(caps->hasPrePassRenderLoop, c.prePass) << c.level << " " << c.features << " " << c.memoryMB;
        EXPECT_FALSE(caps->hasDeferredShading);
    }
    EXPECT_EQ(GraphicsCapabilities().capabilityLevel, 20);
}
}

TEST(GraphicsAPIRequirementTests, ARefusedContextBecomesTheUnsupportedGPUText)
{
    GraphicsCapabilities& caps = GetGraphicsCaps();
    const GraphicsCapabilities saved = caps;
    caps.rendererString = "Old GPU";
    caps.esLevel = 2;
    caps.glMajorVersion = 0;
    caps.glMinorVersion = 0;
    // The text is stored, not worked out on request, so it has to be computed again after the
    // version fields change.
    caps.apiRequirementText = caps.CheckAPIRequirement(kGfxRendererOpenGLES3x);
    EXPECT_STREQ(GetUnsupportedGPUText(), "Your GPU (Old GPU) or driver doesn't support OpenGL ES 3");

    caps.glMajorVersion = 3;
    caps.apiRequirementText = caps.CheckAPIRequirement(kGfxRendererOpenGLES3x);
    EXPECT_STREQ(GetUnsupportedGPUText(), "");
    // Reached even when a check above fails, because EXPECT, unlike ASSERT, does not leave the
    // test.
    caps = saved;
}
