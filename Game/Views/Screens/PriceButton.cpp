/*
 * Keeps a price button in step with the cost and balance passed to Show, remembering the last
 * written cost so that the text is formatted only when needed.
 */
#include "Game/Views/Screens/PriceButton.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "UISystem/Controls/Selectable.h"
#include "UISystem/Text/Text.h"

void PriceButton::Show(bool visible, bool forced, double cost, double balance)
{
    // hasShownCost covers the first call: shownCost starts at 0, so a first price of 0 would
    // otherwise look unchanged and never be written.
    if (KestrumEngine::Object::op_Implicit(priceText) && (forced || !hasShownCost || shownCost != cost))
    {
        priceText->set_text(NumberFormat::FormatShort(corvane::String::New(kPriceFormat), cost));
        shownCost = cost;
        hasShownCost = true;
    }
    if (KestrumEngine::Object::op_Implicit(selectable))
        selectable->set_interactable(cost <= balance);
    if (KestrumEngine::Object::op_Implicit(canvasGroup))
        canvasGroup->set_alpha(visible ? 1.0f : 0.0f);
}

CORVANE_DEFINE_CLASS(PriceButton, GameAssembly, "", "PriceButton", corvane::kClassPublic,
                     CORVANE_FIELD(priceText, corvane::kFieldPublic), CORVANE_FIELD(canvasGroup, corvane::kFieldPublic),
                     CORVANE_FIELD(selectable, corvane::kFieldPublic), CORVANE_FIELD(shownCost, corvane::kFieldPrivate),
                     CORVANE_FIELD(hasShownCost, corvane::kFieldPrivate), CORVANE_METHOD(Show))
