#include "Game/Views/TapLoop/IdFlagGate.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"

void IdFlagGate::Start()
{
    EventSubscription::Disconnect(IdFlagsModel::IdAdded, idHandler);
    idHandler = EventSubscription::HandlerOf(corvane::ClassOf<IdAddedEvent>(), this, "OnIdAdded", 1);
    EventSubscription::Connect(IdFlagsModel::IdAdded, idHandler);
    Hide();
    Refresh();
}

void IdFlagGate::OnDestroy()
{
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
