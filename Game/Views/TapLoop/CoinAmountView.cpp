/*
 * Writes a coin amount and its coin's icon into the UI, and rewrites them when the coins' unit may
 * have changed. SetAmount does all the drawing; Refresh and OnEnable call it again with the stored
 * amount. While enabled, the view sits in two static delegate lists through one handler, which
 * OnDisable takes out again.
 */
#include "Game/Views/TapLoop/CoinAmountView.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Images/Image.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

void CoinAmountView::OnEnable()
{
    // The handler is built once and kept, so that OnDisable removes the very delegate that was
    // added here.
    if (refreshHandler == nullptr)
        refreshHandler = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<CoinAmountView>().FindMethod("Refresh", 0)));
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(Currency::Refreshed, refreshHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Combine(PlayerProgress::ResetDone, refreshHandler));
    // The unit may have changed while the view was disabled and heard nothing, so the old amount
    // is written again.
    SetAmount(true, shownAmount);
    // One more write on the next amount, even when it equals the shown one.
    dirty = true;
}

void CoinAmountView::OnDisable()
{
    Currency::Refreshed =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(Currency::Refreshed, refreshHandler));
    PlayerProgress::ResetDone =
        static_cast<System::Action*>(System::MulticastDelegate::Remove(PlayerProgress::ResetDone, refreshHandler));
}

void CoinAmountView::Refresh()
{
    // Forced, because the amount is the same as before and only its unit or text may differ.
    SetAmount(true, shownAmount);
}

void CoinAmountView::SetAmount(bool force, double x)
{
    if (x == shownAmount && !force && !dirty)
        return;
    shownAmount = x;
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    Currency& coins = corvane::Required(corvane::Required(progress.get_Wallet()).get_Coins());
    int32_t index = coins.get_UnitTier();
    // With autoTier the higher tier wins: a wallet at tier 2 and an amount that reaches tier 3
    // give 3, while an amount at tier 1 still shows in tier 2.
    if (autoTier)
        index = std::max(coins.DisplayTierOf(x), index);
    CoinType& type = corvane::Required(corvane::Required(CoinTypes::get_Table()).At(index));
    static corvane::String* const noCoinsKey = corvane::String::New(kNoCoinsKey);
    // Zero and negative amounts get the localized text instead of a number; the icon is still set.
    corvane::Required(label).set_text(x > 0.0 ? type.Format(true, x) : Localization::Get(noCoinsKey));
    corvane::Required(icon).set_sprite(dynamic_cast<KestrumEngine::Sprite*>(type.icon));
    dirty = false;
}

CORVANE_DEFINE_CLASS(CoinAmountView, GameAssembly, "", "CoinAmountView", corvane::kClassPublic,
                     CORVANE_FIELD(label, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(autoTier, corvane::kFieldPublic), CORVANE_FIELD(shownAmount, corvane::kFieldPrivate),
                     CORVANE_FIELD(dirty, corvane::kFieldPrivate),
                     CORVANE_FIELD(refreshHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(SetAmount), CORVANE_METHOD(Refresh))
