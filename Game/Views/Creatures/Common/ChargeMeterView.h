#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Slider;
namespace System
{
class MulticastDelegate;
}
namespace KestrumEngine
{
class Animator;
}

// Shows the charge meter: a fill control and an animator float follow its fraction while a stat
// bonus of the meter (stat 42 or 43 above 1) is in force, which an animator bool shows; the
// meter's emptying fires an animator trigger.
class ChargeMeterView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChargeMeterView, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update();
    void RefreshBoost();
    void Trigger();
    void ResetTrigger();

    static constexpr char kFillParameter[] = "Charge";
    static constexpr char kBoostParameter[] = "ChargeBoost";
    static constexpr char kEmptiedTrigger[] = "ChargeEmptied";

    KestrumEngine::Animator* animator = nullptr;
    Slider* fillControl = nullptr;
    float lastShown = -1.0f;
    bool boostShown = false;

    System::MulticastDelegate* emptiedHandler = nullptr;
    System::MulticastDelegate* statsHandler = nullptr;
};
