#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class Component;
}

// Shows its gated object once the current stage has reached the game's threshold stage, and keeps
// an animator flag that the active content sets.
class StageGateToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageGateToggle, KestrumEngine::CorvaneBehaviour)

public:
    void Awake() { Init(); }
    void OnEnable() { RefreshGate(); }
    void Init();
    // Nothing until the animator is set and initialised.
    void SetFlag(bool value);
    void ClearFlag() { SetFlag(false); }
    void RefreshGate();

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Component* gatedObject = nullptr;
    int32_t flagHash = 0;

    // The animator parameter this toggle and the boost indicator set.
    static constexpr char kFlagName[] = "Active";
};
