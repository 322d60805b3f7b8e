#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinAmountView;

// The HUD's coin total: it follows the wallet's coins and, when they change, rolls the coin label
// from the amount shown to the new one over a short time along an ease-in-out curve instead of
// jumping. The label itself (the coin type's units and icon) is the coin-amount view.
class CoinCounter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinCounter, KestrumEngine::CorvaneBehaviour)

public:
    // Shows the wallet's coins at once (no roll).
    void OnEnable() { Snap(); }
    void Update();
    // The wallet's coin amount.
    static double GetTarget();
    void SetValue(double value);
    void Snap() { SetValue(GetTarget()); }
    // One frame of the roll: a new target restarts it from the amount shown at that moment.
    void Tick(float seconds);

    static constexpr float kRollSeconds = 1.5f;

    CoinAmountView* view = nullptr;
    double fromValue = 0.0;
    double targetValue = 0.0;
    double shownValue = 0.0;
    float elapsed = 0.0f;
    float rollTime = 0.0f;
};
