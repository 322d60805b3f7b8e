#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Material;
class RenderTexture;
}

// Immediate-mode quadrilaterals drawn with every pass of a material into a destination: a plane
// filling a camera's view at a distance, one-pixel border strips, or a rectangle of the screen.
// The texture's v runs from 1 at the first y to 0 at the second; the previously active target is
// not restored.
class EffectQuadDrawer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EffectQuadDrawer, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kIdleLine[] = "EffectQuadDrawer draws only when its drawing routines are called.";

    static void DrawCameraPlane(float distance, KestrumEngine::RenderTexture* source,
                                KestrumEngine::RenderTexture* destination, KestrumEngine::Material* material,
                                KestrumEngine::Camera* camera);
    static void DrawBorderLines(KestrumEngine::RenderTexture* destination, KestrumEngine::Material* material);
    // Corners in 0..1 of the screen.
    static void DrawQuad(float x1, float x2, float y1, float y2, KestrumEngine::RenderTexture* source,
                         KestrumEngine::RenderTexture* destination, KestrumEngine::Material* material);

    void Start();
};
