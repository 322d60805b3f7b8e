#pragma once

#include "Game/Views/Presentation/CameraEffectBase.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class RenderTexture;
class Shader;
class Texture;
}

// Lays a texture over the camera's whole frame with one of the overlay shader's blend modes; the
// mode is the shader pass drawn.
class ScreenOverlayEffect : public CameraEffectBase
{
    CORVANE_CLASS(ScreenOverlayEffect, CameraEffectBase)

public:
    static constexpr char kUvTransformProperty[] = "_UvTransform";
    static constexpr char kStrengthProperty[] = "_Strength";
    static constexpr char kOverlayProperty[] = "_Overlay";

    bool PrepareResources() override;
    void OnRenderImage(KestrumEngine::RenderTexture* source, KestrumEngine::RenderTexture* destination);

    // The shader pass: 0 to 4.
    int32_t blendMode = 3;
    float strength = 1.0f;
    KestrumEngine::Texture* overlayTexture = nullptr;
    KestrumEngine::Shader* effectShader = nullptr;
    KestrumEngine::Material* effectMaterial = nullptr;
};
