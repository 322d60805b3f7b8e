#pragma once

#include "Game/Views/Presentation/CameraEffectBase.h"

#include <cstdint>

namespace KestrumEngine
{
class Material;
class RenderTexture;
class Shader;
}

// A blur of the camera's frame, computed on a copy reduced by a power of two: one reducing pass,
// then two passes per iteration with a growing spread, then a copy to the destination. Every
// temporary comes from the engine's pool and goes back before the frame is done.
class OptimizedBlurEffect : public CameraEffectBase
{
    CORVANE_CLASS(OptimizedBlurEffect, CameraEffectBase)

public:
    // The shader's blur parameter vector: (spread, -spread, 0, 0) in texels of the working size.
    static constexpr char kParameterProperty[] = "_Parameter";
    static constexpr int32_t kReducePass = 0;

    bool PrepareResources() override;
    void OnRenderImage(KestrumEngine::RenderTexture* source, KestrumEngine::RenderTexture* destination);
    void OnDisable();

    // The working size is the source's shifted right by this many bits (0 to 2).
    int32_t shrinkBits = 1;
    float spread = 3.0f;
    int32_t iterations = 2;
    // 0: passes 1 and 2 blur; any other value: passes 3 and 4.
    int32_t passSet = 0;
    KestrumEngine::Shader* effectShader = nullptr;
    KestrumEngine::Material* effectMaterial = nullptr;
};
