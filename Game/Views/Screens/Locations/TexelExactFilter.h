#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class SpriteRenderer;
}

// Samples a sprite's texture texel by texel while the camera shows each texel on exactly one pixel,
// and bilinear otherwise. The picture is the same either way (a pixel centre on a texel centre takes
// that texel's colour under both filters), but a point-sampled opaque sprite is one the software
// rasterizer copies instead of filtering every pixel: for a location's full-view backdrop that is
// most of the frame's drawing.
class TexelExactFilter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TexelExactFilter, KestrumEngine::CorvaneBehaviour)

public:
    void LateUpdate();
    // True when a sprite of the size in texels, shown by the camera at the size in pixels with its
    // lower left corner at the pixel position, puts every texel on exactly one pixel.
    static bool MapsTexelsToPixels(KestrumEngine::Vector2 sizeInTexels, KestrumEngine::Vector2 sizeInPixels,
                                   KestrumEngine::Vector2 cornerPixel);

    // The orthographic camera that shows the sprite.
    KestrumEngine::Camera* camera = nullptr;
    // The sprite's renderer; the component's own when not given.
    KestrumEngine::SpriteRenderer* spriteRenderer = nullptr;

private:
    bool ShowsTexelsOnPixels();

    // The filter last given to the texture; -1 before the first frame.
    int32_t appliedFilter = -1;
};
