#pragma once

#include <cstdint>

class GLCallLayer;
struct GraphicsCapabilities;

// Fills the capabilities and their OpenGL ES block from the layer's context for an API level; the
// level comes back as the one in force (a desktop level above what the context offers is lowered)
// and is stored in the block. Prints the driver's texts and extensions to the console.
void FillGLESCapabilities(GLCallLayer& layer, GraphicsCapabilities& caps, uint32_t& level);

// Which render texture formats the context can render into, by attaching a small texture of each
// to a framebuffer. Needs the layer's translation tables.
void ProbeRenderTextureFormats(GLCallLayer& layer, GraphicsCapabilities& caps);

// Feature tests; a test given the clamped flag answers false at once.
bool HasTextureRGSupport(const GLCallLayer& layer, uint32_t level, bool clamped);
bool HasMultisampledRenderToTexture(const GLCallLayer& layer, bool clamped);
bool HasS3TCCompression(const GLCallLayer& layer, bool clamped);
bool HasTextureStorage(const GLCallLayer& layer, uint32_t level, bool clamped, int32_t esMajorVersion);
bool HasDrawBuffers(const GLCallLayer& layer, uint32_t level);
// Whether a 16 x 16 texture of the render texture format completes a framebuffer.
bool CanAttachRenderTextureFormat(GLCallLayer& layer, int renderTextureFormat);
