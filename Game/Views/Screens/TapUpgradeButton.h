#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinPriceButton;

// The price of the next tap level against the player's coins; a click buys the level.
class TapUpgradeButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapUpgradeButton, KestrumEngine::CorvaneBehaviour)

public:
    // Every frame: the price and the balance change with every purchase and every coin picked up.
    void Update() { Refresh(); }
    void Refresh();
    static void OnClick();
    // The scene's click target: UI callbacks call instance methods only.
    void Click() { OnClick(); }

    CoinPriceButton* priceView = nullptr;
};
