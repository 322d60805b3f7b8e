#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class HeroModel;
class HeroStage;
namespace KestrumEngine
{
class Canvas;
class SpriteRenderer;
class Transform;
}

// What a holder shows, kept across model rebuilds: the stage, and a tint and a paused state when
// they were set.
class HeroModelHolderSettings : public corvane::Object
{
    CORVANE_CLASS(HeroModelHolderSettings, corvane::Object)
    HeroStage* stage = nullptr;
    bool hasTint = false;
    KestrumEngine::Color tint{1.0f, 1.0f, 1.0f, 1.0f};
    bool hasPaused = false;
    bool paused = false;
};

// A hero model shown inside a canvas: built for the chosen stage once the holder has started,
// its sprite renderers sorted above the canvas, its tint and paused state kept across rebuilds.
class HeroModelHolder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroModelHolder, KestrumEngine::CorvaneBehaviour)

public:
    using RendererList = System::Collections::Generic::List<KestrumEngine::SpriteRenderer*>;

    static constexpr char kModelLayer[] = "HeroModel";
    static constexpr char kDefaultSortingLayer[] = "Default";
    static constexpr int32_t kBaseOrderWithoutCanvas = 35;
    static constexpr int32_t kOrderAboveCanvas = 10;

    void Awake();
    void Start();
    // Rebuilds the model once started; before that the stage waits for Start.
    void SetStage(HeroStage* stage);
    void SetTint(KestrumEngine::Color colour);
    void SetPaused(bool paused);
    void Stop() { started = false; }

    // Gives the model the prefab's scale and the model layer, sorts every sprite renderer of it
    // (inactive ones too) by its own order above the canvas (or above the default base), and
    // activates it.
    static RendererList* SetupRenderers(KestrumEngine::Canvas* canvas, HeroModel* model, KestrumEngine::Object* prefab);

    KestrumEngine::Transform* modelParent = nullptr;
    HeroModelHolderSettings* settings = nullptr;
    bool started = false;
    HeroModel* model = nullptr;
    HeroStage* currentStage = nullptr;
    RendererList* renderers = nullptr;

private:
    HeroModelHolderSettings* Settings();
    void Rebuild(HeroStage* stage);
};
