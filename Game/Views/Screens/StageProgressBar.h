#pragma once

#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Graphic;
class StagePlay;
class StagePlayEvent;
class Text;
namespace KestrumEngine
{
class GameObject;
namespace UI
{
class Image;
}
}

// The HUD's stage bar: the current stage, the next target stage (the next milestone, or the
// checkpoint when it comes first, or the last stage) and the progress towards it since the previous
// milestone, with markers for a checkpoint or a milestone target. Stages of other groups leave it
// as it is.
class StageProgressBar : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageProgressBar, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void OnLocationAttached(StagePlay* play);
    void Refresh();

    // A filled image: its fill amount is the progress.
    KestrumEngine::UI::Image* bar = nullptr;
    Text* currentText = nullptr;
    Text* targetText = nullptr;
    KestrumEngine::GameObject* notReachedObject = nullptr;
    KestrumEngine::GameObject* checkpointObject = nullptr;
    KestrumEngine::GameObject* milestoneObject = nullptr;
    StagePlayEvent* attachedHandler = nullptr;
};

// Switches a graphic between two colours.
class ColorSwap : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ColorSwap, KestrumEngine::CorvaneBehaviour)

public:
    void SetA();
    void SetB();

    Graphic* graphic = nullptr;
    KestrumEngine::Color colourA{1.0f, 1.0f, 1.0f, 1.0f};
    KestrumEngine::Color colourB{1.0f, 1.0f, 1.0f, 1.0f};
};
