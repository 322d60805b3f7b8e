#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class PanelVisibility;
class Text;
namespace KestrumEngine
{
class Animator;
class GameObject;
class Transform;
}

// The stage scene's power dial: a needle that turns towards the player's power ratio, a panel lit
// once the dial is unlocked and the player is strong enough, and a highlight from the strength that
// lets stages be skipped on.
class PowerGauge : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PowerGauge, KestrumEngine::CorvaneBehaviour)

public:
    void Update() { Refresh(); }
    void Refresh();
    // Degrees about z for a power ratio: 0 to -35 up to the skipping strength, on to -180 at 2.5.
    static float NeedleAngle(float ratio);

    // The id flag that unlocks the dial.
    static constexpr int32_t kUnlockFlag = 15;
    static constexpr float kPanelRatio = 0.6f;
    static constexpr float kSkipRatio = 0.9f;
    static constexpr float kTopRatio = 2.5f;
    static constexpr char kUnlockedParameter[] = "Unlocked";
    static constexpr char kRatioParameter[] = "Power";
    static constexpr char kRatioFormat[] = "0.00";

    ::Text* valueText = nullptr;
    PanelVisibility* panel = nullptr;
    KestrumEngine::Transform* needle = nullptr;
    KestrumEngine::GameObject* highlight = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    float turnSpeed = 10.0f;
    float lastValue = -1.0f;
};
