#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// The stage panel's boss control: shown only while the current stage play is a repeat run, so a
// player who let the boss's time run out always has a way back to it; tapping it ends the repeat
// run, and the stage's boss fight follows.
class BossFightControl : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BossFightControl, KestrumEngine::CorvaneBehaviour)

public:
    void Update();
    // The button's click.
    void FightBoss();

    // Shown and hidden with the repeat run; the control itself stays on an object always active.
    KestrumEngine::GameObject* button = nullptr;
    bool shown = false;

    static constexpr char kShownLine[] = "Boss control: shown in the repeat run";
    static constexpr char kTappedLine[] = "Boss control: the boss is called back";
};
