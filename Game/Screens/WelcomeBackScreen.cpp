/*
 * Shows the offline earnings on offer, and collects them into the wallet when the button is
 * pressed. Setup reads the offer into the fields, StartAnimation shows the full amount and fills
 * the bar, and Collect leads through Close to the CollectSequence coroutine, which credits the
 * coins and closes the screen after a short delay. Refresh runs the setup again when
 * OfflineEarnings raises Ready. The closing flag ties these together: it keeps a second press from
 * collecting again and StartAnimation from disturbing a running close.
 */
#include "Game/Screens/WelcomeBackScreen.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/GameData/GameData.h"
#include "Game/SceneFlow/CoinTypes.h"
#include "Game/Scenes/Progress/OfflineEarnings.h"
#include "Game/Screens/ScreenLoader.h"
#include "Game/Screens/TimeFormat.h"
#include "Game/Services/EventSubscription.h"
#include "Game/Services/GameLog.h"
#include "Game/Stats/PlayerStats.h"
#include "Game/TapLoop/CoinType.h"
#include "Game/TapLoop/NumberFormat.h"
#include "Game/TapLoop/RewardEffects.h"
#include "Game/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "UISystem/Controls/Button.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <algorithm>

namespace
{
using KestrumEngine::Object;

OfflineEarnings& Earnings()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_OfflineState());
}

PlayerStats& Stats()
{
    return corvane::Required(corvane::Required(Game::get_Progress()).get_Stats());
}

void ShowOn(::Text* label, corvane::String* text)
{
    if (Object::op_Implicit(label))
        label->set_text(text);
}

void ShowObject(::Text* label, bool shown)
{
    if (Object::op_Implicit(label))
        label->get_gameObject()->SetActive(shown);
}
}

void WelcomeBackScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

bool WelcomeBackScreen::IsShowing()
{
    SceneScreen* screen = ScreenLoader::GetScreen(get_StaticSceneName());
    // The screen is tested for being alive before its visibility is read, since the loader may
    // have none to give.
    return Object::op_Implicit(screen) && screen->get_IsVisible();
}

corvane::String* WelcomeBackScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void WelcomeBackScreen::OnStart()
{
    unloadUnusedAssets = false;
    // Refresh is looked up by name and without parameters, so it must stay registered in the class
    // definition below. The delegate is kept in a field because OnDestroy has to disconnect the
    // same one.
    readyHandler = System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                                  *corvane::ClassOf<WelcomeBackScreen>().FindMethod("Refresh", 0));
    EventSubscription::Connect(OfflineEarnings::Ready, readyHandler);
    StartAnimation();
}

void WelcomeBackScreen::OnClosed()
{
    if (Closed != nullptr)
        Closed->Invoke();
}

void WelcomeBackScreen::OnDestroy()
{
    // Without this, the Ready event would keep a handler bound to a destroyed screen.
    EventSubscription::Disconnect(OfflineEarnings::Ready, readyHandler);
    SceneScreen::OnDestroy();
}

void WelcomeBackScreen::Setup()
{
    coinType = CoinTypes::GetCurrent(CoinTypes::get_Table());
    OfflineEarnings& earnings = Earnings();
    if (!earnings.get_Available())
    {
        // Set before the close, so that StartAnimation and Close return early on a screen that has
        // no offer.
        closing = true;
        CloseNow(false);
        return;
    }
    if (Object::op_Implicit(collectButton))
        collectButton->set_interactable(true);
    UpdateDuration();
    amount = earnings.get_Amount();
    // A stat of zero or below would make the base infinite or no number: it counts as 1.
    const double multiplier = Stats().GetStat(kOfferMultiplierStat);
    // An offer of 300 under a stat of 3 has a base of 100.
    baseAmount = amount / (multiplier > 0.0 ? multiplier : 1.0);
    // The labels start from zero; StartAnimation then puts the full offer on them.
    shownAmount = 0.0;
    timeBonus = earnings.get_TimeBonus();
    hasTimeBonus = timeBonus > 0.0;
    ShowObject(timeBonusLabel, hasTimeBonus);
    // The purchase count the bonus needs is not kept yet: no purchase bonus is shown.
    purchaseBonus = 0.0;
    // While this is false, both UpdateAmounts and CollectSequence leave the purchase bonus out.
    hasPurchaseBonus = false;
    ShowObject(purchaseBonusLabel, hasPurchaseBonus);
    UpdateAmounts();
    // Both times are in seconds, and StartAnimation divides one by the other for the bar. The cap
    // is the tuning value plus the player's stat, so the stat adds seconds and does not multiply.
    awaySeconds = earnings.get_AwayTime().get_TotalSeconds();
    maxAwaySeconds =
        corvane::Required(corvane::Required(GameData::get_Instance()).tuningTable).GetValueAt(kAwayCapRow) +
        Stats().GetStat(kAwayCapStat);
}

void WelcomeBackScreen::Refresh()
{
    // Cleared first so that a new offer can be collected; Setup sets it again when there is none.
    closing = false;
    Setup();
}

