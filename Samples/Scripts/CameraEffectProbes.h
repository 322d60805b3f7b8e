#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Material;
class RenderTexture;
}

namespace Showcase
{
// A camera filter of the camera effects sample: the frame through the rotation blit of the
// material, turned by the angle (degrees) inside the ellipse of the centre and radius.
class RotationBlitProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(RotationBlitProbe, KestrumEngine::CorvaneBehaviour)

    void OnRenderImage(KestrumEngine::RenderTexture* source, KestrumEngine::RenderTexture* destination);

    KestrumEngine::Material* material = nullptr;
    float angle = 40.0f;
    KestrumEngine::Vector2 centre = KestrumEngine::Vector2(0.5f, 0.5f);
    KestrumEngine::Vector2 radius = KestrumEngine::Vector2(0.3f, 0.3f);
};

// A camera filter that copies the frame and draws one-pixel strips along its edges with the
// material.
class BorderLinesProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BorderLinesProbe, KestrumEngine::CorvaneBehaviour)

    void OnRenderImage(KestrumEngine::RenderTexture* source, KestrumEngine::RenderTexture* destination);

    KestrumEngine::Material* material = nullptr;
};
}
