#pragma once

class Renderer;
struct Vector4f;

// The realtime global-illumination manager as the rest of the engine calls it. No module of this
// build provides one yet, so its slot (GetEnlightenRuntimeManager) stays empty.
class IEnlighten
{
public:
    // The renderer's realtime emission changed to the colour: its dynamic-lightmap system is told.
    // False when the renderer has no system to update.
    virtual bool UpdateRendererEmission(Renderer& renderer, const Vector4f& emissionColor) = 0;

protected:
    ~IEnlighten() = default;
};
