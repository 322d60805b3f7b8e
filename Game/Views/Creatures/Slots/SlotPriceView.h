#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class CurrencyAddedEvent;
class CurrencySpentEvent;
class Selectable;
class Text;
namespace System
{
class MulticastDelegate;
}

// The price of the next slot, the one after it, and the button that buys the next.
class SlotPriceView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SlotPriceView, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // The buy button is interactable when the currency pays the next slot and a slot is useful.
    void Refresh();
    void OnSpent(CurrencySpentEvent*) { Refresh(); }
    void OnAdded(CurrencyAddedEvent*) { Refresh(); }
    // The buy button's handler.
    static void BuySlot();
    // The form of BuySlot a button's stored listener binds: listeners call instance methods only.
    void OnBuyClicked() { BuySlot(); }

    ::Text* priceText = nullptr;
    ::Text* nextPriceText = nullptr;
    ::Selectable* buyButton = nullptr;

private:
    System::MulticastDelegate* spentHandler = nullptr;
    System::MulticastDelegate* addedHandler = nullptr;
    System::MulticastDelegate* boughtHandler = nullptr;
};
