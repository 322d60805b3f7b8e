/*
 * Brings a price button up to date in one call: the amount text, whether it can be pressed, and
 * whether it is visible.
 */
#include "Game/Views/Screens/CoinPriceButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/TapLoop/CoinAmountView.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/Controls/Selectable.h"

void CoinPriceButton::Show(bool visible, bool forceText, double price, double balance)
{
    corvane::Required(amountView).SetAmount(forceText, price);
    Selectable& control = corvane::Required(button);
    // A balance equal to the price is enough: 100 coins buy at 100, 99 do not.
    const bool affordable = balance >= price;
    // Written only on a change, so repeated calls with the same values don't trigger the setter;
    // the alpha below is treated alike.
    if (control.get_interactable() != affordable)
        control.set_interactable(affordable);
    KestrumEngine::CanvasGroup& group = corvane::Required(canvasGroup);
    const float alpha = visible ? 1.0f : 0.0f;
    if (group.get_alpha() != alpha)
        group.set_alpha(alpha);
}

CORVANE_DEFINE_CLASS(CoinPriceButton, GameAssembly, "", "CoinPriceButton", corvane::kClassPublic,
                     CORVANE_FIELD(amountView, corvane::kFieldPublic),
                     CORVANE_FIELD(canvasGroup, corvane::kFieldPublic), CORVANE_FIELD(button, corvane::kFieldPublic),
                     CORVANE_METHOD(Show))
