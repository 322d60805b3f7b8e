#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Text;
namespace KestrumEngine
{
class Animator;
}

// The panel that shows the current stage's growth step once the stage values are in play, and
// hides while they are not; it follows the player's progress through the stages while enabled.
class StageValuePanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageValuePanel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    // Again once every object of the scene has woken, the game session among them.
    void Start();
    void OnDisable();
    // With the stage values in play, the label shows the current step and the panel plays its show
    // trigger; otherwise it plays its hide trigger and the label keeps its text. Nothing without a
    // running game.
    void Refresh();

    KestrumEngine::Animator* animator = nullptr;
    ::Text* label = nullptr;
    System::MulticastDelegate* progressHandler = nullptr;

    static constexpr char kShowTrigger[] = "Show";
    static constexpr char kHideTrigger[] = "Hide";
};