void WelcomeBackScreen::StartAnimation()
{
    // CollectSequence may be running during a close, and StopAllCoroutines below would cut it off
    // before the coins are credited or the screen closed.
    if (closing)
        return;
    StopAllCoroutines();
    shownAmount = Earnings().get_Amount();
    UpdateAmounts();
    if (Object::op_Implicit(fillBar))
    {
        // 1800 seconds away against a cap of 7200 fill a quarter of the bar. 60 seconds would fill
        // less than a hundredth and are raised to the smallest fill of 0.1. A cap of zero or below
        // shows a full bar, which also avoids the division.
        const double share = maxAwaySeconds > 0.0 ? NumberFormat::Clamp01(awaySeconds / maxAwaySeconds) : 1.0;
        fillBar->set_value(static_cast<float>(std::max(kSmallestBarFill, share)));
    }
    UpdateDuration();
}

void WelcomeBackScreen::UpdateAmounts()
{
    CoinType& type = corvane::Required(coinType);
    ShowOn(amountLabel, type.Format(true, shownAmount));
    // The bonus is shown as the extra coins, not as the sum: 1000 coins with a bonus of 0.5 show
    // 500 here.
    if (hasTimeBonus)
        ShowOn(timeBonusLabel, type.Format(true, shownAmount * timeBonus));
    if (hasPurchaseBonus)
        ShowOn(purchaseBonusLabel, type.Format(true, shownAmount * purchaseBonus));
}

void WelcomeBackScreen::UpdateDuration()
{
    ShowOn(durationLabel, TimeFormat::FormatDuration(Earnings().get_AwayTime(), kDurationUnits));
}

void WelcomeBackScreen::Collect()
{
    // Brings the labels and the bar to their final state before the close begins; on a second
    // press it returns at once, as Close does.
    StartAnimation();
    Close(true);
}

void WelcomeBackScreen::Close(bool collect)
{
    // A second press while the close runs collects nothing more.
    if (closing)
        return;
    closing = true;
    if (!collect)
    {
        CloseNow(false);
        return;
    }
    if (Object::op_Implicit(collectButton))
        collectButton->set_interactable(false);
    StartCoroutine(CollectSequence());
}

corvane::Enumerator WelcomeBackScreen::CollectSequence()
{
    OfflineEarnings& earnings = Earnings();
    // The offer is checked again here, because it may have gone since Setup read it, and then
    // nothing must be credited.
    if (!earnings.get_Available())
    {
        CloseNow(false);
        co_return;
    }
    double total = 0.0;
    earnings.Collect(total);
    const bool doubled = earnings.get_Doubled();
    // The bonuses are shares that add up before they are applied once: 1000 coins with a time
    // bonus of 0.5 become 1500. They come from the fields Setup filled, so the payout matches the
    // labels.
    const double bonus = (hasTimeBonus ? timeBonus : 0.0) + (hasPurchaseBonus ? purchaseBonus : 0.0);
    if (bonus > 0.0)
        total += bonus * total;
    // Credited the way every coin reward is, so that the wallet's store holds it before the next kill.
    RewardEffects::CreditCoins(total);
    GameLog::Info(corvane::String::Concat(
        corvane::String::Concat(corvane::String::New(kCollectedLogBefore), NumberFormat::ToInvariantText(total)),
        corvane::String::New(kCollectedLogAfter)));
    // Listeners get the total with the bonuses, after the wallet has been credited.
    if (EarningsCollected != nullptr)
        EarningsCollected->Invoke(CollectedEarnings::New(total, earnings.get_AwayTime(), doubled));
    // The coins are already credited, so this wait only delays the closing animation.
    co_yield KestrumEngine::WaitForSeconds::New(kCloseDelaySeconds);
    CloseAnimated(true);
}

CORVANE_DEFINE_CLASS(
    WelcomeBackScreen, GameAssembly, "", "WelcomeBackScreen", corvane::kClassPublic,
    CORVANE_FIELD(durationLabel, corvane::kFieldPublic), CORVANE_FIELD(amountLabel, corvane::kFieldPublic),
    CORVANE_FIELD(timeBonusLabel, corvane::kFieldPublic), CORVANE_FIELD(purchaseBonusLabel, corvane::kFieldPublic),
    CORVANE_FIELD(collectButton, corvane::kFieldPublic), CORVANE_FIELD(fillBar, corvane::kFieldPublic),
    CORVANE_FIELD(coinType, corvane::kFieldPrivate), CORVANE_FIELD(baseAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(amount, corvane::kFieldPrivate), CORVANE_FIELD(shownAmount, corvane::kFieldPrivate),
    CORVANE_FIELD(hasTimeBonus, corvane::kFieldPrivate), CORVANE_FIELD(timeBonus, corvane::kFieldPrivate),
    CORVANE_FIELD(hasPurchaseBonus, corvane::kFieldPrivate), CORVANE_FIELD(purchaseBonus, corvane::kFieldPrivate),
    CORVANE_FIELD(awaySeconds, corvane::kFieldPrivate), CORVANE_FIELD(maxAwaySeconds, corvane::kFieldPrivate),
    CORVANE_FIELD(closing, corvane::kFieldPrivate), CORVANE_FIELD(readyHandler, corvane::kFieldPrivate),
    CORVANE_METHOD(get_SceneName), CORVANE_METHOD(Refresh), CORVANE_METHOD(Collect))
