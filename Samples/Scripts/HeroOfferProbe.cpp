#include "Samples/Scripts/HeroOfferProbe.h"

#include "Game/Creatures/Heroes/HeroCatalog.h"
#include "Game/Creatures/Heroes/HeroKind.h"
#include "Game/Creatures/Heroes/HeroOfferModel.h"
#include "Game/Creatures/Heroes/HeroOfferPanel.h"
#include "Game/Creatures/Heroes/HeroRoster.h"
#include "Game/Creatures/Heroes/HeroState.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Screens/HeroOfferHolder.h"
#include "Platform/Corvane/String.h"
#include "Samples/Scripts/SamplesAssembly.h"
#include "ScriptAPI/Logging/Debug.h"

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
    if (progress == nullptr || model == nullptr || !KestrumEngine::Object::op_Implicit(panel))
        return;
    if (opened)
        return;
    opened = true;
    HeroRoster* roster = progress->get_Heroes();
    for (const char* id : {"Aldric", "Brenna", "Corwin", "Fenna", "Garrick"})
        if (HeroDefinition* definition = HeroCatalog::FindById(corvane::String::New(id)))
            roster->AddHero(definition, 5)->RecomputeStats();
    roster->SetActive(HeroKind::First, corvane::String::New("Aldric"));
    roster->SetActive(HeroKind::Second, corvane::String::New("Brenna"));
    model->SetNextHero(corvane::String::New("Fenna"));
    model->ForceRefresh();
    panel->Open();
    HeroOffer* offer = model->GetOffer();
    HeroOfferSay("offered " + offer->first->ToUtf8() + " and " + offer->second->ToUtf8());
}
}

CORVANE_DEFINE_CLASS(Showcase::HeroOfferProbe, SamplesAssembly, "Showcase", "HeroOfferProbe", corvane::kClassPublic,
                     CORVANE_FIELD(panel, corvane::kFieldPublic), CORVANE_FIELD(opened, corvane::kFieldPrivate),
                     CORVANE_METHOD(Update))
