#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Material;
class Shader;
}

// A lighter base for camera effects of one shader and one material: it switches itself off at its
// start where the device runs no image effects or the shader is missing or does not run here.
class SimpleImageEffectBase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SimpleImageEffectBase, KestrumEngine::CorvaneBehaviour)

public:
    // Hidden and never saved.
    static constexpr int32_t kMaterialHideFlags = 61;

    // Made from the shader on first use, and again after it was destroyed.
    KestrumEngine::Material* get_EffectMaterial();

    void Start();
    void OnDisable();

    KestrumEngine::Shader* shader = nullptr;
    KestrumEngine::Material* effectMaterial = nullptr;
};
