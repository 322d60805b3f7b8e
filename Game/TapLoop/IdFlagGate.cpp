/*
 * Reveals a target object once kMilestoneId is among the player's id flags. Start subscribes to
 * the static IdAdded event, hides the target and checks the flags; each added id then brings
 * another check, until OnDestroy unsubscribes. Refresh leaves a target that is already active
 * alone, so it never hides one.
 */
#include "Game/TapLoop/IdFlagGate.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/IdFlagsModel.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Services/EventSubscription.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"

void IdFlagGate::Start()
{
    // Drops the handler of an earlier Start before idHandler is overwritten; after that it could
    // no longer be disconnected and would fire twice.
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idHandler);
    idHandler = EventSubscription::HandlerOf(corvane::ClassOf<IdAddedEvent>(), this, "OnIdAdded", 1);
    EventSubscription::Connect(IdFlagsModel::IdAdded, idHandler);
    // Must come before Refresh, which returns early for an active target: one authored as active
    // would otherwise show without the flag.
    Hide();
    Refresh();
}

void IdFlagGate::OnDestroy()
{
    // The event is static and outlives this component, so a handler left connected would call into
    // a destroyed object.
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idHandler);
}

void IdFlagGate::Refresh()
{
    KestrumEngine::GameObject* shown = corvane::Required(target).get_gameObject();
    if (shown->get_activeSelf())
        return;
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    shown->SetActive(corvane::Required(progress.get_IdFlags()).Contains(kMilestoneId));
}

// The added id is ignored because Refresh looks the milestone up in the whole set.
void IdFlagGate::OnIdAdded(int32_t)
{
    Refresh();
}

void IdFlagGate::Hide()
{
    corvane::Required(target).get_gameObject()->SetActive(false);
}

CORVANE_DEFINE_CLASS(IdFlagGate, GameAssembly, "", "IdFlagGate", corvane::kClassPublic,
                     CORVANE_FIELD(target, corvane::kFieldPublic), CORVANE_FIELD(idHandler, corvane::kFieldPrivate),
                     CORVANE_METHOD(Start), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(Refresh),
                     CORVANE_METHOD(OnIdAdded), CORVANE_METHOD(Hide))
