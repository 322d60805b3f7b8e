#include "Game/Views/Creatures/HeroViews/HeroSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "ScriptAPI/Objects/GameObject.h"

void HeroSlot::Bind()
{
    hero = Game::get_Progress()->get_Heroes()->GetActiveHero(static_cast<HeroKind>(heroId));
}

void HeroSlot::Refresh()
{
    get_gameObject()->SetActive(hero != nullptr);
}

CORVANE_DEFINE_CLASS(HeroSlot, GameAssembly, "", "HeroSlot", corvane::kClassPublic,
                     CORVANE_FIELD(heroId, corvane::kFieldPublic), CORVANE_FIELD(hero, corvane::kFieldPrivate),
                     CORVANE_METHOD(Bind), CORVANE_METHOD(Refresh), CORVANE_METHOD(Reset), CORVANE_METHOD(get_HeroId))
