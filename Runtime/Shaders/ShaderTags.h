#pragma once

#include <cstdint>

// What the texts of the "LIGHTMODE" and "QUEUE" tags mean.
namespace Vellumor
{
// Render paths a pass can feed; kRenderPathNone for passes outside every path (shadow casters...).
enum RenderPath : int32_t
{
    kRenderPathVertex = 0,
    kRenderPathVertexLightmapped = 1,
    kRenderPathForward = 2,
    kRenderPathPrePass = 3,
    kRenderPathDeferred = 4,
    kRenderPathNone = 5,
    kRenderPathCount = 5,
};

enum LightMode : int32_t
{
    kLightModeAlways = 0,
    kLightModeVertex = 1,
    kLightModeVertexLM = 2,
    kLightModeVertexLMRGBM = 3,
    kLightModeForwardBase = 4,
    kLightModeForwardAdd = 5,
    kLightModePrePassBase = 6,
    kLightModePrePassFinal = 7,
    kLightModeShadowCaster = 8,
    kLightModeShadowCollector = 9,
    kLightModeDeferred = 10,
    kLightModeMeta = 11,
    kLightModeCount = 12,
};

// The light modes that count towards a subshader's render-path mask (1-7 and 10).
constexpr uint32_t kRenderPathLightModeMask = 0x4FE;

// The light mode named by the text (any case), or -1.
int32_t FindLightMode(const char* text);
RenderPath GetLightModeRenderPath(int32_t lightMode);

// A queue text: a queue name in any case ("Background", "Geometry", "AlphaTest", "Transparent",
// "Overlay"), optionally followed by a signed decimal offset ("Transparent+1" is 3001). False for
// anything else, a bare number and an offset that does not fit included.
bool ParseQueueName(const char* text, int32_t& queue);
}
