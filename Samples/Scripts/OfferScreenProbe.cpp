/*
 * Each frame with player progress runs the same path: prepare once, watch the screen, then log
 * balances. The screen watcher compares this frame with the last through the open flag, while the
 * controls and balances keep their last shown text and log through LogChange. All of it
 * dereferences Game::progress or follows from it, so Update returns early until that exists.
 */
#include "Samples/Scripts/OfferScreenProbe.h"

#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/Screens/ShopOffer.h"
#include "Game/Views/Screens/OfferScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/ProbeLog.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "UISystem/Controls/Selectable.h"

#include <string>

namespace
{
constexpr char kOfferProbe[] = "OfferScreenProbe";

std::string BalanceText(CurrencyBalances* balances, CurrencyId id)
{
    // The cast drops the fraction: 7.9 prints as 7, so a change within the same whole number
    // leaves the text as it was.
    return std::to_string(static_cast<long long>(balances->GetBalance(static_cast<int32_t>(id))));
}
}

namespace Showcase
{
void OfferScreenProbe::Update()
{
    if (Game::progress == nullptr)
        return;
    // Prepare sets the flag itself, so the rows are filled and the Sparks given a single time.
    if (!started)
        Prepare();
    // Runs before the balances, so an opening or closing is logged ahead of a balance change seen
    // in the same frame.
    WatchScreen();
    LogBalances();
}

void OfferScreenProbe::Prepare()
{
    started = true;
    // The last argument is a factor in which 1.0 means no bonus; the chest's 1.25 is the bonus of
    // 25 %.
    freeRow->Set(ShopOffer::New(corvane::String::New("Daily gift"), gemIcon, 0, kFrostKind, 1.0));
    chestRow->Set(ShopOffer::New(corvane::String::New("Frost chest"), coinIcon, 50, kFrostKind, 1.25));
    charmRow->Set(ShopOffer::New(corvane::String::New("Spark charm"), gemIcon, 5, kSparkKind, 1.0));
    Game::progress->get_CurrencyBalances()->Add(CurrencyDefinition::GetById(CurrencyId::EffectSpark), 8.0);
}

void OfferScreenProbe::WatchScreen()
{
    auto* screen = dynamic_cast<OfferScreen*>(ScreenLoader::GetScreen(OfferScreen::get_StaticSceneName()));
    // A screen that exists but has no offer yet counts as closed, which also makes reading its
    // offer below valid.
    const bool nowOpen = KestrumEngine::Object::op_Implicit(screen) && screen->offer != nullptr;
    // Only the change from closed to open logs the offer; an offer swapped while the screen stays
    // open adds no line.
    if (nowOpen && !open)
    {
        ShopOffer* offer = screen->offer;
        probe_log::Log(kOfferProbe, "open " + probe_log::TextOf(offer->get_Name()) + ", price " +
                                        probe_log::TextOf(offer->GetPriceText()) + ", bonus " +
                                        (offer->get_HasBonus() ? probe_log::TextOf(offer->GetBonusText()) : "none"));
    }
    else if (!nowOpen && open)
    {
        probe_log::Log(kOfferProbe, "closed");
        // Forgets the last control state, so the next opening reports its own even if it is the
        // same as before.
        shownControls = nullptr;
    }
    open = nowOpen;
    if (!open)
        return;
    // One control that is not interactable turns the whole result to "off"; a screen without
    // controls counts as "on".
    bool interactable = true;
    corvane::Array<Selectable*>* controls = screen->GetComponentsInChildren<Selectable>(true);
    for (Selectable* control : *controls)
        interactable = interactable && control->get_interactable();
    probe_log::LogChange(kOfferProbe, std::string("controls ") + (interactable ? "on" : "off"), shownControls);
}

void OfferScreenProbe::LogBalances()
{
    // Balances are watched whether or not the screen is open.
    CurrencyBalances* balances = Game::progress->get_CurrencyBalances();
    // Both balances share one text, so a change in either logs the pair. The name "Frost" in the
    // log stands for the EffectFreeze balance.
    probe_log::LogChange(kOfferProbe,
                         "balances Frost " + BalanceText(balances, CurrencyId::EffectFreeze) + ", Spark " +
                             BalanceText(balances, CurrencyId::EffectSpark),
                         shownBalances);
}
}

// The rows and icons are public fields, while the four fields that track the run are marked as not
// serialized. Update is the one method registered; the private helpers are reached through it.
CORVANE_DEFINE_CLASS(Showcase::OfferScreenProbe, SamplesAssembly, "Showcase", "OfferScreenProbe", corvane::kClassPublic,
                     CORVANE_FIELD(freeRow, corvane::kFieldPublic), CORVANE_FIELD(chestRow, corvane::kFieldPublic),
                     CORVANE_FIELD(charmRow, corvane::kFieldPublic), CORVANE_FIELD(gemIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(coinIcon, corvane::kFieldPublic),
                     CORVANE_FIELD(started, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(open, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownControls, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_FIELD(shownBalances, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
                     CORVANE_METHOD(Update))
