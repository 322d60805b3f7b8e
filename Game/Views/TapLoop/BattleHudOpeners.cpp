/*
 * Turns two HUD button clicks into calls of the screens' own static Open; it keeps no state, so
 * order and repetition matter only to those screens.
 */
#include "Game/Views/TapLoop/BattleHudOpeners.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"
#include "Game/Views/TapLoop/ItemListScreen.h"

void BattleHudOpeners::OpenItemList()
{
    ItemListScreen::Open();
}

void BattleHudOpeners::OpenHeroOffer()
{
    HeroOfferScreen::Open();
}

CORVANE_DEFINE_CLASS(BattleHudOpeners, GameAssembly, "", "BattleHudOpeners", corvane::kClassPublic,
                     CORVANE_METHOD(OpenItemList), CORVANE_METHOD(OpenHeroOffer))
