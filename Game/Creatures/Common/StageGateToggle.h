#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Animator;
class Component;
}

// A battle-scene piece shown from the threshold stage on, with an animator flag that mirrors a flag
// of the content on screen.
class StageGateToggle : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(StageGateToggle, KestrumEngine::CorvaneBehaviour)

public:
    // Init, so that the flag can be set from the first frame on.
    void Awake() { Init(); }
    void OnEnable() { RefreshGate(); }

    void Init();
    // Nothing until the animator is there and initialised.
    void SetFlag(bool value);
    void ClearFlag() { SetFlag(false); }
    // The gated object is active exactly when the current stage has reached the threshold stage.
    void RefreshGate();

    static constexpr char kFlagParameter[] = "IsActive";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::Component* gatedObject = nullptr;
    int32_t flagHash = 0;
};
