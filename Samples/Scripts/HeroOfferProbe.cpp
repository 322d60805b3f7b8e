/*
 * Prepares a hero offer, opens its screen and logs what the panel shows, as a small state machine
 * run from Update. The first Update that finds progress and a model fills the roster and opens the
 * screen; later ones wait for an open panel and log its pair; after that FollowTransition compares
 * each frame with the one before. The latest stage is tested first, so one Update does the work of
 * one stage.
 */
#include "Samples/Scripts/HeroOfferProbe.h"

#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/HeroOfferHolder.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Creatures/Heroes/HeroOfferPanel.h"
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Services/Time.h"

#include <cstdio>
#include <string>

namespace Showcase
{
namespace
{
void HeroOfferSay(const std::string& line)
{
    KestrumEngine::Debug::Log(corvane::String::New(("HeroOfferProbe: " + line).c_str()));
}
}

void HeroOfferProbe::Update()
{
    PlayerProgress* progress = Game::progress;
    HeroOfferModel* model = HeroOfferHolder::get_Instance()->get_Model();
    if (progress == nullptr || model == nullptr)
        return;
    if (KestrumEngine::Object::op_Implicit(panel))
    {
        FollowTransition(model);
        return;
    }
    if (opened)
    {
        panel = OpenPanel();
        // A panel that is found but not yet open is dropped again, because a stored panel would
        // send the next Update to FollowTransition before the first pair was logged.
        if (KestrumEngine::Object::op_Implicit(panel) && panel->get_IsOpen())
        {
            HeroOffer* offer = model->GetOffer();
            shown = offer;
            HeroOfferSay("offered " + offer->first->ToUtf8() + " and " + offer->second->ToUtf8());
        }
        else
            panel = nullptr;
        return;
    }
    opened = true;
    HeroRoster* roster = progress->get_Heroes();
    for (const char* id : {"Aldric", "Brenna", "Corwin", "Fenna", "Garrick"})
        if (HeroDefinition* definition = HeroCatalog::FindById(corvane::String::New(id)))
            roster->AddHero(definition, 5)->RecomputeStats();
    roster->SetActive(HeroKind::First, corvane::String::New("Aldric"));
    roster->SetActive(HeroKind::Second, corvane::String::New("Brenna"));
    // The next hero is set before the refresh, and both come before the screen opens, so the offer
    // is prepared by the time the panel is looked for.
    model->SetNextHero(corvane::String::New("Fenna"));
    model->ForceRefresh();
    HeroOfferScreen::Open();
}

HeroOfferPanel* HeroOfferProbe::OpenPanel()
{
    // The cast gives null for a missing screen as well as for one of another type, and the caller
    // then tries again on the next Update.
    auto* screen = dynamic_cast<HeroOfferScreen*>(ScreenLoader::GetScreen(HeroOfferScreen::get_StaticSceneName()));
    return KestrumEngine::Object::op_Implicit(screen) ? screen->panel : nullptr;
}

void HeroOfferProbe::FollowTransition(HeroOfferModel* model)
{
    char at[32];
    std::snprintf(at, sizeof at, " at %.3f s", static_cast<double>(KestrumEngine::Time::get_time()));
    const std::string frame = at;
    // Here busy still holds the previous frame's value, so the line is logged only on the frame
    // where the panel turns busy.
    if (panel->transitionBusy && !busy)
        HeroOfferSay("transition started" + frame);
    HeroOffer* offer = model->offer;
    // Offers are compared by pointer. A new one is logged once, since shown takes it over below;
    // one that changes while the panel is idle is taken over without a line.
    if (panel->transitionBusy && offer != nullptr && offer != shown)
        HeroOfferSay("rerolled to " + offer->first->ToUtf8() + " and " + offer->second->ToUtf8() + frame);
    if (!panel->transitionBusy && busy)
        HeroOfferSay("transition ended" + frame);
    busy = panel->transitionBusy;
    shown = offer;
}
}

CORVANE_DEFINE_CLASS(Showcase::HeroOfferProbe, SamplesAssembly, "Showcase", "HeroOfferProbe", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPrivate), CORVANE_FIELD(opened, corvane::kFieldPrivate),
                     CORVANE_FIELD(busy, corvane::kFieldPrivate), CORVANE_FIELD(shown, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
