/*
 * Binds a line-up slot to the roster's active hero and passes each step on to an optional hero
 * view. Bind and Reset change only the stored hero, while Refresh turns the slot's own object on
 * or off from it, so a change of hero shows on the slot at the next Refresh.
 */
#include "Game/Views/Creatures/HeroViews/HeroSlot.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Views/Creatures/HeroViews/BattleHeroView.h"
#include "ScriptAPI/Objects/GameObject.h"

// The engine's object test fails for a dead view as well as for none, so callers need only a plain
// null test.
BattleHeroView* HeroSlot::LiveView()
{
    return KestrumEngine::Object::op_Implicit(heroView) ? heroView : nullptr;
}

void HeroSlot::Bind()
{
    hero = Game::get_Progress()->get_Heroes()->GetActiveHero(static_cast<HeroKind>(heroId));
    if (BattleHeroView* view = LiveView())
        view->ShowRosterSelection();
}

void HeroSlot::Refresh()
{
    get_gameObject()->SetActive(hero != nullptr);
    if (BattleHeroView* view = LiveView())
        view->Refresh(false);
}

void HeroSlot::Reset()
{
    hero = nullptr;
    if (BattleHeroView* view = LiveView())
        view->ShowNone();
}

CORVANE_DEFINE_CLASS(HeroSlot, GameAssembly, "", "HeroSlot", corvane::kClassPublic,
                     CORVANE_FIELD(heroId, corvane::kFieldPublic), CORVANE_FIELD(hero, corvane::kFieldPrivate),
                     CORVANE_FIELD(heroView, corvane::kFieldPublic), CORVANE_METHOD(Bind), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(Reset), CORVANE_METHOD(get_HeroId))
