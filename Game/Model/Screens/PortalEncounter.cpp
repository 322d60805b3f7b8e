/*
 * Runs a stage encounter whose health and outcome come from a prize. New sizes the health from the
 * prize, TakeHit filters the hits, Defeat claims the prize and stops the game, and End starts it
 * again. The lock and the pause set in Defeat are undone only through firstEndFlag, so these must
 * change together.
 */
#include "Game/Model/Screens/PortalEncounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/SlotPrize.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/Exceptions.h"

#include <algorithm>
#include <cmath>

PortalEncounter* PortalEncounter::New(SlotPrize* prizeValue, corvane::Object* content, int32_t mode, int32_t slot)
{
    auto* encounter = static_cast<PortalEncounter*>(corvane::NewObject(corvane::ClassOf<PortalEncounter>()));
    encounter->prize = prizeValue;
    encounter->kind = kInitialKind;
    // The prize is required here, before Init, since both the look and the health come from it.
    EncounterDefinition* look = Encounter::GetDefinition(corvane::Required(prizeValue).get_DefinitionIndex());
    encounter->Init(look, content, mode, false, nullptr, false, slot, ComputeHealth(prizeValue), 1.0, 0.0, 0.0);
    return encounter;
}

double PortalEncounter::ComputeHealth(SlotPrize* prizeValue)
{
    const double taps = corvane::Required(prizeValue).get_TapCount();
    // Ten taps at damage 0.4 give 10, as damage counts as at least 1; three taps at 2.5 give 7.5,
    // rounded up to 8.
    return std::ceil(taps * std::max(Game::get_Progress()->get_TapModel()->get_Damage(), 1.0));
}

void PortalEncounter::Defeat()
{
    // Tested before the base call below, so a portal already beaten, or not yet running, claims
    // nothing and does not stop the game.
    if (!defeated && active && started)
    {
        // The portal stands full again while its prize is shown.
        SetPartHealth(ComputeHealth(prize));
        prize->Claim();
        // The portal now holds the game: its end lets go.
        firstEndFlag = true;
        Game::get_Progress()->get_GameplayLocks()->locked = true;
        GameTime::SetPaused(true);
    }
    Encounter::Defeat();
}

void PortalEncounter::TakeHit(int32_t hitKind, double damage)
{
    // Other hits are dropped whole and never reach the base class.
    if (hitKind == kPlayerTapKind && corvane::Required(prize).AcceptsTap())
        Encounter::TakeHit(hitKind, damage);
}

void PortalEncounter::End()
{
    // Without the flag this portal did not stop the game, and must not release a lock or pause
    // that something else may hold.
    if (firstEndFlag)
    {
        Game::get_Progress()->get_GameplayLocks()->locked = false;
        GameTime::SetPaused(false);
        // The prize hears the result after the game runs again and before the base class ends the
        // encounter.
        if (secondEndFlag)
            corvane::Required(prize).OnPortalEnded(defeated, kind);
    }
    Encounter::End();
}

CORVANE_DEFINE_CLASS(PortalEncounter, GameAssembly, "", "PortalEncounter", corvane::kClassPublic,
                     CORVANE_FIELD(prize, corvane::kFieldPrivate), CORVANE_FIELD(kind, corvane::kFieldPrivate))
