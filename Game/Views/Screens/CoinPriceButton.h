#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CoinAmountView;
class Selectable;
namespace KestrumEngine
{
class CanvasGroup;
}

// A price in coins on a button that can be pressed only when the player can pay it; shown or
// faded out by a flag.
class CoinPriceButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CoinPriceButton, KestrumEngine::CorvaneBehaviour)

public:
    void Show(bool visible, bool forceText, double price, double balance);

    CoinAmountView* amountView = nullptr;
    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    Selectable* button = nullptr;
};
