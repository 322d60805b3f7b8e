#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Selectable;
class Text;
namespace KestrumEngine
{
class CanvasGroup;
}

// A button with a coin price: the price text, interactable while the balance pays it, and faded
// out entirely while hidden.
class PriceButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PriceButton, KestrumEngine::CorvaneBehaviour)

public:
    static constexpr char kPriceFormat[] = "0.##";

    // The price text is written when forced or when the cost changed.
    void Show(bool visible, bool forced, double cost, double balance);

    ::Text* priceText = nullptr;
    KestrumEngine::CanvasGroup* canvasGroup = nullptr;
    Selectable* selectable = nullptr;
    double shownCost = 0.0;
    bool hasShownCost = false;
};
