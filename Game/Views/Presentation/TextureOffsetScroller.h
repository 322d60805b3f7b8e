#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Material;
}

// Slides the texture offset of one of its renderer's own materials at a constant speed.
class TextureOffsetScroller : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TextureOffsetScroller, KestrumEngine::CorvaneBehaviour)

public:
    void Construct();
    void OnEnable() { OnActivate(); }
    void OnDisable() { OnDeactivate(); }
    void Update() { Tick(); }
    void OnActivate();
    void OnDeactivate();
    void Tick();
    // The material of the index from the renderer's own copies; none when out of range.
    void PickMaterial();

    int32_t materialIndex = 0;
    KestrumEngine::Vector2 speed = KestrumEngine::Vector2(0.0f, 1.0f);
    corvane::String* propertyName = nullptr;
    KestrumEngine::Vector2 offset = KestrumEngine::Vector2(0.0f, 0.0f);
    bool wrap = true;
    bool randomStart = false;
    KestrumEngine::Material* material = nullptr;

private:
    corvane::Enumerator PickMaterialAfterFrame();
};

// Steps the main texture window of the renderer's shared material over a grid of cells.
class SpriteSheetAnimator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SpriteSheetAnimator, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Begin(); }
    void Begin();

    int32_t columns = 2;
    int32_t rows = 2;
    float frameRate = 10.0f;
    int32_t cellIndex = 0;

private:
    corvane::Enumerator Animate();
};
